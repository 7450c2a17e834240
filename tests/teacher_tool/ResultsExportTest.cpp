// A school's runs and answers for a spreadsheet, on the small school of
// ExportSchool.h.
#include "teacher_tool/reports/ResultsExport.h"

#include "platform/PosixFileSystem.h"
#include "support/QStringPrinter.h"
#include "teacher_tool/ExportSchool.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
const QStringList kResultsHeader{u"日付"_s,  u"時刻"_s,     u"番号"_s, u"名前"_s, u"学年"_s, u"レベル"_s,
                                 u"レベル名"_s, u"秒"_s, u"時間切れ"_s, u"点"_s,   u"他塾"_s};
const QStringList kAnswersHeader{u"日付"_s, u"時刻"_s, u"番号"_s,   u"レベル"_s, u"問題"_s,
                                 u"答え"_s, u"正誤"_s, u"ミリ秒"_s, u"絵"_s};

QList<QStringList> recordsOf(const QByteArray& csv)
{
    return parseCsv(decodeSpreadsheetText(csv).text).records;
}

// The first `count` columns of every row below the header: enough to say which runs a scope took.
QStringList rowKeys(const QByteArray& csv, int count = 3)
{
    QStringList keys;
    const QList<QStringList> records = recordsOf(csv);
    for (qsizetype row = 1; row < records.size(); ++row)
        keys << records[row].mid(0, count).join(u' ');
    return keys;
}

ReportScope schoolFrom(std::optional<QDate> from, std::optional<QDate> to)
{
    return {ReportScope::Kind::School, 0, {}, export_school::kToday, from, to};
}

class ResultsExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(export_school::write(dataRoot), QString());
        ASSERT_EQ(readSchoolHistory(files, dataRoot, history), QString());
    }

    QTemporaryDir folder;
    QString dataRoot = folder.path() + u"/データ/"_s;
    PosixFileSystem files;
    SchoolHistory history;
    ReportScope wholeSchool = schoolFrom(std::nullopt, std::nullopt);
};
} // namespace

// Every column of every run, in file order: names trimmed and quoted where
// a spreadsheet needs it, the grade of the run's date, a time-out without
// seconds or points, a run under another school's code, and the deleted
// run nowhere.
TEST_F(ResultsExport, ResultsHaveARowPerRunWithEveryColumn)
{
    const QByteArray csv = exportResultsCsv(history, wholeSchool);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << "a byte order mark, so that spreadsheets read UTF-8";
    EXPECT_TRUE(csv.contains("\r\n2026-12-02,16:00:00,2,\"宮本\"\"みや\"\"ゆう\",")) << csv.toStdString();
    const QList<QStringList> expected{
        kResultsHeader,
        {u"2026-03-20"_s, u"09:30:00"_s, u"1"_s, u"山田, 花子"_s, u"小2"_s, u"1"_s, u"繰り上がりなし"_s, u"15"_s, {}, u"11"_s, {}},
        {u"2026-12-01"_s, u"15:04:05"_s, u"1"_s, u"山田, 花子"_s, u"小3"_s, u"1"_s, u"繰り上がりなし"_s, u"15"_s, {}, u"11"_s, {}},
        {u"2026-12-02"_s, u"16:00:00"_s, u"2"_s, u"宮本\"みや\"ゆう"_s, u"小3"_s, u"2"_s, u"１０－＊"_s, {}, u"時間切れ"_s, u"0"_s, {}},
        {u"2026-12-03"_s, u"17:00:00"_s, u"3"_s, {}, {}, u"1"_s, u"繰り上がりなし"_s, u"40"_s, {}, u"4"_s, u"他塾"_s},
        {u"2026-12-11"_s, u"11:00:00"_s, u"4"_s, u"佐藤　次郎"_s, u"小5"_s, u"4"_s, u"＊－５"_s, u"75"_s, {}, u"6"_s, {}},
    };
    EXPECT_EQ(recordsOf(csv), expected);
}

// Points follow the criteria as they stand, and a name from anywhere with
// both a comma and quotes stays one field.
TEST_F(ResultsExport, ResultsFollowTodaysCriteriaAndQuoteAnyName)
{
    history.criteria.TargetTime[1] = 60; // 15 s of 60: (45/60)^3 * 50 + 5 = 26
    history.roster[0].Name = u"山田 \"はな\", 花子"_s.leftJustified(20);
    const QList<QStringList> records = recordsOf(exportResultsCsv(history, schoolFrom(QDate(2026, 12, 1), QDate(2026, 12, 1))));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1][3], u"山田 \"はな\", 花子"_s);
    EXPECT_EQ(records[1][9], u"26"_s);
}

