// The demo school tree: every file is readable the way the program reads it.

#include "SchoolTree.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reports a failed read as a test failure without stopping the test and returns an empty array, so
// callers go on and fail on their own checks; readWav, for one, treats fewer than 46 bytes as an
// invalid header.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << qPrintable(path);
        return {};
    }
    return file.readAll();
}

// The items of a text file of the tree, after checking its text form:
// valid code page 932 and CR LF after every line.
QList<QStringList> readItemLines(const QString& path)
{
    // Decoding and then encoding again must give back the very same bytes; any byte sequence that
    // does not survive that round trip fails here, before the items are parsed.
    const QByteArray bytes = readBytes(path);
    const QString text = decodeCp932(bytes);
    EXPECT_EQ(encodeCp932(text), bytes) << "not clean code page 932: " << qPrintable(path);
    // endsWith catches a last line without its line end, and counting every '\n' against every
    // "\r\n" catches a bare LF anywhere else in the file.
    EXPECT_TRUE(bytes.endsWith("\r\n")) << qPrintable(path);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "bare LF in " << qPrintable(path);
    return parseItemLines(text);
}

// Inverts the roster's birth year: the school year starts in April, and a first grader was born
// six years before it. Example: birth year 2015 gives grade 2025 - 2015 - 6 = 4 in June 2025, but
// 2024 - 2015 - 6 = 3 on the last day of March.
int gradeNumber(int birthYear, const QDate& today)
{
    const int schoolYear = today.month() < 4 ? today.year() - 1 : today.year();
    return schoolYear - birthYear - 6;
}

// In the demo roster this matches exactly the three people numbered 90 to 92; no child's name
// holds either mark.
bool isTeacher(const QString& name) { return name.contains(u"先生"_s) || name.contains(u'★'); }

class DemoSchoolTest : public ::testing::Test {
protected:
    // Each test of the fixture writes a fresh tree under its own temporary folder, always for the
    // same date. writeDemoSchool returns an empty string on success, so comparing with QString()
    // also prints its error text on failure.
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        root = temporary.path() + u"/school"_s;
        ASSERT_EQ(writeDemoSchool(root, {QDate(2025, 6, 10)}), QString());
    }

    // dataRoot already ends with '/', so the folder name is appended without a separator.
    QString soundFolder() const { return dataRoot(root) + u"音フォルダ/"_s; }

    QTemporaryDir temporary;
    QString root;
};

// The path file is read as one flat list of items; its first item must be the data root with a
// trailing slash, since the program appends file names to it, as the existence check on the common
// settings file shows.
TEST_F(DemoSchoolTest, PathFileNamesTheDataRoot)
{
    const QStringList items = parseItems(decodeCp932(readBytes(root + u"/パスデータ.txt"_s)));
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], dataRoot(root));
    EXPECT_TRUE(items[0].endsWith(u'/'));
    EXPECT_TRUE(QFileInfo::exists(items[0] + u"共通データ.txt"_s));
    EXPECT_TRUE(QFileInfo(programFolder(root)).isDir());
    // The text-form checks run last and their result is discarded; only the expectations inside
    // readItemLines matter here.
    readItemLines(root + u"/パスデータ.txt"_s);
}

TEST_F(DemoSchoolTest, CommonSettingsHoldStartMonthSchoolAndPassword)
{
    QStringList items;
    // Each line of the common settings must hold exactly one item; the lines are flattened so that
    // items can be checked by position.
    for (const QStringList& line : readItemLines(dataRoot(root) + u"共通データ.txt"_s)) {
        EXPECT_EQ(line.size(), 1) << "one item per line";
        items << line;
    }
    ASSERT_EQ(items.size(), 10);
    // "4" is the month the school year starts in, the value demoSettings passes.
    EXPECT_EQ(items[0], u"4"_s);
    // A nonzero five-digit school code, then the school name.
    EXPECT_GT(leadingNumber(items[1].left(5)), 0);
    // The name follows the five-digit code with no separator, so a digit in sixth place would mean
    // a longer code.
    EXPECT_FALSE(items[1].mid(5).isEmpty());
    EXPECT_FALSE(items[1].mid(5).at(0).isDigit());
    EXPECT_FALSE(items[5].isEmpty());
}

