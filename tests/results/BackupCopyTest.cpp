// A backup's copy of the results and answers files: taken under the lock
// of the appends, waiting a limited time for another computer, in virtual
// time. The real lock of another process: tests/teacher_tool/BackupTest.cpp.
#include "results/ResultsTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString kTestAnswersFile = kTestDataFolder + kAnswersFileName;
const QString kResultsCopy = u"/backup/成績.dat"_s;
const QString kAnswersCopy = u"/backup/解答.dat"_s;
const QByteArray kResults = recordBytes({runRecord(QDate(2026, 12, 1), 3, 2, 41)});
const QByteArray kAnswers(2 * kAnswerRecordSize, 'a');
} // namespace

TEST(BackupCopy, WaitsUpToItsLimitThenCopiesBothFilesOrNone)
{
    using Step = BackupCopy::Step;
    using Kind = FileError::Kind;
    const struct {
        const char* what;
        int heldTries;       // lock attempts that find another computer holding it
        bool answersKept;    // the school has an answers file
        QString copyInPlace; // a file already where a copy goes
        Step failedAt;
        Kind why;
        bool resultsCopied, answersCopied;
        qint64 waitedMs;
    } cases[] = {
        {"free", 0, true, {}, Step::None, Kind::None, true, true, 0},
        {"held for three seconds", 3, true, {}, Step::None, Kind::None, true, true, 3000},
        {"held past the limit", 100, true, {}, Step::Locking, Kind::HeldByOther, false, false, 5000},
        {"a school from before answers were kept", 0, false, {}, Step::None, Kind::None, true, false, 0},
        {"a results copy already there", 0, true, kResultsCopy, Step::CopyingResults, Kind::Other, false, false, 0},
        {"an answers copy already there", 0, true, kAnswersCopy, Step::CopyingAnswers, Kind::Other, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsTest test;
        test.files.put(kTestResultsFile, kResults);
        if (c.answersKept)
            test.files.put(kTestAnswersFile, kAnswers);
        if (!c.copyInPlace.isEmpty())
            test.files.put(c.copyInPlace, "earlier");
        test.files.lockHeldByOtherTries = c.heldTries;

        const BackupCopy copy = test.context.resultsStore().copyForBackup(kResultsCopy, kAnswersCopy, 5);
        EXPECT_EQ(copy.failedAt, c.failedAt);
        EXPECT_EQ(copy.error.kind, c.why);
        EXPECT_EQ(copy.resultsCopied, c.resultsCopied);
        EXPECT_EQ(copy.answersCopied, c.answersCopied);
        EXPECT_EQ(test.clock.elapsedMilliseconds(), c.waitedMs);
        // What stands where the copies go: the copy, what was there before, or nothing.
        const auto expectedAt = [&](const QString& path, bool copied, const QByteArray& original) {
            return copied ? original : path == c.copyInPlace ? QByteArray("earlier") : QByteArray();
        };
        EXPECT_EQ(test.files.contents(kResultsCopy), expectedAt(kResultsCopy, c.resultsCopied, kResults));
        EXPECT_EQ(test.files.contents(kAnswersCopy), expectedAt(kAnswersCopy, c.answersCopied, kAnswers));
        EXPECT_EQ(test.program.busyPointers, 0);
    }
}

// A school without runs yet has nothing to copy, and is left without a
// results file: the backup makes none.
TEST(BackupCopy, ASchoolWithoutRunsHasNothingToCopy)
{
    ResultsTest test;
    test.files.put(kTestAnswersFile, kAnswers);
    const BackupCopy copy = test.context.resultsStore().copyForBackup(kResultsCopy, kAnswersCopy, 5);
    EXPECT_FALSE(copy.failed());
    EXPECT_FALSE(copy.resultsCopied || copy.answersCopied);
    EXPECT_FALSE(test.files.exists(kTestResultsFile));
    EXPECT_FALSE(test.files.exists(kAnswersCopy));
    EXPECT_EQ(test.files.lockAttempts, 0);
}