TEST_F(ResultsExport, ScopesTakeTheirRunsBothEndsOfThePeriodIncluded)
{
    const auto scope = [](ReportScope::Kind kind, int student, const QString& grade, std::optional<QDate> from,
                          std::optional<QDate> to) {
        return ReportScope{kind, student, grade, export_school::kToday, from, to};
    };
    using Kind = ReportScope::Kind;
    const struct {
        const char* why;
        ReportScope scope;
        QStringList runs;
    } cases[] = {
        {"a period", scope(Kind::School, 0, {}, QDate(2026, 12, 1), QDate(2026, 12, 10)),
         {u"2026-12-01 15:04:05 1"_s, u"2026-12-02 16:00:00 2"_s, u"2026-12-03 17:00:00 3"_s}},
        {"one day, from and to", scope(Kind::School, 0, {}, QDate(2026, 12, 3), QDate(2026, 12, 3)),
         {u"2026-12-03 17:00:00 3"_s}},
        {"from only", scope(Kind::School, 0, {}, QDate(2026, 12, 3), std::nullopt),
         {u"2026-12-03 17:00:00 3"_s, u"2026-12-11 11:00:00 4"_s}},
        {"a class by today's grade, its runs of last year too", scope(Kind::Grade, 0, u"小3"_s, std::nullopt, std::nullopt),
         {u"2026-03-20 09:30:00 1"_s, u"2026-12-01 15:04:05 1"_s, u"2026-12-02 16:00:00 2"_s}},
        {"a class within a period", scope(Kind::Grade, 0, u"小3"_s, QDate(2026, 12, 2), std::nullopt),
         {u"2026-12-02 16:00:00 2"_s}},
        {"a grade without students", scope(Kind::Grade, 0, u"中1"_s, std::nullopt, std::nullopt), {}},
        {"one student", scope(Kind::Student, 4, {}, std::nullopt, std::nullopt), {u"2026-12-11 11:00:00 4"_s}},
        {"a student not in the roster", scope(Kind::Student, 3, {}, std::nullopt, std::nullopt),
         {u"2026-12-03 17:00:00 3"_s}},
    };
    for (const auto& c : cases) {
        const QByteArray csv = exportResultsCsv(history, c.scope);
        EXPECT_EQ(rowKeys(csv), c.runs) << c.why;
        EXPECT_EQ(recordsOf(csv).value(0), kResultsHeader) << c.why << ": the header stays when no run is taken";
    }
}

// Every kept answer of the runs taken, as typed; the deleted run's answers
// never, though they are still in the answers file.
TEST_F(ResultsExport, AnswersHaveARowPerKeptAnswerOfTheRunsTaken)
{
    QByteArray csv;
    ASSERT_EQ(exportAnswersCsv(files, history, wholeSchool, csv), QString());
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> records = recordsOf(csv);
    ASSERT_EQ(records.size(), 1 + 2 + 3 + 1 + 1) << csv.toStdString();
    EXPECT_EQ(records[0], kAnswersHeader);
    const QList<QStringList> runB{
        {u"2026-12-01"_s, u"15:04:05"_s, u"1"_s, u"1"_s, u"8+7"_s, u"15"_s, u"正"_s, u"1200"_s, u"0"_s},
        {u"2026-12-01"_s, u"15:04:05"_s, u"1"_s, u"1"_s, u"10-3"_s, u"-4"_s, u"誤"_s, u"3400"_s, u"1"_s},
        {u"2026-12-01"_s, u"15:04:05"_s, u"1"_s, u"1"_s, u"6+2"_s, u"4.5"_s, u"誤"_s, u"2500"_s, u"0"_s},
    };
    EXPECT_EQ(records.mid(3, 3), runB);
    EXPECT_EQ(records[6], (QStringList{u"2026-12-02"_s, u"16:00:00"_s, u"2"_s, u"2"_s, u"10-6"_s, {}, u"誤"_s,
                                       u"800"_s, u"0"_s}))
        << "nothing typed: no answer, not 0";
    EXPECT_EQ(rowKeys(csv, 5).last(), u"2026-12-11 11:00:00 4 4 7-5"_s);

    // Student 1 from December: run B only, not the deleted run E of 12-05.
    ReportScope studentOne = schoolFrom(QDate(2026, 12, 1), std::nullopt);
    studentOne.kind = ReportScope::Kind::Student;
    studentOne.studentNo = 1;
    ASSERT_EQ(exportAnswersCsv(files, history, studentOne, csv), QString());
    EXPECT_EQ(recordsOf(csv).mid(1), runB);
}

TEST_F(ResultsExport, AnswersOfASchoolWithoutAnswersFileOrWithAnUnreadableOne)
{
    const QString answersPath = programDataFolderOf(history.dataRoot) + kAnswersFileName;
    ASSERT_TRUE(QFile::remove(answersPath));
    QByteArray csv;
    ASSERT_EQ(exportAnswersCsv(files, history, wholeSchool, csv), QString()) << "a school from before answers were kept";
    EXPECT_EQ(recordsOf(csv), QList<QStringList>{kAnswersHeader});

    ASSERT_TRUE(QDir().mkpath(answersPath)); // a folder where the file should be
    csv = "untouched";
    const QString error = exportAnswersCsv(files, history, wholeSchool, csv);
    EXPECT_TRUE(error.contains(u"答えのファイルが読めません"_s)) << error.toStdString();
    EXPECT_EQ(csv, "untouched");
}

// A results file that cannot be read (here a link planted in its place,
// which is refused) stops the reports and the roster's run counts, the
// teacher told which file and why.
TEST_F(ResultsExport, AnUnreadableResultsFileIsNamedWithWhy)
{
    const QString resultsPath = programDataFolderOf(dataRoot) + kResultsFileName;
    const QString elsewhere = folder.filePath(u"elsewhere.dat"_s);
    ASSERT_TRUE(QFile::rename(resultsPath, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, resultsPath));
    const struct {
        const char* reader;
        std::function<QString()> read;
        QString opening;
    } cases[] = {
        {"the reports", [&] { SchoolHistory read; return readSchoolHistory(files, dataRoot, read); },
         u"成績のファイルが読めません: "_s},
        {"the roster's run counts", [&] { QString error; return recordedRunsOf(files, dataRoot, error) ? QString() : error; },
         u"成績ファイルを読めません: "_s},
    };
    for (const auto& c : cases) {
        const QString said = c.read();
        EXPECT_TRUE(said.startsWith(c.opening + resultsPath + u'\n')) << c.reader << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(u"link"_s)) << c.reader << ": " << said.toStdString();
    }
}