TEST_F(DemoSchoolTest, CriteriaTableHasTitlesAndFiveSensibleLevels)
{
    // One title line, then one line per level for the five starting levels.
    const QList<QStringList> lines = readItemLines(dataRoot(root) + u"ミナモドリル/タイム回数データ.txt"_s);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].mid(0, 9),
              (QStringList{u"目標Time"_s, u"最低Time"_s, u"ｸﾘｱﾎﾟｲﾝﾄ"_s, u"ｸﾘｱ回数"_s, u"ﾎﾟｲﾝﾄ倍率"_s,
                           u"禁回"_s, u"禁点"_s, u"判期間"_s, u"禁期間"_s}));
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const QStringList& values = lines[level];
        // Nine numeric columns, then three more that must be empty strings.
        ASSERT_EQ(values.size(), 12);
        for (int column = 0; column < 9; ++column) {
            bool ok = false;
            values[column].toDouble(&ok);
            EXPECT_TRUE(ok) << "column " << column + 1 << ": " << qPrintable(values[column]);
        }
        EXPECT_EQ(values.mid(9), (QStringList{{}, {}, {}}));
        // The minimum time is the slower line: a pass at the target time must be possible.
        EXPECT_GT(values[1].toInt(), values[0].toInt());
        EXPECT_GT(values[7].toInt(), 0) << "a judgement period of 0 days can never be passed";
    }
}

// Whole-program tests shorten one level's time limit; the rest of the table
// stays the demo's.
TEST(DemoSchoolCriteriaTest, MinimumTimeOfOneLevelCanBeSet)
{
    // Two trees for the same date, one with the plain table and one whose level 1 minimum time is
    // set to 2 s; the options' third member maps a level to its minimum time.
    QTemporaryDir temporary;
    const QString plain = temporary.path() + u"/plain"_s, quick = temporary.path() + u"/quick"_s;
    ASSERT_EQ(writeDemoSchool(plain, {QDate(2025, 6, 10)}), QString());
    ASSERT_EQ(writeDemoSchool(quick, {QDate(2025, 6, 10), 0, {{1, 2}}}), QString());
    const auto table = [](const QString& root) {
        return readItemLines(dataRoot(root) + u"ミナモドリル/タイム回数データ.txt"_s);
    };
    QList<QStringList> expected = table(plain);
    ASSERT_EQ(expected.size(), 6);
    expected[1][1] = u"2"_s;
    EXPECT_EQ(table(quick), expected);

    // Levels 0 and 6 lie outside 1 to 5 and a time of 0 s is below the 1 s floor. writeDemoSchool
    // rejects all three before it creates any folder, which is why the same root can be reused for
    // each case.
    for (const QMap<int, int>& refused : {QMap<int, int>{{0, 2}}, QMap<int, int>{{6, 2}}, QMap<int, int>{{1, 0}}}) {
        const QString root = temporary.path() + u"/refused"_s;
        EXPECT_NE(writeDemoSchool(root, {QDate(2025, 6, 10), 0, refused}), QString()) << refused.firstKey();
        EXPECT_FALSE(QFileInfo::exists(root)) << "nothing written before the check";
    }
}

