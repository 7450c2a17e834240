// The teacher's tool's reads of the results and answers files: the runs
// decoded once in file order, the answers of chosen runs joined on their
// identity, and nothing ever made or followed.
#include "results/ResultsReader.h"

#include "results/ResultsTestSupport.h"
#include "support/AnswerPrinter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString kTestAnswersFile = kTestDataFolder + kAnswersFileName;

// The school's run `number`: a hundred runs a day, a minute apart.
ResultRecord schoolRun(int number, int student, int level, int seconds)
{
    ResultRecord record = runRecord(QDate(2026, 4, 1).addDays(number / 100), student, level, seconds);
    record.EntryTime = (36000 + number % 100 * 60) / 86400.0;
    record.ExtraA = recordText(u"12345"_s);
    return record;
}

// Three answers of their own for each run.
std::vector<JudgedAnswer> answersOf(int run)
{
    const auto ms = static_cast<std::uint32_t>(run);
    return {{run % 9, 3, '+', true, false, false, static_cast<double>(run % 9 + 3), 900 + ms},
            {7, run % 7, '-', false, true, false, 0, 2100 + ms},
            {5, 5, '+', false, false, true, 0, 3000 + ms}};
}

using Taken = std::vector<std::pair<RunKey, std::vector<JudgedAnswer>>>;

Taken answersTaken(const ResultsReader& reader, const std::vector<ResultRecord>& runs, ResultsFailure& failure)
{
    std::vector<const ResultRecord*> chosen;
    for (const ResultRecord& run : runs)
        chosen.push_back(&run);
    Taken taken;
    failure = reader.readAnswersOf(chosen, [&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
        taken.emplace_back(runKeyOf(run), std::vector<JudgedAnswer>(answers.begin(), answers.end()));
    });
    return taken;
}
} // namespace

// Over more than one slice of the reader: every valid record whole (its
// texts too), in file order; records of no one and a torn end are left out.
TEST(ResultsReader, RunsAreTheValidRecordsDecodedInFileOrder)
{
    FakeFileSystem files;
    const ResultsReader reader(files, kTestDataFolder);
    std::vector<ResultRecord> written, runs;
    for (int run = 0; run < 1500; ++run)
        written.push_back(schoolRun(run, 1 + run % 40, 1 + run % 5, 20 + run % 90));
    written[1023].StudentNo = 0;  // no one's, at the end of the first slice
    written[1024].Level = 0;      // and at the start of the next
    written[1200].Seconds = -1;   // a foreign write
    written[1400].StudentNo = -3; // outside the tables
    files.put(kTestResultsFile, recordBytes(written) + QByteArray(20, '\x7f'));

    runs.push_back(schoolRun(0, 1, 1, 1)); // what was there before is replaced
    ASSERT_FALSE(reader.readRuns(runs));
    std::vector<ResultRecord> valid = written;
    std::erase_if(valid, [](const ResultRecord& record) { return !isValidRecord(record.numbers()); });
    ASSERT_EQ(valid.size(), 1496u);
    EXPECT_EQ(runs, valid);

    RunCounts counts;
    ASSERT_FALSE(reader.countRuns(counts));
    EXPECT_EQ(counts[1], 36); // runs 0, 40, ..., 1480 but 1200 and 1400
    EXPECT_EQ(counts[0], 0);
}

