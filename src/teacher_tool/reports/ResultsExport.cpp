/*
 * Turns a school's runs, or the answers kept for them, into CSV bytes: a header record, then one
 * record per run or per answer, each written field by field through CsvWriter. Both exports share
 * RunMoment, which writes a run's date and time and keeps the date for the grade column.
 * exportResultsCsv looks names up in a roster array built once by student number. exportAnswersCsv
 * writes its rows inside the callback that readAnswersOf calls for each run.
 */
#include "teacher_tool/reports/ResultsExport.h"

#include "results/Evaluation.h"
#include "teacher_tool/roster/RosterCsv.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// About what a row takes, so that the bytes grow once.
constexpr qsizetype kResultRowBytes = 80;

// Writes each string as one field and closes the record; in this file it writes the two header
// rows.
void writeRecord(CsvWriter& csv, const QStringList& fields)
{
    for (const QString& field : fields)
        csv.field(field);
    csv.endRecord();
}

// A run's date and time as spreadsheets read them: 2026-12-01, 15:04:05.
// Runs come day after day, so a day's text is made once.
class RunMoment {
public:
    // The date text is remade only when the entry date differs from the last one written.
    // entryDate_ starts as NaN, which compares unequal to every number, so the first call always
    // makes it.
    void write(CsvWriter& csv, double entryDate, double entryTime)
    {
        if (!(entryDate == entryDate_)) {
            entryDate_ = entryDate;
            date_ = dateOfEntry(entryDate);
            // Kept as Latin-1 bytes so that later runs on the same day hand plainField the same
            // bytes.
            dateText_ = date_.toString(Qt::ISODate).toLatin1();
        }
        csv.plainField({dateText_.constData(), static_cast<std::size_t>(dateText_.size())});
        const QTime time = timeOfEntry(entryTime);
        // The clock starts as 00:00:00 and twoDigits overwrites each pair: 15:04:05 puts '1','5'
        // at 0, '0','4' at 3 and '0','5' at 6.
        std::array<char, 8> clock{'0', '0', ':', '0', '0', ':', '0', '0'};
        const auto twoDigits = [&clock](std::size_t at, int value) {
            clock[at] = static_cast<char>('0' + value / 10);
            clock[at + 1] = static_cast<char>('0' + value % 10);
        };
        twoDigits(0, time.hour());
        twoDigits(3, time.minute());
        twoDigits(6, time.second());
        csv.plainField({clock.data(), clock.size()});
    }
    // The date of the latest write call; callers read it after writing the same run's moment.
    const QDate& date() const { return date_; }

private:
    double entryDate_ = std::nan("");
    QDate date_;
    QByteArray dateText_;
};

// The roster by student number; the first line of a number counts, as in
// SchoolHistory::student.
std::vector<const RosterEntry*> rosterByNumber(const SchoolHistory& history)
{
    // One slot for each number 0..kMaxStudentNo. Entries numbered outside that range are skipped,
    // and a later entry with a number already held leaves the first in place.
    std::vector<const RosterEntry*> byNumber(kStudentSlots, nullptr);
    for (const RosterEntry& entry : history.roster)
        if (entry.StudentNo >= 0 && entry.StudentNo <= kMaxStudentNo && !byNumber[entry.StudentNo])
            byNumber[entry.StudentNo] = &entry;
    return byNumber;
}

// The number as typed: 4, -4, 4.5 (the shortest text that reads back as
// the same number, never in exponent form).
void writeTyped(CsvWriter& csv, const JudgedAnswer& answer)
{
    // An empty answer gets an empty field, not 0.
    if (answer.Empty) {
        csv.plainField({});
        return;
    }
    std::array<char, 400> text; // the longest double written out in full has 327 characters
    // Typed == 0 also holds for -0.0, so both write as 0.
    const double typed = answer.Typed == 0 ? 0.0 : answer.Typed; // "-0" is 0
    // Fixed format with no precision gives the shortest text that reads back as the same value,
    // e.g. 4.5 as "4.5". written.ptr marks the end, since no terminator is written.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), typed, std::chars_format::fixed);
    csv.plainField({text.data(), written.ptr});
}
} // namespace

