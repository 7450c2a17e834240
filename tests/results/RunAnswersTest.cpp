// The answers file: its blocks read back whole, torn ones skipped, and the
// results file written whatever becomes of the answers.
#include "foundation/ResultsRoutines.h"

#include "results/ResultsTestSupport.h"
#include "results/RunAnswers.h"
#include "support/AnswerPrinter.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {
const QString kTestAnswersFile = kTestDataFolder + kAnswersFileName;

// Builds one answer of the form a + b. Its given value is the sum when right and one more when
// wrong, so answer(8, 7, false, 6100) holds 16.
JudgedAnswer answer(int a, int b, bool right, std::uint32_t ms)
{
    return {a, b, '+', right, false, false, static_cast<double>(a + b + (right ? 0 : 1)), ms};
}

// A run of `student` at `second` of a fixed day, as a fraction of the day: run(1, 100) has
// EntryTime 100 / 86400. Its level is 3 and its time 40, so runs differ only by student and
// second.
LoadedResult run(int student, int second)
{
    return {entryDateOf(QDate(2026, 12, 1)), second / 86400.0, static_cast<std::int16_t>(student), 3, 40};
}

using Blocks = std::vector<std::pair<RunKey, std::vector<JudgedAnswer>>>;

// Feeds `bytes` to an AnswerBlockReader in slices of `sliceBytes` and collects each block it hands
// back with its run's key. The default of 1 << 20 reads these small inputs in one call. finish()
// comes once, after the last slice.
Blocks readBlocks(const QByteArray& bytes, qint64 sliceBytes = 1 << 20)
{
    Blocks blocks;
    AnswerBlockReader reader([&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
        blocks.emplace_back(runKeyOf(run), std::vector<JudgedAnswer>(answers.begin(), answers.end()));
    });
    // The last slice is cut to what is left, so a size that is not a multiple of `sliceBytes` is
    // still read to its last byte.
    for (qint64 offset = 0; offset < bytes.size(); offset += sliceBytes)
        reader.read(bytes.constData() + offset, std::min(sliceBytes, bytes.size() - offset));
    reader.finish();
    return blocks;
}

// A block holds one record per answer, so `a` is two records and `b` three; each case lists the
// blocks that must come back.
TEST(AnswerBlocks, OnlyWholeBlocksAreRead)
{
    const std::vector<JudgedAnswer> first{answer(8, 7, false, 6100), answer(3, 9, true, 2500)};
    const std::vector<JudgedAnswer> second{answer(6, 6, true, 1200), answer(9, 9, true, 900), answer(5, 7, false, 0)};
    const QByteArray a = encodeAnswerBlock(run(1, 100), first);
    const QByteArray b = encodeAnswerBlock(run(2, 200), second);
    const Blocks both{{runKeyOf(run(1, 100)), first}, {runKeyOf(run(2, 200)), second}};
    const Blocks onlySecond{both[1]};
    const Blocks onlyFirst{both[0]};
    // The first answer is written with '+'. Offset 26 is taken here as that sign, so '*' leaves
    // the record with no sign.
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
    // Each case is read twice, whole and one record at a time, so a block that crosses from one
    // call into the next must give the same blocks as one read in a single call.
    for (const auto& c : cases) {
        EXPECT_EQ(readBlocks(c.bytes), c.blocks) << c.what;
        EXPECT_EQ(readBlocks(c.bytes, kAnswerRecordSize), c.blocks) << c.what << ", read a record at a time";
    }
}

// Date, second, student and level each make a different key, while the time taken does not. A
// record that lacks any of the first three has key 0.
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
    // An EntryTime of 2 lies beyond the fraction of one day that the entry time holds.
    noTime.EntryTime = 2;
    for (const LoadedResult& none : {noStudent, noDate, noTime})
        EXPECT_EQ(runKeyOf(none), 0u);
}

// The answers file starts with a whole block and then one record and 9 bytes of a second copy.
// Exactly two blocks after the append, the earlier one and the new one, show that the torn tail
// neither joined the new block nor broke it.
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