// The roster must give the name list something to show in every class
// choice, on either side of the school year's start.
TEST(DemoSchoolRosterTest, SpansKindergartenToSecondaryPlusTeachers)
{
    // The last day of March and the first of April fall in different school years. The writer
    // derives birth years from the date given and the test reads grades back with the same date,
    // so every grade must come out the same on either side.
    for (const QDate today : {QDate(2025, 3, 31), QDate(2025, 4, 1)}) {
        SCOPED_TRACE(qPrintable(today.toString(Qt::ISODate)));
        QTemporaryDir temporary;
        ASSERT_EQ(writeDemoSchool(temporary.path(), {today}), QString());

        QSet<int> studentNumbers, studentGrades, statuses;
        int teachers = 0;
        // The demo roster lists 40 people, teachers included.
        const QList<QStringList> lines = readItemLines(dataRoot(temporary.path()) + u"新名簿.txt"_s);
        EXPECT_GE(lines.size(), 30);
        for (const QStringList& fields : lines) {
            // Each roster line holds number, birth year, two zeros, name, status and two empty
            // quoted fields, as rosterLine writes them.
            ASSERT_EQ(fields.size(), 8) << qPrintable(fields.join(u','));
            const int number = fields[0].toInt();
            const QString name = fields[4];
            const int grade = gradeNumber(fields[1].toInt(), today);
            EXPECT_TRUE(number >= 1 && number <= 5000) << number;
            // The set of numbers seen so far catches any number given twice.
            EXPECT_FALSE(studentNumbers.contains(number)) << "duplicate number " << number;
            studentNumbers << number;
            // The name column of a two-character grade label holds six characters.
            EXPECT_TRUE(!name.isEmpty() && name.size() <= 6) << qPrintable(name);
            EXPECT_FALSE(name.contains(u'*') || name.contains(u'/')) << qPrintable(name);
            statuses << fields[5].toInt();
            if (isTeacher(name)) {
                ++teachers;
                // Teachers are written with grade numbers of 30, 33 and 38, far above any child's.
                EXPECT_GE(grade, 18) << qPrintable(name);
            } else {
                // Children run from grade 9 down to kindergarten, where grades are 0 and below.
                EXPECT_LE(grade, 9) << qPrintable(name);
                studentGrades << grade;
            }
        }
        EXPECT_GE(teachers, 2);
        // At least one kindergarten child; the demo roster has grades 0, -1 and -2.
        EXPECT_TRUE(std::any_of(studentGrades.begin(), studentGrades.end(), [](int g) { return g <= 0; }));
        for (int grade = 1; grade <= 9; ++grade)
            EXPECT_TRUE(studentGrades.contains(grade)) << "no student in grade " << grade;
        // The three statuses (listed, not listed, listed under the school's switch) must all
        // appear, and no other.
        EXPECT_EQ(statuses, (QSet<int>{0, 1, 2}));
    }
}

// The defaults are what readWav returns for a file too short to hold a header and a sample.
struct WavFacts {
    bool validHeader = false;
    double seconds = 0;
    qint16 firstSample = 0;
    qint16 lastSample = 0;
};

// Reads the canonical 44-byte header of a PCM 16-bit mono 22050 Hz file.
WavFacts readWav(const QByteArray& bytes)
{
    // 46 bytes is the 44-byte header plus one 16-bit sample, so both sample reads below stay
    // inside the array.
    WavFacts facts;
    if (bytes.size() < 46)
        return facts;
    // RIFF stores its numbers little-endian; each lambda reads one at a byte offset into the file.
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const quint32 dataSize = u32(40);
    // Besides the tags, the RIFF size must be the file size less 8, the format chunk 16 bytes of
    // PCM (1), one channel at 22050 Hz, 44100 bytes a second, 2-byte blocks of 16 bits, and the
    // data chunk all the rest, so any extra chunk fails.
    facts.validHeader = bytes.startsWith("RIFF") && u32(4) == quint32(bytes.size() - 8)
                        && bytes.mid(8, 8) == "WAVEfmt " && u32(16) == 16 && u16(20) == 1 && u16(22) == 1
                        && u32(24) == 22050 && u32(28) == 44100 && u16(32) == 2 && u16(34) == 16
                        && bytes.mid(36, 4) == "data" && dataSize == quint32(bytes.size() - 44);
    // Data bytes over 2 bytes a sample over 22050 samples a second: 22050 data bytes make 0.5 s.
    // It is computed even when the header is invalid.
    facts.seconds = dataSize / 2 / 22050.0;
    facts.firstSample = qint16(u16(44));
    // The last sample is read from the file's last two bytes.
    facts.lastSample = qint16(u16(bytes.size() - 2));
    return facts;
}