// The answers of the chosen runs only, each once: its first whole block,
// also where a block crosses from one slice of the reader into the next.
TEST(ResultsReader, AnswersOfChosenRunsAreJoinedOnTheirIdentity)
{
    FakeFileSystem files;
    const ResultsReader reader(files, kTestDataFolder);
    std::vector<ResultRecord> runs;
    QByteArray answers;
    for (int run = 0; run < 2800; ++run) { // 8400 answer records: past the first slice of 8192
        runs.push_back(schoolRun(run, 1 + run % 30, 3, 40));
        answers += encodeAnswerBlock(runs.back().numbers(), answersOf(run));
    }
    const ResultRecord& crossing = runs[2730]; // records 8190 to 8192: its block crosses the slices
    const ResultRecord& answeredTwice = runs[10];
    const ResultRecord torn = schoolRun(4000, 5, 3, 40);
    answers += encodeAnswerBlock(torn.numbers(), answersOf(4000)).left(kAnswerRecordSize); // broken off
    answers += encodeAnswerBlock(answeredTwice.numbers(), answersOf(99));
    files.put(kTestAnswersFile, answers);
    const ResultRecord unanswered = schoolRun(5000, 5, 3, 40);

    ResultsFailure failure;
    const Taken taken = answersTaken(reader, {crossing, torn, answeredTwice, unanswered}, failure);
    ASSERT_FALSE(failure);
    const Taken expected{{runKeyOf(answeredTwice.numbers()), answersOf(10)},
                         {runKeyOf(crossing.numbers()), answersOf(2730)}};
    EXPECT_EQ(taken, expected);
}

// A school that has recorded nothing yet reads as none, and stays without
// files: the reader makes none. A file it cannot open is a failure of
// that step, with the file system's reason.
TEST(ResultsReader, MissingFilesAreNoneAndOthersFailures)
{
    FakeFileSystem files;
    const ResultsReader reader(files, kTestDataFolder);
    std::vector<ResultRecord> runs{schoolRun(0, 1, 1, 30)};
    RunCounts counts;
    counts.fill(7);
    ResultsFailure failure;
    EXPECT_FALSE(reader.readRuns(runs));
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(reader.countRuns(counts));
    EXPECT_EQ(counts, RunCounts{});
    EXPECT_TRUE(answersTaken(reader, {schoolRun(0, 1, 1, 30)}, failure).empty());
    EXPECT_FALSE(failure);
    EXPECT_FALSE(files.exists(kTestResultsFile));
    EXPECT_FALSE(files.exists(kTestAnswersFile));

    const FileError denied{FileError::Kind::Other, u"Permission denied"_s, EACCES};
    files.failures[kTestResultsFile] = denied;
    files.failures[kTestAnswersFile] = denied;
    answersTaken(reader, {}, failure);
    for (const ResultsFailure& read : {reader.readRuns(runs), reader.countRuns(counts), failure}) {
        EXPECT_EQ(read.step, ResultsFailure::Step::Opening);
        EXPECT_EQ(read.error.text, denied.text);
    }
}

// A link planted at a file's name is refused, never read through: the
// runs and answers of another folder are not the school's.
TEST(ResultsReader, ALinkAtAFilesNameIsRefused)
{
    QTemporaryDir folder;
    const QString elsewhere = folder.filePath(u"elsewhere/"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere) && QDir().mkpath(folder.filePath(u"data"_s)));
    PosixFileSystem disk;
    const ResultsReader reader(disk, folder.filePath(u"data/"_s));
    const ResultsReader outside(disk, elsewhere);
    const ResultRecord run = schoolRun(0, 1, 1, 30);
    ASSERT_FALSE(disk.replaceFile(outside.filePath(), recordBytes({run})));
    ASSERT_FALSE(disk.replaceFile(outside.answersFilePath(), encodeAnswerBlock(run.numbers(), answersOf(1))));
    ASSERT_TRUE(QFile::link(outside.filePath(), reader.filePath()));
    ASSERT_TRUE(QFile::link(outside.answersFilePath(), reader.answersFilePath()));

    std::vector<ResultRecord> runs;
    const ResultsFailure read = reader.readRuns(runs);
    EXPECT_EQ(read.step, ResultsFailure::Step::Opening);
    EXPECT_EQ(read.error.code, ELOOP);
    EXPECT_TRUE(runs.empty());
    ResultsFailure failure;
    EXPECT_TRUE(answersTaken(reader, {run}, failure).empty());
    EXPECT_EQ(failure.error.code, ELOOP);
}
