// The folder check, its check between two computers and the drill
// program's appends on a share that does not carry locks between computers: one folder mounted twice with bindfs by
// bindfs_share_test.sh, each mount standing for one computer. A lock taken
// through one mount holds for every process that comes through that mount,
// and for none that comes through the other.
#include "teacher_tool/school/FolderCheck.h"

#include "results/ResultsTestSupport.h"
#include "results/WorkerRecords.h"
#include "teacher_tool/FolderCheckTestSupport.h"
#include "teacher_tool/school/FolderLockCheck.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {
// The same new folder of the share, reached through each mount.
struct TwoMounts : ::testing::Test {
    QString throughA, throughB;

    void SetUp() override
    {
        const QString mountA = qEnvironmentVariable("SHARE_MOUNT_A"), mountB = qEnvironmentVariable("SHARE_MOUNT_B");
        ASSERT_FALSE(mountA.isEmpty() || mountB.isEmpty()) << "run through bindfs_share_test.sh";
        const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(QDir(mountA).mkdir(name));
        throughA = mountA + u'/' + name;
        throughB = mountB + u'/' + name;
        ASSERT_TRUE(QDir(throughB).exists());
    }
};

TEST_F(TwoMounts, TheCheckCannotConfirmAShareThatKeepsLocksOnOneMount)
{
    const FolderCheck check = checkFolder(throughA, kProbe);
    const std::string text = folderCheckText(check).toStdString();
    EXPECT_EQ(check.verdict, FolderVerdict::CannotConfirm) << text;
    EXPECT_TRUE(check.fileSystemType == u"fuse" || check.fileSystemType.startsWith(u"fuse.")) << text;
    // A probe on the teacher's own computer sees the lock: only the file
    // system's kind gives the share away.
    EXPECT_EQ(verdictOf(check, FolderAspect::Lock), FolderVerdict::Safe) << text;
    std::printf("%s\n", text.c_str());
}