// With the answers file failing, append names the answers step and passes on the file system's
// text, yet the results record is still written.
TEST(AnswersFile, AFailingOneKeepsNoResultFromItsFile)
{
    ResultsTest test;
    test.files.failures[kTestAnswersFile] = FileError{FileError::Kind::Other, QStringLiteral("disk full")};
    const ResultRecord record = runRecord(test.today(), 5, 3, 40);
    const ResultsFailure failure = test.context.resultsStore().append(record, std::vector{answer(2, 3, true, 900)});
    EXPECT_EQ(failure.step, ResultsFailure::Step::WritingAnswers);
    EXPECT_EQ(failure.error.text, QStringLiteral("disk full"));
    EXPECT_EQ(decodedRecords(test.files.contents(kTestResultsFile)), std::vector<ResultRecord>{record});
}
} // namespace

namespace {
// Both runs are appended with the same answers. correct() takes the record's 1-based place and its
// bytes as shown.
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

    // Moving the run to student 7 changes its key, so its block is rewritten under the new key in
    // place, ahead of the other run's block.
    ASSERT_EQ(test.context.resultsStore().correct(1, shown, corrected).outcome, RecordRewrite::Outcome::Written);
    EXPECT_EQ(test.files.replacements, 1); // the answers file, rewritten whole
    ASSERT_EQ(test.context.resultsStore().correct(2, otherShown, timeOnly).outcome, RecordRewrite::Outcome::Written);
    EXPECT_EQ(test.files.replacements, 1) << "a corrected time is the same run: nothing to move";
    EXPECT_EQ(readBlocks(test.files.contents(kTestAnswersFile)),
              (Blocks{{runKeyOf(corrected.numbers()), answers}, {runKeyOf(other.numbers()), answers}}));
}

// The run has no block in the answers file, so correcting its student rewrites only the results
// record.
TEST(AnswersFile, ARunWithoutAnswersIsCorrectedWithoutRewritingOrMakingTheAnswersFile)
{
    for (const bool answersFileExists : {false, true}) {
        SCOPED_TRACE(answersFileExists ? "the answers file holds other runs only" : "no answers file");
        ResultsTest test;
        const ResultRecord run = runRecord(test.today(), 5, 3, 40), other = runRecord(test.today(), 6, 3, 42);
        const QByteArray otherAnswers = encodeAnswerBlock(other.numbers(), std::vector{answer(8, 7, true, 3000)});
        if (answersFileExists)
            test.files.put(kTestAnswersFile, otherAnswers);
        test.files.put(kTestResultsFile, recordBytes({run}));
        RecordBytes shown;
        encodeRecord(run, shown.data());
        ResultRecord corrected = run;
        corrected.StudentNo = 7;

        ASSERT_EQ(test.context.resultsStore().correct(1, shown, corrected).outcome, RecordRewrite::Outcome::Written);
        EXPECT_EQ(decodedRecords(test.files.contents(kTestResultsFile)), std::vector{corrected});
        // No replacement: the answers file is neither rewritten nor, when it was missing, made.
        EXPECT_EQ(test.files.replacements, 0);
        EXPECT_EQ(test.files.exists(kTestAnswersFile), answersFileExists);
        // A file that does not exist reads here as empty contents.
        EXPECT_EQ(test.files.contents(kTestAnswersFile), answersFileExists ? otherAnswers : QByteArray());
    }
}

// A run of student 5 between two others, each with its answers, corrected
// to student 7.
struct CorrectionToAnotherChild {
    // `test` is declared first because the runs below take test.today() and members are built in
    // declaration order.
    ResultsTest test;
    const ResultRecord before = runRecord(test.today(), 4, 3, 30), mistaken = runRecord(test.today(), 5, 3, 40),
                       after = runRecord(test.today(), 6, 3, 50);
    const std::vector<JudgedAnswer> answers{answer(8, 7, true, 3000), answer(9, 6, false, 7000), answer(4, 9, true, 900)};
    ResultRecord corrected = mistaken;

    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a constructor.
    CorrectionToAnotherChild()
    {
        corrected.StudentNo = 7;
        for (const ResultRecord& record : {before, mistaken, after})
            EXPECT_FALSE(test.context.resultsStore().append(record, answers));
    }
    // Corrects the second record, the mistaken run, from its encoded bytes to student 7.
    RecordRewrite correct()
    {
        RecordBytes shown;
        encodeRecord(mistaken, shown.data());
        return test.context.resultsStore().correct(2, shown, corrected);
    }
    // The answers file with the run's answers under `run`.
    QByteArray answersUnder(const ResultRecord& run) const
    {
        return encodeAnswerBlock(before.numbers(), answers) + encodeAnswerBlock(run.numbers(), answers) +
               encodeAnswerBlock(after.numbers(), answers);
    }
    std::vector<ResultRecord> records() const { return decodedRecords(test.files.contents(kTestResultsFile)); }
};