void expectPlayableWav(const QString& path)
{
    SCOPED_TRACE(qPrintable(path));
    const WavFacts wav = readWav(readBytes(path));
    EXPECT_TRUE(wav.validHeader);
    EXPECT_TRUE(wav.seconds >= 0.2 && wav.seconds <= 0.8) << wav.seconds << " s";
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(wav.firstSample), 300);
    EXPECT_LT(std::abs(wav.lastSample), 300);
}

// The sound table is flattened into items: a category name, one to three recording names, then "*"
// closing the block.
TEST_F(DemoSchoolTest, SoundTableNamesPlayableRecordingsOfEveryCategory)
{
    const QStringList categories{u"正解音1"_s, u"正解音2"_s, u"間違い音1"_s, u"間違い音2"_s,
                                 u"最高音1"_s, u"最高音2"_s, u"自己最高音1"_s, u"自己最高音2"_s,
                                 u"自己最高音3"_s, u"不合格音1"_s};
    QStringList items;
    for (const QStringList& line : readItemLines(soundFolder() + u"新音ファイル.txt"_s))
        items << line;

    for (const QString& category : categories) {
        SCOPED_TRACE(qPrintable(category));
        // The block starts at the first item equal to the category and ends at the first "*" after
        // it; the names are the items between.
        const qsizetype start = items.indexOf(category);
        ASSERT_GE(start, 0) << "no block";
        const qsizetype end = items.indexOf(u"*"_s, start);
        ASSERT_GT(end, start) << "block not closed by *";
        const QStringList names = items.mid(start + 1, end - start - 1);
        EXPECT_TRUE(names.size() >= 1 && names.size() <= 3) << names.size();
        QSet<QByteArray> recordings;
        for (const QString& name : names) {
            // A recording named like a category would be taken for the start of another block.
            EXPECT_FALSE(categories.contains(name));
            expectPlayableWav(soundFolder() + name + u".wav"_s);
            // Recordings are collected by their bytes, so two identical files count once and the
            // size check below fails.
            recordings << readBytes(soundFolder() + name + u".wav"_s);
        }
        EXPECT_EQ(recordings.size(), names.size()) << "recordings of one category must differ";
    }
    // These recordings are not named in the table but must play all the same.
    for (const QString& fixed : {u"警告1.wav"_s, u"最高1.wav"_s, u"合格.wav"_s})
        expectPlayableWav(soundFolder() + fixed);
}

TEST_F(DemoSchoolTest, MenuStandInLogsEachStartWithItsArgument)
{
    const QString menu = root + u"/起動/プログラムメニューc.exe"_s;
    for (const QString& argument : {u"001"_s, u"002"_s}) {
        QProcess process;
        process.setWorkingDirectory(programFolder(root));
        process.start(u"../起動/プログラムメニューc.exe"_s, {argument});
        // waitForFinished fails when the script could not start or ran past 10 s; errorString
        // tells which.
        ASSERT_TRUE(process.waitForFinished(10000)) << qPrintable(process.errorString());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    EXPECT_EQ(readBytes(root + u"/起動/menu-started.log"_s), QByteArray("001\n002\n"));
    // rwxr-xr-x: owner, group and other bits only.
    EXPECT_EQ(QFileInfo(menu).permissions() & QFileDevice::Permissions(0x7077), QFileDevice::Permissions(0x7055));
}

// The program reads the path file from its own folder, whatever the
// working folder was when the tree was written.
TEST(DemoSchoolPathTest, RelativeRootIsWrittenAsAbsoluteDataRoot)
{
    // The working folder is process-wide, so it is restored before any assertion can return early
    // and leave later tests running in the temporary folder.
    QTemporaryDir temporary;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temporary.path()));
    const QString error = writeDemoSchool(u"school"_s, {QDate(2025, 6, 10)});
    QDir::setCurrent(previous);
    ASSERT_EQ(error, QString());
    // What the path file must hold: the data root of the tree's absolute path.
    const QString expected = dataRoot(QDir(temporary.path()).absoluteFilePath(u"school"_s));
    // value(0) yields an empty string when the file holds no items, so a missing item fails the
    // comparison instead of crashing.
    EXPECT_EQ(parseItems(decodeCp932(readBytes(temporary.path() + u"/school/パスデータ.txt"_s))).value(0), expected);
}

