/*
 * Reads and writes the roster file and holds the grade arithmetic used with it. parseRoster turns
 * each item line into a RosterEntry and silently drops lines it cannot read. rosterFileLine and
 * rosterFileBytes write entries back with names and notes trimmed. SchoolYearOn, GradeNumber and
 * ShortGradeLabel turn a date and a birth year into a grade label, and gradeNumberOfLabel turns a
 * typed label back into its grade number.
 */
#include "school_files/Roster.h"

#include "platform/TextFile.h"

#include <array>
#include <limits>

namespace {
// Fields beyond the eighth are ignored.
constexpr int kFields = 8;

// Text that toInt cannot read, including empty text, gives none, as does a value outside the
// inclusive bounds.
std::optional<int> numberField(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Accepts -32768 to 32767.
std::optional<int> shortNumber(const QString& text)
{
    return numberField(text, std::numeric_limits<std::int16_t>::min(),
                       std::numeric_limits<std::int16_t>::max());
}

// "Sato" becomes "Sato" followed by sixteen spaces; a 25-character name keeps its first 20.
QString fixedText(const QString& text) { return text.left(kRosterTextLength).leftJustified(kRosterTextLength); }

// Any bad number field drops the whole line. Any 16-bit status is cast to the enum as it stands,
// even values outside 0 to 2.
std::optional<RosterEntry> parseLine(const QStringList& fields)
{
    if (fields.size() < kFields)
        return std::nullopt;
    // Student number 0 is accepted.
    const auto studentNo = numberField(fields[0], 0, kMaxStudentNo);
    const auto birthYear = numberField(fields[1], kLowestBirthYear, kHighestBirthYear);
    const auto reserved1 = shortNumber(fields[2]);
    const auto reserved2 = shortNumber(fields[3]);
    const auto status = shortNumber(fields[5]);
    if (!studentNo || !birthYear || !reserved1 || !reserved2 || !status)
        return std::nullopt;
    return RosterEntry{*studentNo, *birthYear,          *reserved1,         *reserved2,
                       fixedText(fields[4]), static_cast<RosterStatus>(*status), fixedText(fields[6]),
                       fixedText(fields[7])};
}
} // namespace

// Uses the same 16-bit range as shortNumber, so values that pass can be read back.
bool fitsRosterNumber(int value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

std::vector<RosterEntry> parseRoster(const QString& text)
{
    std::vector<RosterEntry> entries;
    for (const QStringList& fields : parseItemLines(text))
        if (auto entry = parseLine(fields))
            entries.push_back(std::move(*entry));
    return entries;
}

FileError readRosterFile(const FileSystem& files, const QString& dataRoot,
                         std::vector<RosterEntry>& entries)
{
    QByteArray bytes;
    const FileError error = files.readFile(rosterPath(dataRoot), bytes);
    // On a read error the entries are emptied rather than left as they were.
    entries = error ? std::vector<RosterEntry>{} : parseRoster(decodeCp932(bytes));
    return error;
}

QString rosterUnreadableText(const QString& dataRoot, const FileError& error)
{
    return QStringLiteral("名簿を読めませんでした。\n%1\n%2").arg(rosterPath(dataRoot), error.text);
}

// Quotes inside names are not escaped. The entry (12, 2015, 0, 0, padded "Sato", Listed) writes as
// 12,2015,0,0,"Sato",0,"","".
QString rosterFileLine(const RosterEntry& entry)
{
    const auto quoted = [](const QString& text) { return u'"' + text.trimmed() + u'"'; };
    return QStringList{QString::number(entry.StudentNo), QString::number(entry.BirthYear),
                       QString::number(entry.Reserved1), QString::number(entry.Reserved2),
                       quoted(entry.Name), QString::number(static_cast<int>(entry.Status)),
                       quoted(entry.Note1), quoted(entry.Note2)}
        .join(u',');
}

QByteArray rosterFileBytes(const std::vector<RosterEntry>& entries)
{
    QStringList lines;
    for (const RosterEntry& entry : entries)
        lines << rosterFileLine(entry);
    return encodeLines(lines);
}

// With start month 4, 10 March 2024 falls in school year 2023 and 1 April 2024 in 2024. With start
// month 13, every date falls in the previous year.
int SchoolYearOn(const QDate& date, int schoolYearStartMonth)
{
    return date.month() < schoolYearStartMonth ? date.year() - 1 : date.year();
}

// Grade number 0 is the name at index 0, and 10 is the last.
std::optional<QString> fullGradeName(int gradeNumber)
{
    static const std::array<const char16_t*, 11> names = {
        u"幼３", u"小１", u"小２", u"小３", u"小４", u"小５", u"小６", u"中１", u"中２", u"中３", u"高１"};
    if (gradeNumber < 0 || gradeNumber >= static_cast<int>(names.size()))
        return std::nullopt;
    return QString::fromUtf16(names[gradeNumber]);
}

// -3 gives "幼-", -2 gives "幼1", 0 gives "幼3", 7 gives "中1", 12 gives "高3" and 13 gives "大+".
QString ShortGradeLabel(int gradeNumber)
{
    if (gradeNumber < -2)
        return QStringLiteral("幼-");
    if (gradeNumber <= 0)
        return QStringLiteral("幼") + QString::number(gradeNumber + 3);
    if (gradeNumber <= 6)
        return QStringLiteral("小") + QString::number(gradeNumber);
    if (gradeNumber <= 9)
        return QStringLiteral("中") + QString::number(gradeNumber - 6);
    if (gradeNumber <= 12)
        return QStringLiteral("高") + QString::number(gradeNumber - 9);
    return QStringLiteral("大+");
}

std::optional<int> gradeNumberOfLabel(const QString& text)
{
    // NFKC turns full-width digits and signs into ASCII, so "小１" becomes "小1" and matches grade 1
    // when each label from -3 to 13 is compared.
    const QString label = text.normalized(QString::NormalizationForm_KC).trimmed();
    for (int grade = kBelowAllGrades; grade <= kAboveAllGrades; ++grade)
        if (ShortGradeLabel(grade) == label)
            return grade;
    return std::nullopt;
}