// Whatever fails, the run keeps its answers whole, under the identity of
// its record; where it cannot, the outcome says so.
TEST(AnswersFile, ACorrectionThatFailsLeavesTheRecordAndItsAnswersTogether)
{
    const FileError ioError{FileError::Kind::Other, QStringLiteral("Input/output error"), 5};
    enum class Failing { AnswersReplace, RecordWrite, RecordWriteAndMoveBack };
    const struct {
        const char* what;
        Failing failing;
        RecordRewrite::File failedFile;
        bool answersLeftMoved;
    } cases[] = {
        {"the answers file cannot be rewritten: nothing is", Failing::AnswersReplace, RecordRewrite::File::Answers, false},
        {"the record cannot be written: the answers are moved back", Failing::RecordWrite, RecordRewrite::File::Results,
         false},
        {"nor can the answers be moved back: the outcome says so", Failing::RecordWriteAndMoveBack,
         RecordRewrite::File::Results, true},
    };
    // Each case builds a fresh fixture, so no failure or hook carries from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CorrectionToAnotherChild correction;
        FakeFileSystem& files = correction.test.files;
        // The first case fails the answers file's replacement. The others let it through and fail
        // the write of the results record.
        if (c.failing == Failing::AnswersReplace)
            files.replaceFailures.insert(kTestAnswersFile, ioError);
        else
            files.writeFailures.insert(kTestResultsFile, ioError);
        // The hook adds the failure only once a replacement has happened. The move of the answers
        // therefore goes through, and the later move back fails.
        if (c.failing == Failing::RecordWriteAndMoveBack)
            files.replaced = [&](const QString& path) { files.replaceFailures.insert(path, ioError); };

        const RecordRewrite outcome = correction.correct();
        EXPECT_EQ(outcome.outcome, RecordRewrite::Outcome::Failed);
        EXPECT_EQ(outcome.failedFile, c.failedFile);
        EXPECT_EQ(outcome.error.text, ioError.text);
        EXPECT_EQ(static_cast<bool>(outcome.answersLeftMoved), c.answersLeftMoved);
        // In every case the results file still holds the mistaken record.
        EXPECT_EQ(correction.records(), (std::vector{correction.before, correction.mistaken, correction.after}));
        // The answers stay under the mistaken run unless the move back failed, and then they stay
        // under the corrected one, as answersLeftMoved reports.
        EXPECT_EQ(files.contents(kTestAnswersFile),
                  correction.answersUnder(c.answersLeftMoved ? correction.corrected : correction.mistaken));

        // The teacher tries again once the files can be written.
        files.replaceFailures.clear();
        files.writeFailures.clear();
        files.replaced = {};
        ASSERT_EQ(correction.correct().outcome, RecordRewrite::Outcome::Written);
        // Even after a correction left the answers moved, the retry ends with one block under the
        // corrected run, not two.
        EXPECT_EQ(correction.records(), (std::vector{correction.before, correction.corrected, correction.after}));
        EXPECT_EQ(files.contents(kTestAnswersFile), correction.answersUnder(correction.corrected));
    }
}
} // namespace

