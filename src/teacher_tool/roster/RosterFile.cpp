#include "teacher_tool/roster/RosterFile.h"

#include "platform/TextFile.h"
#include "results/Limits.h"
#include "teacher_tool/roster/RosterFields.h"

#include <QHash>

#include <cstdint>
#include <limits>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {
bool fitsShort(int value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

// The reasons against one entry's fields; the drill program reads numbers
// as 16-bit, birth years of four digits and numbers 0..5000 (0 is no one).
QStringList entryProblems(const RosterEntry& entry)
{
    QStringList problems;
    if (entry.StudentNo < 1 || entry.StudentNo > kMaxStudentNo)
        problems << u"番号 %1 は 1～%2 の外です"_s.arg(entry.StudentNo).arg(kMaxStudentNo);
    if (entry.BirthYear < 1000 || entry.BirthYear > 9999)
        problems << u"生まれ年 %1 は4桁の年ではありません"_s.arg(entry.BirthYear);
    if (!fitsShort(entry.Reserved1) || !fitsShort(entry.Reserved2) || !fitsShort(entry.Status))
        problems << u"予備欄か状態の数が大きすぎます"_s;
    problems << nameProblems(entry.Name.trimmed());
    problems << noteProblems(entry.Note1.trimmed(), u"メモ1"_s);
    problems << noteProblems(entry.Note2.trimmed(), u"メモ2"_s);
    return problems;
}

// Copies the roster file into a new file of its own, the first free one of
// 新名簿_YYYYMMDD-HHMM.txt, _2, _3, ...: two saves at once never write one
// copy, and a link at the roster's place is not copied through (its target
// is no file of the school).
FileError keepCopy(FileSystem& files, const QString& rosterPath, const QString& dataRoot, const QDateTime& now,
                   QString& copyPath)
{
    const QString stem = dataRoot + u"新名簿_"_s + now.toString(u"yyyyMMdd-HHmm"_s);
    for (int copy = 1;; ++copy) {
        copyPath = copy == 1 ? stem + u".txt"_s : stem + u"_%1.txt"_s.arg(copy);
        const FileError error = files.copyToNewFile(rosterPath, copyPath);
        if (error.code != static_cast<int>(std::errc::file_exists))
            return error;
    }
}

// The roster file as one read of it found it; nothing when it could not be read.
std::optional<RosterFileBytes> foundRoster(const FileError& error, const QByteArray& bytes)
{
    if (error.kind == FileError::Kind::NotFound)
        return RosterFileBytes{};
    if (error)
        return std::nullopt;
    return RosterFileBytes{true, bytes};
}
} // namespace

QString rosterFileLine(const RosterEntry& entry)
{
    const auto quoted = [](const QString& text) { return u'"' + text.trimmed() + u'"'; };
    return QStringList{QString::number(entry.StudentNo), QString::number(entry.BirthYear),
                       QString::number(entry.Reserved1), QString::number(entry.Reserved2),
                       quoted(entry.Name), QString::number(entry.Status),
                       quoted(entry.Note1), quoted(entry.Note2)}
        .join(u',');
}

QStringList rosterSaveProblems(const std::vector<RosterEntry>& entries)
{
    QStringList report;
    QHash<int, int> firstLines;
    for (int line = 1; line <= static_cast<int>(entries.size()); ++line) {
        const RosterEntry& entry = entries[line - 1];
        QStringList problems = entryProblems(entry);
        // Two lines of one number would show as two students sharing one record history.
        if (const auto first = firstLines.constFind(entry.StudentNo); first != firstLines.cend())
            problems << u"番号 %1 は行 %2 でも使われています"_s.arg(entry.StudentNo).arg(*first);
        else
            firstLines.insert(entry.StudentNo, line);
        for (const QString& problem : problems)
            report << u"行 %1: %2"_s.arg(line).arg(problem);
    }
    return report;
}

RosterRead readRosterForEditing(const FileSystem& files, const QString& dataRoot)
{
    RosterRead read;
    QByteArray bytes;
    read.error = files.readFile(dataRoot + kRosterFileName, bytes);
    read.file = foundRoster(read.error, bytes);
    if (read.error)
        return read;
    const QString text = decodeCp932(bytes);
    read.entries = parseRoster(text);
    read.skippedLines = static_cast<int>(parseItemLines(text).size() - read.entries.size());
    return read;
}

RosterSave saveRoster(FileSystem& files, const QString& dataRoot, const std::vector<RosterEntry>& entries,
                      const QDateTime& now, const std::optional<RosterFileBytes>& asRead)
{
    RosterSave save;
    save.problems = rosterSaveProblems(entries);
    if (!save.problems.isEmpty())
        return save;
    const QString rosterPath = dataRoot + kRosterFileName;
    QByteArray oldRoster;
    const FileError readError = files.readFile(rosterPath, oldRoster);
    const std::optional<RosterFileBytes> found = foundRoster(readError, oldRoster);
    if (!found) {
        save.error = readError;
        save.errorText = u"%1 が読めません: %2"_s.arg(rosterPath, readError.text);
        return save;
    }
    if (asRead && *asRead != *found) {
        save.changedSinceRead = true;
        save.file = *found;
        return save;
    }
    if (!oldRoster.isEmpty()) { // an empty roster is not worth a copy
        QString copyPath;
        save.error = keepCopy(files, rosterPath, dataRoot, now, copyPath);
        if (save.error) {
            save.errorText = u"%1 を %2 に残せません: %3"_s.arg(rosterPath, copyPath, save.error.text);
            return save;
        }
        save.keptCopyPath = copyPath;
    }
    QStringList lines;
    for (const RosterEntry& entry : entries)
        lines << rosterFileLine(entry);
    const QByteArray newRoster = encodeLines(lines);
    save.error = files.replaceFile(rosterPath, newRoster);
    if (save.error)
        save.errorText = u"%1 に書き込めません: %2"_s.arg(rosterPath, save.error.text);
    else
        save.file = {true, newRoster};
    return save;
}