// Three refusals: a root below a plain file cannot be created, a Hangul path cannot be written in
// code page 932, and without a date no grade can be computed.
TEST(DemoSchoolPathTest, RefusesWhatItCannotWrite)
{
    QTemporaryDir temporary;
    QFile blocker(temporary.path() + u"/file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* what;
        QString root;
        QDate today;
    } cases[] = {
        {"root below a plain file", blocker.fileName() + u"/school"_s, QDate(2025, 6, 10)},
        {"path outside code page 932", temporary.path() + u"/학교"_s, QDate(2025, 6, 10)},
        {"no date", temporary.path() + u"/school"_s, QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(writeDemoSchool(c.root, {c.today}), QString());
    }
    // The code page check comes before any folder is made, so the refused Hangul root must not
    // exist.
    EXPECT_FALSE(QFileInfo::exists(temporary.path() + u"/학교"_s)) << "nothing written before the check";
}

} // namespace

#include "results/ResultRecord.h"

namespace {
// A history of 14 days: runHistory writes runs for each day from 14 days back to yesterday,
// skipping Sundays and never writing today.
TEST(DemoSchoolHistoryTest, RecordsPlausibleRunsOfListedChildrenOnPastSchoolDays)
{
    QTemporaryDir temporary;
    const QDate today(2025, 6, 10);
    const QString root = temporary.path() + u"/school"_s;
    ASSERT_EQ(writeDemoSchool(root, {today, 14}), QString());

    const QByteArray bytes = readBytes(dataRoot(root) + u"ミナモドリル/成績累積データ.dat"_s);
    // More than 100 whole records, and no partial record at the end.
    ASSERT_GT(bytes.size(), 100 * kRecordSize);
    ASSERT_EQ(bytes.size() % kRecordSize, 0);
    QSet<double> days;
    int timeOuts = 0;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kRecordSize) {
        const ResultRecord record = decodeRecord(bytes.constData() + offset);
        EXPECT_TRUE(isValidRecord(record.numbers()));
        // The entry date lies between 14 days back and yesterday, both included.
        EXPECT_GE(record.EntryDate, entryDateOf(today.addDays(-14)));
        EXPECT_LT(record.EntryDate, entryDateOf(today));
        // Teachers are skipped by their grade and number 36 by its status 1, so only children 1 to
        // 42 other than 36 can appear.
        EXPECT_TRUE(record.StudentNo >= 1 && record.StudentNo <= 42) << "no teacher practises";
        EXPECT_NE(record.StudentNo, 36) << "a child who is not listed has no runs";
        EXPECT_TRUE(record.Level >= 1 && record.Level <= 5);
        // Either the time-out value or a time between 20 s and 120 s.
        EXPECT_TRUE(record.Seconds == 99999 || (record.Seconds >= 20 && record.Seconds <= 120)) << record.Seconds;
        // ExtraA holds the demo school code the history writer puts in every record.
        EXPECT_EQ(record.ExtraA, "12345");
        days.insert(record.EntryDate);
        timeOuts += record.Seconds == 99999;
    }
    // The distinct entry dates count the days that have runs.
    EXPECT_EQ(days.size(), 12); // fourteen days less two Sundays
    EXPECT_GT(timeOuts, 0);
}
} // namespace

#include "results/RunAnswers.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {
// A four-week history and its answers file read back as the teacher's tool
// reads it: whole blocks by run.
class DemoHistoryAnswersTest : public ::testing::Test {
protected:
    // Runs once for all tests of the suite. The temporary folder is static so the tree outlives
    // this function; records are decoded first, then the answers file is fed to the reader, whose
    // callback stores each block under its run's key and counts blocks.
    static void SetUpTestSuite()
    {
        static QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        ASSERT_EQ(writeDemoSchool(temporary.path(), {kToday, 28}), QString());
        const QString folder = dataRoot(temporary.path()) + u"ミナモドリル/"_s;
        const QByteArray records = readBytes(folder + kResultsFileName);
        // The loop bound stops before any trailing bytes too few for a whole record.
        for (qsizetype offset = 0; offset + kRecordSize <= records.size(); offset += kRecordSize)
            runs.push_back(decodeRecord(records.constData() + offset));
        const QByteArray answerBytes = readBytes(folder + kAnswersFileName);
        AnswerBlockReader reader([](const LoadedResult& run, std::span<const JudgedAnswer> block) {
            ++blocks;
            // assign replaces a block already stored under the same key, while blocks still counts
            // both; the first test compares blocks with the number of runs.
            answers[runKeyOf(run)].assign(block.begin(), block.end());
        });
        reader.read(answerBytes.constData(), answerBytes.size());
        reader.finish();
    }

