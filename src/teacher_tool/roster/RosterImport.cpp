/*
 * Turns spreadsheet bytes into roster entries and merges them into a roster. importRosterCsv
 * decodes and parses the file, finds the known columns from the header in row 1, then passes each
 * later non-blank record to one RecordReader, which remembers numbers across rows and knows the
 * existing roster. Every refusal becomes a "行 N: reason" report line. Rows that pass become
 * entries, which mergeIntoRoster folds into the roster by student number.
 */
#include "teacher_tool/roster/RosterImport.h"

#include "school_files/Limits.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterFields.h"

#include <QHash>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// The export's column order; the values index columnNames, and kColumnCount sizes the arrays.
enum Column { Number, Name, BirthYear, Grade, Status, Note1, Note2, kColumnCount };

struct ColumnName {
    QString japanese;
    QString english;
};
const std::array<ColumnName, kColumnCount>& columnNames()
{
    static const std::array<ColumnName, kColumnCount> names = {{
        {u"番号"_s, u"number"_s},
        {u"名前"_s, u"name"_s},
        {u"生まれ年"_s, u"birth_year"_s},
        {u"学年"_s, u"grade"_s},
        {u"状態"_s, u"status"_s},
        {u"メモ1"_s, u"note1"_s},
        {u"メモ2"_s, u"note2"_s},
    }};
    return names;
}

constexpr int kLowestGradeNumber = -2;  // 幼1
constexpr int kHighestGradeNumber = 12; // 高3
// Data rows start at 2 and match the spreadsheet's rows, because parseCsv keeps blank records.
constexpr int kHeaderRow = 1;

// Numbers, grades and statuses as typed: full-width digits and signs read as half-width.
QString plainText(const QString& text) { return text.normalized(QString::NormalizationForm_KC).trimmed(); }

QString reportLine(int row, const QString& reason) { return u"行 %1: %2"_s.arg(row).arg(reason); }

// A field as a report line quotes it: a field of any length would make the
// report as long, so a long one is cut, and a surrogate pair is never split.
QString quotedField(const QString& field)
{
    constexpr qsizetype kQuotedLength = 30;
    if (field.size() <= kQuotedLength)
        return field;
    // A 40-character field becomes 30 characters and …; when index 29 is a high surrogate the cut
    // is at 29, so its pair is not split.
    const qsizetype kept = field[kQuotedLength - 1].isHighSurrogate() ? kQuotedLength - 1 : kQuotedLength;
    return field.left(kept) + u'…';
}

// The place of each column in a record, -1 for a column the header lacks.
using ColumnPlaces = std::array<int, kColumnCount>;

std::optional<Column> columnNamed(const QString& headerText)
{
    // Compared after NFKC and trimming, so a full-width or padded header matches; English names
    // ignore case.
    const QString text = plainText(headerText);
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnName& name = columnNames()[column];
        if (text == name.japanese || text.compare(name.english, Qt::CaseInsensitive) == 0)
            return Column(column);
    }
    return std::nullopt;
}

// All header problems are collected. An empty header, as from an empty file, gets three: no 番号, no
// 名前, and neither year nor grade.
ColumnPlaces readHeader(const QStringList& header, QStringList& problems)
{
    ColumnPlaces places;
    places.fill(-1);
    for (int place = 0; place < header.size(); ++place) {
        const auto column = columnNamed(header[place]);
        if (!column)
            continue; // a column of the school's own, such as furigana
        // A duplicate is reported, and the first column of that name stays placed.
        if (places[*column] >= 0)
            problems << u"見出しに「%1」の列が2つあります"_s.arg(columnNames()[*column].japanese);
        else
            places[*column] = place;
    }
    for (const Column needed : {Number, Name})
        if (places[needed] < 0)
            problems << u"見出しに「%1」の列がありません"_s.arg(columnNames()[needed].japanese);
    // Either column is enough, because a grade is turned into a birth year for the import's school
    // year.
    if (places[BirthYear] < 0 && places[Grade] < 0)
        problems << u"見出しに「生まれ年」か「学年」の列がありません"_s;
    return places;
}

// Fields that are empty or only spaces, like the single empty field of an empty line.
bool isBlank(const QStringList& record)
{
    return std::all_of(record.begin(), record.end(), [](const QString& field) { return field.trimmed().isEmpty(); });
}