QByteArray exportResultsCsv(const SchoolHistory& history, const ReportScope& scope)
{
    static const QStringList header{u"日付"_s, u"時刻"_s, u"番号"_s,     u"名前"_s, u"学年"_s,  u"レベル"_s,
                                    u"レベル名"_s, u"秒"_s, u"時間切れ"_s, u"点"_s,   u"他塾"_s};
    static const QString timedOutWord = u"時間切れ"_s, otherSchoolWord = u"他塾"_s;
    const std::vector<const ResultRecord*> runs = scope.takenRuns(history);
    const std::vector<const RosterEntry*> roster = rosterByNumber(history);
    const QByteArray ownCode = recordText(history.schoolCode); // as the drill writes it: five spaces for none
    CsvWriter csv;
    // Room for the header plus one row per run.
    csv.reserve(static_cast<qsizetype>(runs.size() + 1) * kResultRowBytes);
    writeRecord(csv, header);
    RunMoment moment;
    for (const ResultRecord* run : runs) {
        // This must come before the grade column, which reads moment.date().
        moment.write(csv, run->EntryDate, run->EntryTime);
        csv.field(run->StudentNo);
        // Runs hold student numbers 1..kMaxStudentNo, so the number indexes the array directly; a
        // number on no roster line gives null, and the name and grade fields stay empty.
        const RosterEntry* student = roster[static_cast<std::size_t>(run->StudentNo)];
        csv.field(student ? QStringView(student->Name).trimmed() : QStringView());
        // The grade is the one the child had on the run's date, not today's.
        csv.field(student ? history.gradeOf(*student, moment.date()) : QString());
        csv.field(run->Level);
        csv.field(history.levelNames[static_cast<std::size_t>(run->Level)]);
        // A timed-out run gets an empty 秒 field and the word in 時間切れ.
        const bool timedOut = run->Seconds == kNoTime;
        if (timedOut)
            csv.plainField({});
        else
            csv.field(run->Seconds);
        csv.field(timedOut ? timedOutWord : QString());
        csv.field(WeightedRunPoints(run->Seconds, history.criteria, run->Level));
        // Any run whose ExtraA bytes differ from this school's code text is marked 他塾.
        csv.field(run->ExtraA == ownCode ? QString() : otherSchoolWord);
        csv.endRecord();
    }
    return csv.bytes();
}

QString exportAnswersCsv(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                         QByteArray& csv)
{
    static const QStringList header{u"日付"_s, u"時刻"_s, u"番号"_s,   u"レベル"_s, u"問題"_s,
                                    u"答え"_s, u"正誤"_s, u"ミリ秒"_s, u"絵"_s};
    static const QString rightWord = u"正"_s, wrongWord = u"誤"_s;
    CsvWriter rows;
    writeRecord(rows, header);
    RunMoment moment;
    // readAnswersOf calls this once per run with that run's kept answers; every answer row repeats
    // the run's date, time, number and level.
    const auto writeRun = [&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
        for (const JudgedAnswer& answer : answers) {
            moment.write(rows, run.EntryDate, run.EntryTime);
            rows.field(run.StudentNo);
            rows.field(run.Level);
            rows.field(problemText(answer));
            writeTyped(rows, answer);
            rows.field(answer.Right ? rightWord : wrongWord);
            rows.field(answer.Milliseconds);
            rows.plainField(answer.AidShown ? "1" : "0");
            rows.endRecord();
        }
    };
    // Rows are built in a local writer, so on a read error `csv` is returned untouched.
    if (QString error = readAnswersOf(files, history.dataRoot, scope.takenRuns(history), writeRun); !error.isEmpty())
        return error;
    csv = rows.bytes();
    return {};
}