    // operator[] adds an empty list for a run without a block, so the lookup yields no answers
    // rather than throwing.
    static const std::vector<JudgedAnswer>& answersOf(const ResultRecord& run)
    {
        return answers[runKeyOf(run.numbers())];
    }

    // Every answer on a level of the children that `whose` takes.
    static std::vector<JudgedAnswer> answersOn(int level, const std::function<bool(int studentNo)>& whose)
    {
        std::vector<JudgedAnswer> all;
        for (const ResultRecord& run : runs) {
            if (run.Level == level && whose(run.StudentNo))
                all.insert(all.end(), answersOf(run).begin(), answersOf(run).end());
        }
        return all;
    }

    static inline const QDate kToday{2025, 6, 10};
    static inline std::vector<ResultRecord> runs;
    static inline std::map<RunKey, std::vector<JudgedAnswer>> answers;
    static inline int blocks = 0;
};

// Any sign other than '+' is taken as subtraction.
int rightAnswerOf(const JudgedAnswer& answer)
{
    return answer.Sign == '+' ? answer.OperandA + answer.OperandB : answer.OperandA - answer.OperandB;
}

// The problems a level asks, as the drill draws them.
bool isProblemOfLevel(int level, const JudgedAnswer& answer)
{
    // The level counts follow from these bounds: level 1 has 21 sums up to 9, level 2 five
    // subtractions from 10, level 3 36 sums of 11 or more, level 4 four subtractions of 5, level 5
    // sixteen sums of 5 to 8.
    const int a = answer.OperandA, b = answer.OperandB;
    const bool plus = answer.Sign == '+';
    const auto within = [](int value, int lo, int hi) { return value >= lo && value <= hi; };
    switch (level) {
    case 1: return plus && within(a, 2, 9) && within(b, 2, 9) && a + b <= 9;
    case 2: return !plus && a == 10 && within(b, 5, 9);
    case 3: return plus && within(a, 2, 9) && within(b, 2, 9) && a + b >= 11;
    case 4: return !plus && within(a, 6, 9) && b == 5;
    case 5: return plus && within(a, 5, 8) && within(b, 5, 8);
    default: return false;
    }
}

// A wrong answer a child would type: one off, or the other operation.
bool isPlausibleWrong(const JudgedAnswer& answer)
{
    // For 8+7 (right 15) the plausible wrongs are 14, 16 and 1; for 10-7 (right 3) they are 2, 4
    // and 17.
    const int right = rightAnswerOf(answer);
    const int other =
        answer.Sign == '+' ? std::abs(answer.OperandA - answer.OperandB) : answer.OperandA + answer.OperandB;
    return answer.Typed == right - 1 || answer.Typed == right + 1 || answer.Typed == other;
}

