#include "teacher_tool/roster/RosterFile.h"

#include "platform/TextFile.h"
#include "teacher_tool/roster/RosterFields.h"

#include <QHash>

#include <system_error>

using namespace Qt::StringLiterals;

namespace {
// The reasons against one entry's fields.
QStringList entryProblems(const RosterEntry& entry)
{
    QStringList problems;
    if (entry.StudentNo < 1 || entry.StudentNo > kMaxStudentNo)
        problems << u"番号 %1 は 1～%2 の外です"_s.arg(entry.StudentNo).arg(kMaxStudentNo);
    if (entry.BirthYear < kLowestBirthYear || entry.BirthYear > kHighestBirthYear)
        problems << u"生まれ年 %1 は4桁の年ではありません"_s.arg(entry.BirthYear);
    if (!fitsRosterNumber(entry.Reserved1) || !fitsRosterNumber(entry.Reserved2))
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
    const QString stamp = now.toString(u"yyyyMMdd-HHmm"_s);
    for (int copy = 1;; ++copy) {
        copyPath = fileIn(dataRoot, rosterCopyName(stamp, copy));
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
    read.error = files.readFile(rosterPath(dataRoot), bytes);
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
    const QString path = rosterPath(dataRoot);
    QByteArray oldRoster;
    const FileError readError = files.readFile(path, oldRoster);
    const std::optional<RosterFileBytes> found = foundRoster(readError, oldRoster);
    if (!found) {
        save.error = readError;
        save.errorText = u"%1 が読めません: %2"_s.arg(path, readError.text);
        return save;
    }
    if (asRead && *asRead != *found) {
        save.changedSinceRead = true;
        save.file = *found;
        return save;
    }
    if (!oldRoster.isEmpty()) { // an empty roster is not worth a copy
        QString copyPath;
        save.error = keepCopy(files, path, dataRoot, now, copyPath);
        if (save.error) {
            save.errorText = u"%1 を %2 に残せません: %3"_s.arg(path, copyPath, save.error.text);
            return save;
        }
        save.keptCopyPath = copyPath;
    }
    const QByteArray newRoster = rosterFileBytes(entries);
    save.error = files.replaceFile(path, newRoster);
    if (save.error)
        save.errorText = u"%1 に書き込めません: %2"_s.arg(path, save.error.text);
    else
        save.file = {true, newRoster};
    return save;
}
