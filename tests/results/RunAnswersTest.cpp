// The answers file: its blocks read back whole, torn ones skipped, and the
// results file written whatever becomes of the answers.
#include "foundation/ResultsRoutines.h"

#include "results/ResultsTestSupport.h"
#include "results/RunAnswers.h"
#include "support/AnswerPrinter.h"

#include <gtest/gtest.h>

namespace {
const QString kTestAnswersFile = kTestDataFolder + kAnswersFileName;

JudgedAnswer answer(int a, int b, bool right, std::uint32_t ms)
{
    return {a, b, '+', right, false, false, static_cast<double>(a + b + (right ? 0 : 1)), ms};
}

LoadedResult run(int student, int second)
{
    return {entryDateOf(QDate(2026, 12, 1)), second / 86400.0, static_cast<std::int16_t>(student), 3, 40};
}

using Blocks = std::vector<std::pair<RunKey, std::vector<JudgedAnswer>>>;

Blocks readBlocks(const QByteArray& bytes, qint64 sliceBytes = 1 << 20)
{
    Blocks blocks;
    AnswerBlockReader reader([&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
        blocks.emplace_back(runKeyOf(run), std::vector<JudgedAnswer>(answers.begin(), answers.end()));
    });
    for (qint64 offset = 0; offset < bytes.size(); offset += sliceBytes)
        reader.read(bytes.constData() + offset, std::min(sliceBytes, bytes.size() - offset));
    reader.finish();
    return blocks;
}

TEST(AnswerBlocks, OnlyWholeBlocksAreRead)
{
    const std::vector<JudgedAnswer> first{answer(8, 7, false, 6100), answer(3, 9, true, 2500)};
    const std::vector<JudgedAnswer> second{answer(6, 6, true, 1200), answer(9, 9, true, 900), answer(5, 7, false, 0)};
    const QByteArray a = encodeAnswerBlock(run(1, 100), first);
    const QByteArray b = encodeAnswerBlock(run(2, 200), second);
    const Blocks both{{runKeyOf(run(1, 100)), first}, {runKeyOf(run(2, 200)), second}};
    const Blocks onlySecond{both[1]};
    const Blocks onlyFirst{both[0]};
    QByteArray wrongSign = a;
    wrongSign[26] = '*';
    QByteArray foreignRun = a;
    foreignRun[kAnswerRecordSize + 16] = 9; // its second answer names another student
    const struct {
        const char* what;
        QByteArray bytes;
        Blocks blocks;
    } cases[] = {
        {"two blocks", a + b, both},
        {"an empty file", {}, {}},
        {"a torn last block is skipped", a + b.left(2 * kAnswerRecordSize + 5), onlyFirst},
        {"so is one cut at a record's end", a + b.left(2 * kAnswerRecordSize), onlyFirst},
        {"a block broken off by the next one is skipped", a.left(kAnswerRecordSize) + b, onlySecond},
        {"a block that starts in the middle is skipped", a.mid(kAnswerRecordSize) + b, onlySecond},
        {"a record of another run breaks the block", foreignRun + b, onlySecond},
        {"a record with no sign breaks it", wrongSign + b, onlySecond},
        {"zeros, as a switched-off disk leaves them", QByteArray(3 * kAnswerRecordSize, '\0') + a, onlyFirst},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readBlocks(c.bytes), c.blocks) << c.what;
        EXPECT_EQ(readBlocks(c.bytes, kAnswerRecordSize), c.blocks) << c.what << ", read a record at a time";
    }
}

TEST(AnswerBlocks, ARunKeyIsTheResultsRecordsDaySecondStudentAndLevel)
{
    const LoadedResult base = run(7, 36000);
    LoadedResult otherSecond = base, otherStudent = base, otherLevel = base, nextDay = base, sameSecond = base;
    otherSecond.EntryTime += 1 / 86400.0;
    otherStudent.StudentNo = 8;
    otherLevel.Level = 4;
    nextDay.EntryDate += 1;
    sameSecond.Seconds = kNoTime; // a corrected time is the same run
    for (const LoadedResult& other : {otherSecond, otherStudent, otherLevel, nextDay})
        EXPECT_NE(runKeyOf(other), runKeyOf(base));
    EXPECT_EQ(runKeyOf(sameSecond), runKeyOf(base));
    LoadedResult noStudent = base, noDate = base, noTime = base;
    noStudent.StudentNo = 0;
    noDate.EntryDate = -1;
    noTime.EntryTime = 2;
    for (const LoadedResult& none : {noStudent, noDate, noTime})
        EXPECT_EQ(runKeyOf(none), 0u);
}

TEST(AnswersFile, AnAppendWritesTheBlockAfterTheLastWholeAnswerAndTheRecordAfterIt)
{
    ResultsTest test;
    const ResultRecord record = runRecord(test.today(), 5, 3, 40);
    const std::vector<JudgedAnswer> answers{answer(8, 7, true, 3000), answer(9, 6, false, 7000)};
    const QByteArray earlier = encodeAnswerBlock(runRecord(test.today(), 4, 3, 30).numbers(), answers);
    test.files.put(kTestAnswersFile, earlier + earlier.left(kAnswerRecordSize + 9)); // a torn block after it
    ASSERT_FALSE(test.context.resultsStore().append(record, answers));

    EXPECT_EQ(decodedRecords(test.files.contents(kTestResultsFile)), std::vector<ResultRecord>{record});
    const Blocks blocks = readBlocks(test.files.contents(kTestAnswersFile));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], (Blocks::value_type{runKeyOf(record.numbers()), answers}));
}

TEST(AnswersFile, AFailingOneKeepsNoResultFromItsFile)
{
    ResultsTest test;
    test.files.failures[kTestAnswersFile] = FileError{FileError::Kind::Other, QStringLiteral("disk full")};
    const ResultRecord record = runRecord(test.today(), 5, 3, 40);
    const ResultsFailure failure = test.context.resultsStore().append(record, std::vector{answer(2, 3, true, 900)});
    EXPECT_EQ(failure.step, ResultsFailure::Step::Writing);
    EXPECT_EQ(failure.error.text, QStringLiteral("disk full"));
    EXPECT_EQ(decodedRecords(test.files.contents(kTestResultsFile)), std::vector<ResultRecord>{record});
}
} // namespace

namespace {
TEST(AnswersFile, ARunCorrectedToAnotherChildTakesItsAnswersAlong)
{
    ResultsTest test;
    const ResultRecord mistaken = runRecord(test.today(), 5, 3, 40), other = runRecord(test.today(), 6, 3, 42);
    const std::vector<JudgedAnswer> answers{answer(8, 7, true, 3000), answer(9, 6, false, 7000)};
    for (const ResultRecord& record : {mistaken, other})
        ASSERT_FALSE(test.context.resultsStore().append(record, answers));
    RecordBytes shown;
    encodeRecord(mistaken, shown.data());
    ResultRecord corrected = mistaken;
    corrected.StudentNo = 7;
    ResultRecord timeOnly = other;
    timeOnly.Seconds = 41;
    RecordBytes otherShown;
    encodeRecord(other, otherShown.data());

    ASSERT_EQ(test.context.resultsStore().correct(1, shown, corrected).outcome, RecordRewrite::Outcome::Written);
    ASSERT_EQ(test.context.resultsStore().correct(2, otherShown, timeOnly).outcome, RecordRewrite::Outcome::Written);
    EXPECT_EQ(readBlocks(test.files.contents(kTestAnswersFile)),
              (Blocks{{runKeyOf(corrected.numbers()), answers}, {runKeyOf(other.numbers()), answers}}));
}
} // namespace