TEST_F(DemoHistoryAnswersTest, EveryRecordedRunHasAWholeBlockOfItsLevelsProblems)
{
    // A four-week history must hold more than 500 runs.
    ASSERT_GT(runs.size(), 500u);
    EXPECT_EQ(blocks, static_cast<int>(runs.size())) << "one block a run, no block without its run";
    std::map<int, std::set<std::tuple<int, char, int>>> factsAsked; // level -> problems
    int empties = 0, aids = 0, wrongs = 0;
    for (const ResultRecord& run : runs) {
        SCOPED_TRACE(qPrintable(u"student %1, level %2, %3 s"_s.arg(run.StudentNo).arg(run.Level).arg(run.Seconds)));
        const std::vector<JudgedAnswer>& block = answersOf(run);
        ASSERT_FALSE(block.empty()) << "no answers for a recorded run";
        // completed follows the drill's rule: right adds one, wrong takes one back but not below
        // 0; R, W, W, R gives 1, 0, 0, 1.
        int completed = 0, lastOperandA = 0;
        double seconds = 0;
        for (const JudgedAnswer& answer : block) {
            // Checked before each answer: once completed has reached 20, any further answer is one
            // too many.
            ASSERT_LT(completed, 20) << "answers after the run was complete";
            EXPECT_TRUE(isProblemOfLevel(run.Level, answer)) << qPrintable(problemText(answer));
            // Level 4 draws its first number from 6 to 9 and must not repeat the one before;
            // lastOperandA starts at 0 for each run.
            if (run.Level == 4) {
                EXPECT_NE(answer.OperandA, lastOperandA) << "level 4 repeated its first number";
            }
            lastOperandA = answer.OperandA;
            factsAsked[run.Level].insert({answer.OperandA, answer.Sign, answer.OperandB});
            EXPECT_EQ(answer.Right, !answer.Empty && answer.Typed == rightAnswerOf(answer)) << answer.Typed;
            if (answer.Empty) {
                EXPECT_EQ(answer.Typed, 0);
            } else if (!answer.Right) {
                EXPECT_TRUE(isPlausibleWrong(answer)) << qPrintable(problemText(answer)) << " typed " << answer.Typed;
            }
            // The picture aid belongs only to levels 3 and 5 and shows once an answer has taken 3
            // s.
            EXPECT_EQ(answer.AidShown, (run.Level == 3 || run.Level == 5) && answer.Milliseconds >= 3000);
            EXPECT_LE(answer.Milliseconds, 15000u);
            if (!answer.Empty) { // an empty answer may be a Space pressed twice
                EXPECT_GE(answer.Milliseconds, 400u);
            }
            completed = answer.Right ? completed + 1 : std::max(completed - 1, 0);
            seconds += answer.Milliseconds / 1000.0;
            empties += answer.Empty;
            aids += answer.AidShown;
            wrongs += !answer.Right;
        }
        // A timed-out run stops before its 20th completed problem.
        if (run.Seconds == kNoTime) {
            EXPECT_LT(completed, 20) << "a run that timed out was complete";
        } else {
            EXPECT_EQ(completed, 20) << "a recorded run ends at its 20th completed problem";
            // The clock counts the answers and the cues between them.
            EXPECT_GE(run.Seconds, std::floor(seconds));
            EXPECT_LE(run.Seconds, seconds + 3.0 * block.size());
        }
    }
    // The counts of isProblemOfLevel's problems; a level that never drew one of them fails.
    const std::map<int, std::size_t> factsOfLevel{{1, 21}, {2, 5}, {3, 36}, {4, 4}, {5, 16}};
    for (const auto& [level, facts] : factsAsked)
        EXPECT_EQ(facts.size(), factsOfLevel.at(level)) << "level " << level << " asked only some of its problems";
    EXPECT_EQ(factsAsked.size(), 5u);
    EXPECT_GT(empties, 0);
    EXPECT_GT(aids, 0);
    EXPECT_GT(wrongs, 0);
}

// Children get quicker over the weeks: the first week's answers take
// longer than the last week's.
TEST_F(DemoHistoryAnswersTest, AnswersGetQuickerOverTheWeeks)
{
    // The first week is the runs from 28 to 22 days back, the last week from 7 days back to
    // yesterday. The generator's pace falls from 1.5 at the start towards about 0.9 at the end.
    const double firstWeekEnd = entryDateOf(kToday.addDays(-21)), lastWeekStart = entryDateOf(kToday.addDays(-7));
    std::vector<std::uint32_t> first, last;
    for (const ResultRecord& run : runs) {
        for (const JudgedAnswer& answer : answersOf(run)) {
            if (run.EntryDate < firstWeekEnd)
                first.push_back(answer.Milliseconds);
            else if (run.EntryDate >= lastWeekStart)
                last.push_back(answer.Milliseconds);
        }
    }
    ASSERT_FALSE(first.empty() || last.empty());
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    // Compares upper medians: the element at size / 2 of each sorted list.
    EXPECT_GT(first[first.size() / 2], 1.3 * last[last.size() / 2]);
}