// The tool's probe, reaching the probe file through `folder` instead.
LockProbe probeThrough(const QString& folder)
{
    return {QStringLiteral("/bin/sh"),
            {"-c", R"(exec "$0" --probe-lock "$1/${2##*/}")", QStringLiteral(LOCK_PROBE), folder}};
}

TEST_F(TwoMounts, AProbeThroughTheOtherMountTakesTheLockAndTheLockIsCalledUnsafe)
{
    EXPECT_EQ(verdictOf(checkFolder(throughA, probeThrough(throughA)), FolderAspect::Lock), FolderVerdict::Safe);

    const FolderCheck check = checkFolder(throughA, probeThrough(throughB));
    EXPECT_EQ(verdictOf(check, FolderAspect::Lock), FolderVerdict::Unsafe) << folderCheckText(check).toStdString();
    EXPECT_EQ(check.verdict, FolderVerdict::Unsafe);
}

// The check between two computers proves what the check on one cannot:
// the lock held through one mount is seen by a probe through the same
// mount, and not by one through the other.
TEST_F(TwoMounts, TheLockHeldThroughOneMountIsNotSeenThroughTheOther)
{
    const LockHold hold = holdLock(throughA);
    ASSERT_TRUE(hold.held) << hold.text.toStdString();
    const ProbeRun sameMount = probeInAnotherProcess(throughA), otherMount = probeInAnotherProcess(throughB);
    EXPECT_EQ(sameMount.exitCode, static_cast<int>(FolderVerdict::Safe)) << sameMount.said.toStdString();
    EXPECT_EQ(otherMount.exitCode, static_cast<int>(FolderVerdict::Unsafe)) << otherMount.said.toStdString();
    std::printf("%s", otherMount.said.toStdString().c_str());
    hold.held->release();
    // The other mount may show a removed file for as long as FUSE keeps
    // its entry cached (a second by default).
    const auto empty = [&] {
        return QDir(throughB).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    for (QDeadlineTimer cached(3000); !empty() && !cached.hasExpired();)
        QThread::msleep(50);
    EXPECT_TRUE(empty()) << QDir(throughB).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                .join(u' ')
                                .toStdString();
}

// A data root on this computer's own disk whose data folder, with the
// results file, lies on the share: both are checked, each named.
TEST_F(TwoMounts, ADataFolderOnAnotherMountThanItsDataRootIsCheckedWithIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(QFile::link(throughA, root.filePath(kProgramFolderName)));
    const FolderCheck check = checkDataRoot(root.path(), kProbe);
    const QString text = folderCheckText(check);
    EXPECT_EQ(check.verdict, FolderVerdict::CannotConfirm) << text.toStdString();
    EXPECT_EQ(check.folder, QFileInfo(throughA).canonicalFilePath());
    ASSERT_EQ(check.alsoChecked.size(), 1u);
    EXPECT_EQ(check.alsoChecked[0].folder, QFileInfo(root.path()).canonicalFilePath());
    EXPECT_EQ(check.alsoChecked[0].verdict, FolderVerdict::Safe) << text.toStdString();
    for (const QString& folder : {check.folder, check.alsoChecked[0].folder})
        EXPECT_TRUE(text.contains(QStringLiteral("「%1」:").arg(folder))) << text.toStdString();
}

std::unique_ptr<QProcess> startWriter(const QString& folder, int writer, int appends)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(APPEND_WORKER), {"append", folder, QString::number(writer), QString::number(appends)});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

struct AppendTally {
    int appended = 0;
    int lost = 0;      // appended, reported written, and not in the file
    int corrupted = 0; // records that are no writer's record, and a torn end
};

// Writers 1 and 2 append `appends` records each at the same time, writer 1
// through `firstWay` and writer 2 through `secondWay`, with the drill
// program's own append.
AppendTally appendTogether(const QString& firstWay, const QString& secondWay, int appends)
{
    const std::unique_ptr<QProcess> writers[] = {startWriter(firstWay, 1, appends), startWriter(secondWay, 2, appends)};
    for (const auto& writer : writers) {
        EXPECT_TRUE(writer->waitForFinished(300000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    QByteArray bytes;
    EXPECT_FALSE(PosixFileSystem().readFile(QDir(firstWay).filePath(kResultsFileName), bytes));

    AppendTally tally;
    tally.appended = 2 * appends;
    tally.corrupted = bytes.size() % kRecordSize == 0 ? 0 : 1;
    std::set<std::pair<int, int>> intact;
    for (const ResultRecord& record : decodedRecords(bytes)) {
        const bool known = (record.StudentNo == 1 || record.StudentNo == 2) && record.Seconds >= 0 &&
                           record.Seconds < appends && record == workerRecord(record.StudentNo, record.Seconds);
        if (known)
            intact.insert({record.StudentNo, record.Seconds});
        else
            ++tally.corrupted;
    }
    tally.lost = tally.appended - static_cast<int>(intact.size());
    return tally;
}

void report(const char* how, const AppendTally& tally)
{
    std::printf("%s: %d of %d records lost, %d corrupted\n", how, tally.lost, tally.appended, tally.corrupted);
}

TEST_F(TwoMounts, AppendsFromTwoComputersOverwriteEachOtherAndFromOneKeepEveryRecord)
{
    constexpr int kAppends = 300;
    ASSERT_TRUE(QDir(throughA).mkdir("one-computer"));

    const AppendTally oneMount = appendTogether(throughA + "/one-computer", throughA + "/one-computer", kAppends);
    report("bindfs, both writers through one mount", oneMount);
    EXPECT_EQ(oneMount.lost, 0);
    EXPECT_EQ(oneMount.corrupted, 0);

    // Whether two appends meet is a matter of timing: up to three rounds,
    // each on a fresh file, until records are lost.
    bool overwritten = false;
    for (int round = 1; round <= 3 && !overwritten; ++round) {
        const QString folder = QStringLiteral("/two-computers-%1").arg(round);
        ASSERT_TRUE(QDir(throughA).mkdir(folder.mid(1)));
        const AppendTally twoMounts = appendTogether(throughA + folder, throughB + folder, kAppends);
        report("bindfs, one writer through each mount", twoMounts);
        overwritten = twoMounts.lost + twoMounts.corrupted > 0;
    }
    EXPECT_TRUE(overwritten) << "the lock reached the other mount in every round";
}
} // namespace