// Reads the records after the header into entries, one at a time, and
// remembers the numbers seen so far.
class RecordReader {
public:
    RecordReader(const ColumnPlaces& places, const RosterImportOptions& options)
        : places_(places), schoolYear_(SchoolYearOn(options.today, options.schoolYearStartMonth))
    {
        // Trimmed to match cell(), which trims the imported name, so stray spaces never cause a
        // mismatch.
        for (const RosterEntry& entry : options.existing)
            rosterNames_.insert(entry.StudentNo, entry.Name.trimmed());
    }

    // The entry of the record, none when it cannot be taken (the reasons
    // are then in `problems`).
    std::optional<RosterEntry> read(int row, const QStringList& record, QStringList& problems)
    {
        RosterEntry entry;
        entry.Name = cell(record, Name);
        entry.Note1 = cell(record, Note1);
        entry.Note2 = cell(record, Note2);
        // Every check runs even after one fails, so the report lists all of a row's problems.
        const auto number = studentNumber(cell(record, Number), problems);
        if (number)
            problems << numberInUse(row, *number, entry.Name);
        problems << nameProblems(entry.Name);
        const auto birthYear = birthYearOf(record, problems);
        const auto status = statusOf(record, problems);
        problems << noteProblems(entry.Note1, columnNames()[Note1].japanese);
        problems << noteProblems(entry.Note2, columnNames()[Note2].japanese);
        if (!problems.isEmpty())
            return std::nullopt;
        // Any problem refuses the row, including one the caller added first. Each check that
        // returns nothing adds a problem, so all three values are present here.
        entry.StudentNo = *number;
        entry.BirthYear = *birthYear;
        entry.Status = *status;
        return entry;
    }

private:
    QString cell(const QStringList& record, Column column) const
    {
        // A column the header lacks, or a record too short for it, reads as empty.
        const int place = places_[column];
        return place >= 0 && place < record.size() ? record[place].trimmed() : QString();
    }

    static std::optional<int> studentNumber(const QString& field, QStringList& problems)
    {
        const QString text = plainText(field);
        if (text.isEmpty()) {
            problems << u"番号がありません"_s;
            return std::nullopt;
        }
        bool isNumber = false;
        // After NFKC, 「１２」 parses as 12; a signed text such as -3 also parses and is then reported
        // as out of range.
        const int number = text.toInt(&isNumber);
        if (!isNumber)
            problems << u"番号「%1」が数字ではありません"_s.arg(quotedField(field));
        else if (number < 1 || number > kMaxStudentNo)
            problems << u"番号 %1 は 1～%2 の外です"_s.arg(number).arg(kMaxStudentNo);
        else
            return number;
        return std::nullopt;
    }

    // Why the number cannot go to this student: an earlier row or another
    // student of the roster has it.
    QStringList numberInUse(int row, int number, const QString& name)
    {
        QStringList problems;
        // A number is recorded at its first valid row even when that row is refused for another
        // reason, so later rows are reported against it.
        if (const auto first = firstRows_.constFind(number); first != firstRows_.cend())
            problems << u"番号 %1 は行 %2 でも使われています"_s.arg(number).arg(*first);
        else
            firstRows_.insert(number, row);
        // The same number with the same trimmed name is an update of that student; another name is
        // a conflict.
        if (const auto rosterName = rosterNames_.constFind(number);
            rosterName != rosterNames_.cend() && *rosterName != name)
            problems << u"番号 %1 は名簿で「%2」の番号です"_s.arg(number).arg(*rosterName);
        return problems;
    }

    std::optional<int> birthYearOf(const QStringList& record, QStringList& problems) const
    {
        const QString year = plainText(cell(record, BirthYear));
        const QString grade = plainText(cell(record, Grade));
        // A birth year decides alone; the grade is read only when the birth year cell is empty.
        if (!year.isEmpty()) {
            bool isNumber = false;
            const int value = year.toInt(&isNumber);
            if (isNumber && value >= kLowestBirthYear && value <= kHighestBirthYear)
                return value;
            problems << u"生まれ年「%1」は4桁の年ではありません"_s.arg(quotedField(cell(record, BirthYear)));
        } else if (!grade.isEmpty()) {
            if (const auto gradeNumber = gradeNumberFromText(grade))
                return BirthYearOfGrade(schoolYear_, *gradeNumber);
            problems << u"学年「%1」が読めません（幼1～幼3、小1～小6、中1～中3、高1～高3、または -2～12 の数）"_s.arg(
                quotedField(cell(record, Grade)));
        } else {
            problems << u"生まれ年も学年もありません"_s;
        }
        return std::nullopt;
    }