namespace {
// Another computer of the school, writing as another user of its group,
// must be able to append to the answers file that the first run made.
TEST(AnswersFileOnDisk, IsMadeWithTheResultsFilesModeAndGroup)
{
    // Giving a file to a group needs root, so without it only the mode is checked.
    constexpr gid_t kSchoolGroup = 4242;
    const bool mayGiveGroups = ::geteuid() == 0;
    DiskResultsTest test;
    ResultsStore store = test.onDisk.resultsStore();
    const QByteArray results = store.filePath().toUtf8(), answers = store.answersFilePath().toUtf8();
    // An empty results file is made first, with mode 0664 and, as root, the school's group, for
    // the answers file to copy.
    ASSERT_FALSE(test.disk.replaceFile(store.filePath(), {}));
    ASSERT_EQ(::chmod(results.constData(), 0664), 0);
    if (mayGiveGroups) {
        ASSERT_EQ(::chown(results.constData(), static_cast<uid_t>(-1), kSchoolGroup), 0);
    }
    // A umask of 022 would take group write from a newly made file. An answers file at 0664 must
    // therefore take its mode from the results file, not the umask. The umask is restored straight
    // after.
    const mode_t umaskBefore = ::umask(022);
    const ResultsFailure failure = store.append(runRecord(test.today(), 5, 3, 40), std::vector{answer(2, 3, true, 900)});
    ::umask(umaskBefore);
    ASSERT_FALSE(failure);

    struct stat info {};
    ASSERT_EQ(::stat(answers.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    if (mayGiveGroups) {
        EXPECT_EQ(info.st_gid, kSchoolGroup);
    }
    // One answer is one record, so the new file holds exactly the appended block.
    EXPECT_EQ(info.st_size, kAnswerRecordSize);
}

// A full disk: the answers file cannot be rewritten, so the correction
// changes nothing and says which file failed.
TEST(AnswersFileOnDisk, ACorrectionThatCannotRewriteTheAnswersFileChangesNothing)
{
    // SmallFileSystem gives a file system of limited size at full.path(), so a rewrite can run out
    // of space.
    SmallFileSystem full;
    REQUIRE_SMALL_FILE_SYSTEM(full);
    DiskResultsTest test;
    test.state.ProgramDataFolder = full.path() + u'/';
    const ResultsStore store = test.onDisk.resultsStore();
    // Every run has 20 answers, so each block is 20 records.
    const std::vector<JudgedAnswer> answers(20, answer(8, 7, true, 3000));
    std::vector<ResultRecord> runs;
    for (int run = 0; run < 80; ++run) // 64 000 bytes of answers, more than the disk has left
        runs.push_back(runRecord(test.today(), 1 + run, 3, 40));
    for (const ResultRecord& run : runs)
        ASSERT_FALSE(store.append(run, answers));
    QByteArray resultsBefore, answersBefore;
    ASSERT_FALSE(test.disk.readFile(store.filePath(), resultsBefore));
    ASSERT_FALSE(test.disk.readFile(store.answersFilePath(), answersBefore));
    // The disk is filled only after all appends, so the runs and their answers are already written
    // before space runs out.
    full.fill(4096);

    RecordBytes shown;
    // runs[40] is record 41, since correct() counts from 1.
    encodeRecord(runs[40], shown.data());
    ResultRecord corrected = runs[40];
    // Another student changes the run's key, so the answers file would have to be rewritten whole,
    // and there is no room for that.
    corrected.StudentNo = 200;
    const RecordRewrite outcome = store.correct(41, shown, corrected);
    EXPECT_EQ(outcome.outcome, RecordRewrite::Outcome::Failed);
    EXPECT_EQ(outcome.failedFile, RecordRewrite::File::Answers);
    EXPECT_EQ(outcome.error.code, ENOSPC);
    QByteArray results, answersAfter;
    ASSERT_FALSE(test.disk.readFile(store.filePath(), results));
    ASSERT_FALSE(test.disk.readFile(store.answersFilePath(), answersAfter));
    EXPECT_EQ(results, resultsBefore);
    EXPECT_EQ(answersAfter, answersBefore);
    // Hidden entries are listed too, so a dot-named temporary file would show up. The list is
    // sorted before it is compared.
    QStringList left = QDir(full.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("filler"), kResultsFileName, kAnswersFileName}))
        << "no temporary file is left behind";
}
} // namespace