// Counts answers and wrong answers of one group and keeps their times for a median.
struct FactTally {
    int asked = 0, wrong = 0;
    std::vector<std::uint32_t> times;

    void add(const JudgedAnswer& answer)
    {
        ++asked;
        wrong += !answer.Right;
        times.push_back(answer.Milliseconds);
    }
    // An empty tally has a wrong share of 0 rather than dividing by zero.
    double wrongShare() const { return asked ? static_cast<double>(wrong) / asked : 0; }
    double medianTime() const
    {
        std::vector<std::uint32_t> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // The upper middle time, or 0 when nothing was asked.
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

// Compares only operands and sign; callers choose the child and level through answersOn.
bool isFact(const JudgedAnswer& answer, const DemoHardFact& fact)
{
    return answer.OperandA == fact.a && answer.Sign == fact.sign && answer.OperandB == fact.b;
}

// The made-hard facts are what a teacher should find: wrong about half the
// time, or several times the child's usual time, and only for the children
// named; every other child answers the same fact like any other.
TEST_F(DemoHistoryAnswersTest, MadeHardFactsStandOutForTheirChildrenOnly)
{
    // Three fixed facts plus the 2+7 fact of level 1 for each grade 1 child, of whom the roster
    // has four.
    const std::vector<DemoHardFact> hardFacts = demoHardFacts();
    ASSERT_GE(hardFacts.size(), 4u);
    for (const DemoHardFact& fact : hardFacts) {
        SCOPED_TRACE(qPrintable(u"student %1: %2"_s.arg(fact.studentNo).arg(problemText({fact.a, fact.b, fact.sign}))));
        // Children who have this same fact marked hard are left out of the comparison group; for
        // 2+7 that is all four grade 1 children.
        const auto hasFact = [&](int studentNo) {
            return std::any_of(hardFacts.begin(), hardFacts.end(), [&](const DemoHardFact& other) {
                return other.studentNo == studentNo && other.level == fact.level && other.a == fact.a &&
                       other.sign == fact.sign && other.b == fact.b;
            });
        };
        // The fact and the child's other facts; the fact and the other facts of
        // the children on the level who do not find it hard.
        FactTally hard, childsOthers, othersFact, othersRest;
        for (const JudgedAnswer& answer : answersOn(fact.level, [&](int no) { return no == fact.studentNo; }))
            (isFact(answer, fact) ? hard : childsOthers).add(answer);
        for (const JudgedAnswer& answer : answersOn(fact.level, [&](int no) { return !hasFact(no); }))
            (isFact(answer, fact) ? othersFact : othersRest).add(answer);
        // At least 8 answers to the fact from the child and 30 from the others, so that shares and
        // medians mean something.
        ASSERT_GE(hard.asked, 8) << "too few to tell";
        ASSERT_GE(othersFact.asked, 30) << "too few to tell";
        // The generator makes a hard fact wrong half the time, against an ordinary slip chance of
        // 3 % falling to 1 %.
        if (fact.oftenWrong) {
            EXPECT_GE(hard.wrongShare(), 0.3);
        } else {
            EXPECT_LE(hard.wrongShare(), 0.2);
        }
        // A slow fact takes 3 to 4 times the child's usual time, against 0.75 to 1.3 times for
        // other answers.
        if (fact.slow) {
            EXPECT_GE(hard.medianTime(), 2.5 * childsOthers.medianTime());
        } else {
            EXPECT_LE(hard.medianTime(), 1.5 * childsOthers.medianTime());
        }
        EXPECT_LE(childsOthers.wrongShare(), 0.1) << "the child's other facts are sure";
        EXPECT_LE(othersFact.wrongShare(), 0.1) << "the fact is not hard for other children";
        EXPECT_LE(othersFact.medianTime(), 1.5 * othersRest.medianTime()) << "nor slow";
    }
}
} // namespace