    std::optional<RosterStatus> statusOf(const QStringList& record, QStringList& problems) const
    {
        const QString text = plainText(cell(record, Status));
        // An empty status means listed, so a sheet without 状態 lists everyone.
        if (text.isEmpty())
            return RosterStatus::Listed;
        const auto status = statusFromText(text);
        if (!status)
            problems << u"状態「%1」が読めません（表示、非表示、切替、または 0、1、2）"_s.arg(
                quotedField(cell(record, Status)));
        return status;
    }

    ColumnPlaces places_;
    int schoolYear_;
    QHash<int, QString> rosterNames_; // trimmed names of the roster added to
    QHash<int, int> firstRows_;       // the first row of each number seen
};
} // namespace

QStringList rosterCsvHeader()
{
    QStringList header;
    for (const ColumnName& name : columnNames())
        header << name.japanese;
    return header;
}

std::optional<int> gradeNumberFromText(const QString& text)
{
    const QString plain = plainText(text);
    bool isNumber = false;
    const int number = plain.toInt(&isNumber);
    // A numeric grade outside -2..12 is refused without being tried as a label: 13 gives nothing.
    if (isNumber)
        return number >= kLowestGradeNumber && number <= kHighestGradeNumber ? std::optional(number) : std::nullopt;
    const std::optional<int> labelled = gradeNumberOfLabel(plain);
    if (labelled && *labelled >= kLowestGradeNumber && *labelled <= kHighestGradeNumber)
        return labelled;
    return std::nullopt;
}

RosterImport importRosterCsv(const QByteArray& bytes, const RosterImportOptions& options)
{
    RosterImport import;
    const SpreadsheetText decoded = decodeSpreadsheetText(bytes);
    // One report line at the row where decoding stopped, and no entries.
    if (decoded.unreadableRow > 0) {
        import.report << reportLine(decoded.unreadableRow, decoded.whyUnreadable);
        return import;
    }
    const CsvText csv = parseCsv(decoded.text);
    QStringList headerProblems;
    const ColumnPlaces places =
        readHeader(csv.records.isEmpty() ? QStringList() : csv.records.first(), headerProblems);
    for (const QString& problem : headerProblems)
        import.report << reportLine(kHeaderRow, problem);
    // Without a usable header, no data row is read.
    if (!headerProblems.isEmpty())
        return import;

    RecordReader reader(places, options);
    for (int row = kHeaderRow + 1; row <= csv.records.size(); ++row) {
        const QStringList& record = csv.records[row - 1];
        if (isBlank(record))
            continue;
        QStringList problems;
        // Only the last record can hold the unclosed quote. Adding it before read refuses that row
        // rather than importing a field that swallowed later rows.
        if (csv.unclosedQuote && row == csv.records.size())
            problems << u"「\"」が閉じていません（この行から最後までが一つの欄になっています）"_s;
        auto entry = reader.read(row, record, problems);
        for (const QString& problem : problems)
            import.report << reportLine(row, problem);
        if (entry)
            import.entries.push_back(std::move(*entry));
    }
    return import;
}

std::vector<RosterEntry> mergeIntoRoster(std::vector<RosterEntry> roster, const std::vector<RosterEntry>& imported)
{
    QHash<int, std::size_t> lineOfNumber;
    // Counting down lets an earlier line's insert overwrite a later one, so each number maps to
    // its first line.
    for (std::size_t line = roster.size(); line-- > 0;)
        lineOfNumber.insert(roster[line].StudentNo, line); // the first line of a number
    for (const RosterEntry& entry : imported) {
        const auto line = lineOfNumber.constFind(entry.StudentNo);
        if (line == lineOfNumber.cend()) {
            roster.push_back(entry);
            continue;
        }
        RosterEntry& kept = roster[*line];
        // The import carries no reserved fields, so the roster line keeps its own and takes the
        // rest from the import.
        const int reserved1 = kept.Reserved1;
        const int reserved2 = kept.Reserved2;
        kept = entry;
        kept.Reserved1 = reserved1;
        kept.Reserved2 = reserved2;
    }
    return roster;
}
