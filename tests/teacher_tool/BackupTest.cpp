/*
 * Tests backUpSchool against a school tree written on the real disk, with its results and answers
 * files filled with fixed bytes. Each backup goes into a dated folder under a destination folder.
 * A fake clock and a fake program control stand behind every wait, so lock waits take virtual
 * time. One test compares the copied files with the originals and checks that a repeated moment is
 * refused. The other runs a separate process that holds the results file's lock while a backup
 * waits for it.
 */
#include "teacher_tool/school/Backup.h"

#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "support/FileBytes.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"pw"_s, 4}), QString());
        QFile results(resultsPath);
        ASSERT_TRUE(results.open(QIODevice::WriteOnly));
        results.write(QByteArray(44 * 3, 'r'));
        QFile answers(answersPath);
        ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
        answers.write(QByteArray(40 * 5, 'a'));
        // Each wait the code under test asks for advances the fake clock instead of sleeping, so
        // waits cost no real time.
        program.onWait = [this](int milliseconds) { clock.advance(milliseconds); };
    }

    // Another computer appending: a process of its own holds the results
    // file's lock until it is ended.
    std::unique_ptr<QProcess> holdResults()
    {
        auto holder = std::make_unique<QProcess>();
        // The worker prints "locked" once it holds the lock. Reading that line before returning
        // means the lock is already held when a backup starts.
        holder->start(QStringLiteral(APPEND_WORKER), {u"hold"_s, QDir(root).filePath(kProgramFolderName), u"60000"_s});
        EXPECT_TRUE(holder->waitForReadyRead(10000));
        EXPECT_EQ(holder->readLine().trimmed(), "locked");
        return holder;
    }

    BackupResult backUp(const QDateTime& moment, int lockWaitSeconds = 30)
    {
        // The default of 30 seconds is the limit the failing case in
        // ResultsAreCopiedOnlyBetweenAppends expects to see named in the error as "30 秒".
        return backUpSchool(files, {hold, clock, program}, root, destination, moment, lockWaitSeconds);
    }

    PosixFileSystem files;
    FakeClock clock;
    ProgramHold hold;
    FakeProgramControl program;
    QTemporaryDir folder;
    QString root = folder.filePath(u"データ"_s);
    QString resultsPath = QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName);
    QString answersPath = QDir(root).filePath(kProgramFolderName + u'/' + kAnswersFileName);
    QString destination = folder.filePath(u"USBメモリ"_s);
    QDateTime now{QDate(2026, 12, 11), QTime(18, 30, 5)};
};
} // namespace

TEST_F(Backup, DatedFolderHoldsWhatTheSchoolCannotMakeAgain)
{
    const BackupResult backup = backUp(now);
    ASSERT_EQ(backup.error, QString());
    // The folder name is built from the moment: 2026-12-11 18:30:05 gives the suffix
    // 20261211-183005.
    EXPECT_EQ(backup.folder, QDir(destination).filePath(u"ミナモドリル-バックアップ-20261211-183005"_s));
    for (const QString& file : {u"共通データ.txt"_s, u"新名簿.txt"_s, u"ミナモドリル/タイム回数データ.txt"_s,
                               u"ミナモドリル/成績累積データ.dat"_s, u"ミナモドリル/解答累積データ.dat"_s,
                               u"音フォルダ/新音ファイル.txt"_s, u"音フォルダ/合格.wav"_s}) {
        EXPECT_TRUE(backup.files.contains(file)) << file.toStdString();
        EXPECT_EQ(fileBytes(QDir(backup.folder).filePath(file)), fileBytes(QDir(root).filePath(file))) << file.toStdString();
    }
    // The same moment again overwrites nothing.
    EXPECT_FALSE(backUp(now).error.isEmpty());

    // A school from before answers were kept has none to copy.
    ASSERT_TRUE(QFile::remove(answersPath));
    // One second later gives a new folder name (…-183006), so this backup does not collide with
    // the first one.
    const BackupResult withoutAnswers = backUp(now.addSecs(1));
    ASSERT_EQ(withoutAnswers.error, QString());
    EXPECT_TRUE(withoutAnswers.files.contains(u"ミナモドリル/成績累積データ.dat"_s));
    EXPECT_FALSE(withoutAnswers.files.contains(u"ミナモドリル/解答累積データ.dat"_s));
}

// The copies of the results and answers files wait for an append on
// another computer to end, and give up, saying why, when it does not end:
// neither is copied outside the lock. The waits take virtual time, the
// tool held still meanwhile.
TEST_F(Backup, ResultsAreCopiedOnlyBetweenAppends)
{
    bool heldStill = true;
    const auto waitVirtually = [&](int milliseconds) {
        // heldStill stays true only if every wait ran while the hold was held and exactly one busy
        // pointer was shown.
        heldStill = heldStill && hold.holding() && program.busyPointers == 1;
        clock.advance(milliseconds);
    };
    {
        const auto holder = holdResults();
        program.onWait = [&](int milliseconds) {
            waitVirtually(milliseconds);
            // Ending the holder after 2000 virtual ms lets the 10-second backup succeed only after
            // it has really waited, hence the check for at least 1000 ms.
            if (clock.elapsedMilliseconds() >= 2000 && holder->state() != QProcess::NotRunning) {
                holder->kill(); // the other computer's append ends
                holder->waitForFinished();
            }
        };
        const BackupResult backup = backUp(now, 10);
        ASSERT_EQ(backup.error, QString());
        EXPECT_GE(clock.elapsedMilliseconds(), 1000);
        EXPECT_TRUE(backup.files.contains(kProgramFolderName + u'/' + kAnswersFileName));
    }
    program.onWait = waitVirtually;
    const auto holder = holdResults();
    // Virtual time from the first backup carries over, so only the difference counts.
    const qint64 waitedBefore = clock.elapsedMilliseconds();
    const BackupResult backup = backUp(now.addSecs(1));
    EXPECT_TRUE(backup.error.contains(u"他のコンピュータ"_s)) << backup.error.toStdString();
    EXPECT_TRUE(backup.error.contains(u"30 秒"_s)) << backup.error.toStdString();
    // The lock is never released here, so the whole 30-second limit must pass before the backup
    // gives up.
    EXPECT_GE(clock.elapsedMilliseconds() - waitedBefore, 30000);
    for (const QString& file : {kResultsFileName, kAnswersFileName})
        EXPECT_FALSE(QFileInfo::exists(QDir(backup.folder).filePath(kProgramFolderName + u'/' + file)))
            << file.toStdString();
    EXPECT_TRUE(heldStill);
    // After giving up, the hold is let go and the busy pointer is taken down.
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(program.busyPointers, 0);
    holder->kill();
    holder->waitForFinished();
}
