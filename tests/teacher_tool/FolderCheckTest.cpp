/*
 * Tests the folder check that decides whether a folder can hold the drill data. It covers reading
 * mount-table text into the entry that holds a path, the verdict and wording each kind of file
 * system gets, which folders under a data root get checked, and the free-space and read-only rule.
 * It also runs a real lock probe as a second process. The mount tests feed literal text in the
 * /proc/self/mountinfo layout, so no real mount is needed. The on-disk tests use temporary folders
 * and check that the probe leaves nothing behind and that nothing it could not try is reported
 * Safe.
 */
#include "teacher_tool/school/FolderCheck.h"

#include "platform/PosixFileSystem.h"
#include "teacher_tool/FolderCheckTestSupport.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Fields run: mount id, parent id, major:minor, root, mount point, mount options, optional fields,
// "-", type, source and super options. Every table starts with this root entry so that a path
// under no other mount still finds "/".
const QString kRootLine = QStringLiteral("28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n");
// Several NFS rows share these options and append only the lock option under test, so that option
// is the only difference between them.
const QString kNfs3Options = QStringLiteral("rw,vers=3,rsize=1048576,wsize=1048576,namlen=255,hard,proto=tcp,timeo=600,"
                                            "retrans=2,sec=sys,mountaddr=192.168.1.10,mountvers=3,mountproto=udp");

// Makes a two-line table of the root plus a mount at /srv/school taken from the argument; for
// example "tmpfs tmpfs rw,size=1024k" puts a tmpfs there.
QString schoolMount(const QString& typeSourceAndOptions)
{
    return kRootLine + QStringLiteral("52 28 0:53 / /srv/school rw,relatime shared:40 - ") + typeSourceAndOptions + u'\n';
}

struct MountCase {
    const char* reason;
    QString mountInfo;
    QString path;
    QString expectedType;
    FolderVerdict expectedVerdict;
    QString expectedWords; // what the teacher's sentence must name
    bool inferred = false; // locks called shared from the mount alone: the text must say so and how to try
};

// The type alone does not decide the verdict. A row of type "nfs" with vers=4.2 must be named as
// version 4. nolock and local_lock=all or posix give Unsafe, while local_lock=flock stays Safe
// because record locks are still shared. FUSE and 9p mounts show nothing about locking, so they
// get CannotConfirm.
const MountCase kMountCases[] = {
    {"a local disk", kRootLine, "/srv/school", "ext4", FolderVerdict::Safe, "ext4"},
    {"memory", schoolMount("tmpfs tmpfs rw,size=1024k"), "/srv/school/data", "tmpfs", FolderVerdict::Safe, "tmpfs"},
    {"a container's layered disk", schoolMount("overlay overlay rw,lowerdir=/l,upperdir=/u,workdir=/w"), "/srv/school",
     "overlay", FolderVerdict::Safe, "overlay"},
    {"a Windows share locks through the server by default",
     schoolMount("cifs //server/minamo rw,vers=3.1.1,cache=strict,username=teacher,uid=0,forceuid,addr=192.168.1.10,"
                 "soft,nounix,serverino,mapposix,actimeo=1"),
     "/srv/school", "cifs", FolderVerdict::Safe, "SMB", true},
    {"a Windows share with nobrl keeps locks on one computer",
     schoolMount("cifs //server/minamo rw,vers=3.1.1,cache=strict,nobrl,addr=192.168.1.10,actimeo=1"), "/srv/school",
     "cifs", FolderVerdict::Unsafe, "「nobrl」なしで"},
    {"NFS 4 locks in its own protocol",
     schoolMount("nfs4 server:/export/minamo rw,vers=4.2,rsize=1048576,hard,proto=tcp,sec=sys,local_lock=none,"
                 "addr=192.168.1.10"),
     "/srv/school", "nfs4", FolderVerdict::Safe, "バージョン4", true},
    {"NFS 4 told by its version option",
     schoolMount("nfs server:/export/minamo rw,vers=4.2,hard,proto=tcp,local_lock=none,addr=192.168.1.10"),
     "/srv/school", "nfs", FolderVerdict::Safe, "バージョン4", true},
    {"NFS 3 with the server's lock service", schoolMount("nfs server:/export/minamo " + kNfs3Options + ",local_lock=none"),
     "/srv/school", "nfs", FolderVerdict::Safe, "バージョン3", true},
    {"NFS 3 with nolock (the kernel then shows local_lock=all too)",
     schoolMount("nfs server:/export/minamo " + kNfs3Options + ",nolock,local_lock=all"), "/srv/school", "nfs",
     FolderVerdict::Unsafe, "「nolock」なしで"},
    {"NFS with every lock kept local", schoolMount("nfs server:/export/minamo " + kNfs3Options + ",local_lock=all"),
     "/srv/school", "nfs", FolderVerdict::Unsafe, "「local_lock=all」なしで"},
    {"NFS with record locks kept local", schoolMount("nfs4 server:/export/minamo rw,vers=4.1,local_lock=posix"),
     "/srv/school", "nfs4", FolderVerdict::Unsafe, "「local_lock=posix」なしで"},
    {"NFS with only flock() kept local still shares record locks",
     schoolMount("nfs server:/export/minamo " + kNfs3Options + ",local_lock=flock"), "/srv/school", "nfs",
     FolderVerdict::Safe, "バージョン3", true},
    {"sshfs", schoolMount("fuse.sshfs teacher@server:/minamo rw,user_id=0,group_id=0"), "/srv/school", "fuse.sshfs",
     FolderVerdict::CannotConfirm, "FUSE"},
    {"bindfs with its subtype", schoolMount("fuse.bindfs /srv/real rw,user_id=0,group_id=0,allow_other"), "/srv/school",
     "fuse.bindfs", FolderVerdict::CannotConfirm, "fuse.bindfs"},
    {"bindfs as it shows without a subtype", schoolMount("fuse /srv/real rw,user_id=0,group_id=0,allow_other"),
     "/srv/school", "fuse", FolderVerdict::CannotConfirm, "FUSE"},
    {"a virtual machine's shared folder", schoolMount("9p hostshare rw,trans=virtio"), "/srv/school", "9p",
     FolderVerdict::CannotConfirm, "9p"},
    {"Ceph keeps locks on its servers", schoolMount("ceph 192.168.1.10:6789:/ rw,name=school"), "/srv/school", "ceph",
     FolderVerdict::Safe, "Ceph", true},
};

TEST(FolderCheckMounts, EachKindOfMountGetsItsVerdictNamesWhatToChangeAndSaysWhatIsOnlyInferred)
{
    for (const MountCase& row : kMountCases) {
        SCOPED_TRACE(row.reason);
        // ASSERT_TRUE returns from the whole test, so a row with no entry also skips every later
        // row.
        const std::optional<MountEntry> mount = mountOf(row.mountInfo, row.path);
        ASSERT_TRUE(mount);
        EXPECT_EQ(mount->fileSystemType, row.expectedType);
        const FolderFinding finding = judgeMount(*mount);
        EXPECT_EQ(finding.aspect, FolderAspect::FileSystem);
        EXPECT_EQ(finding.verdict, row.expectedVerdict);
        EXPECT_TRUE(finding.text.contains(row.expectedWords)) << finding.text.toStdString();
        // The flag is checked both ways: an inferred verdict must carry this wording and name both
        // --hold and --probe, and a verdict read from the mount alone must carry neither.
        EXPECT_EQ(finding.text.contains("試してはいません"), row.inferred) << finding.text.toStdString();
        EXPECT_EQ(finding.text.contains("--hold") && finding.text.contains("--probe"), row.inferred);
    }
}

TEST(FolderCheckMounts, TheLongestMountPointThatHoldsThePathDecides)
{
    // Two mounts are stacked on /srv/school over the NFS mount on /srv. One mount point and its
    // source hold a space escaped as \040. The last line is malformed and must be skipped rather
    // than spoil the parse.
    const QString mountInfo =
        kRootLine + QStringLiteral("40 28 0:40 / /srv rw - nfs server:/srv rw,vers=3,nolock,local_lock=all\n"
                                   "41 40 0:41 / /srv/school rw - fuse.sshfs teacher@old:/minamo rw\n"
                                   "42 40 0:42 / /srv/school rw shared:2 master:1 - cifs //server/minamo rw\n"
                                   "43 28 0:43 / /srv/minamo\\040school rw - cifs //server/minamo\\040share rw,nobrl\n"
                                   "not a mount line\n");
    // In the school2 case the text begins with "/srv/school" but not at a path boundary, so the
    // match falls back to /srv and its nfs type.
    const struct {
        const char* reason;
        QString path;
        QString expectedMountPoint;
        QString expectedType;
    } cases[] = {
        {"a folder under a mount", "/srv/school/data", "/srv/school", "cifs"},
        {"the mount point itself; the later of two mounts on it hides the earlier", "/srv/school", "/srv/school", "cifs"},
        {"a name that only begins like a mount point", "/srv/school2/data", "/srv", "nfs"},
        {"a mount point with a space", "/srv/minamo school/data", "/srv/minamo school", "cifs"},
        {"nothing but the root holds it", "/home/teacher", "/", "ext4"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        const std::optional<MountEntry> mount = mountOf(mountInfo, row.path);
        ASSERT_TRUE(mount);
        EXPECT_EQ(mount->mountPoint, row.expectedMountPoint);
        EXPECT_EQ(mount->fileSystemType, row.expectedType);
    }
    // The \040 escape is decoded in the source as well as in the mount point, and the super
    // options are kept, so nobrl can be found.
    const std::optional<MountEntry> spaced = mountOf(mountInfo, "/srv/minamo school");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->source, "//server/minamo share");
    EXPECT_TRUE(spaced->options.contains("nobrl"));

    // A table with no root entry and no mount above the path yields no entry at all rather than a
    // guessed one.
    EXPECT_FALSE(mountOf("41 40 0:41 / /srv/school rw - tmpfs tmpfs rw\n", "/home/teacher"));
}

// The results file lives in the data folder, so that is the folder whose
// lock counts; the data root, with the settings, only when it is elsewhere.
TEST(FolderCheckDataRoot, TheDataFolderIsCheckedAndTheDataRootTooWhenOnAnotherMount)
{
    QTemporaryDir folder;
    // "made" gets the program folder and "empty" does not, so each case can tell a data folder
    // that exists from one not made yet.
    const QString made = folder.filePath("made"), empty = folder.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(made + u'/' + kProgramFolderName) && QDir().mkpath(empty));
    // canonicalFilePath resolves links in the temporary path, so the expected strings compare
    // equal to the resolved paths the check returns.
    const QString temporary = QFileInfo(folder.path()).canonicalFilePath();
    const QString madeData = temporary + "/made/" + kProgramFolderName;
    // Only this table puts the data folder on a mount of its own. The next one mounts the data
    // root, which keeps both folders on one mount.
    const QString dataFolderMounted =
        kRootLine + "52 28 0:53 / " + madeData + " rw - nfs server:/minamo rw,vers=3\n";
    const QString rootMounted = kRootLine + "52 28 0:53 / " + temporary + "/made rw - nfs server:/minamo rw,vers=3\n";
    const struct {
        const char* reason;
        QString dataRoot;
        QString mountInfo;
        QStringList expectedFolders;
    } cases[] = {
        {"a school on one disk", made, kRootLine, {madeData}},
        {"a school on one share", made, rootMounted, {madeData}},
        {"a data folder on a mount of its own", made, dataFolderMounted, {madeData, temporary + "/made"}},
        {"a data folder not made yet", empty, dataFolderMounted, {temporary + "/empty"}},
        {"a data root not made yet", folder.filePath("new/school"), kRootLine, {temporary}},
        {"a mount table that names neither", made, "", {madeData, temporary + "/made"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(dataRootFolders(row.dataRoot, row.mountInfo), row.expectedFolders);
    }
    // A real check on the made school names the data folder, not the data root, as the folder it
    // judged.
    const FolderCheck check = checkDataRoot(made, kProbe);
    EXPECT_EQ(check.folder, madeData);
    EXPECT_EQ(check.verdict, FolderVerdict::Safe) << folderCheckText(check).toStdString();
}

TEST(FolderCheckRoom, RefusesTooLittleSpaceAndAReadOnlyFolderSayingHowMuchThereIs)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    const struct {
        qint64 available;
        bool readOnly;
        FolderVerdict expectedVerdict;
        QString expectedWords;
    } cases[] = {
        {kMinimumFreeBytes - 1, false, FolderVerdict::Unsafe, "49 MB しかありません"},
        {kMinimumFreeBytes, false, FolderVerdict::Safe, "50 MB"},
        {3584 * kMegabyte, false, FolderVerdict::Safe, "3.5 GB"},
        {3584 * kMegabyte, true, FolderVerdict::Unsafe, "読み取り専用"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expectedWords.toStdString());
        const FolderFinding finding = judgeRoom(row.available, row.readOnly);
        EXPECT_EQ(finding.aspect, FolderAspect::Room);
        EXPECT_EQ(finding.verdict, row.expectedVerdict);
        EXPECT_TRUE(finding.text.contains(row.expectedWords)) << finding.text.toStdString();
    }
}

TEST(FolderCheckOnDisk, ALocalFolderIsSafeWhenTheSecondProcessFindsTheLockHeld)
{
    QTemporaryDir folder;
    const FolderCheck check = checkFolder(folder.path(), kProbe);
    const QString text = folderCheckText(check);
    EXPECT_EQ(check.verdict, FolderVerdict::Safe) << text.toStdString();
    EXPECT_EQ(verdictOf(check, FolderAspect::Lock), FolderVerdict::Safe);
    EXPECT_FALSE(check.fileSystemType.isEmpty());
    EXPECT_TRUE(text.startsWith("このフォルダはミナモドリルのデータの置き場所として使えます。")) << text.toStdString();
    EXPECT_TRUE(text.contains(check.fileSystemType));
    // A probe run from this computer only proves that locks are shared between processes here, so
    // the text must limit its claim to that.
    EXPECT_TRUE(text.contains("このコンピュータの別のプログラムからも")) << "a probe of this computer proves no more";
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the probe file must be removed";
}

TEST(FolderCheckOnDisk, TheProbeTellsAHeldLockFromAFreeOneAndNeverMakesItsFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("probe");
    // The probe reports an error on a missing file rather than creating one, which would leave a
    // stray file in the shared folder.
    EXPECT_EQ(runLockProbe(path), LockProbeError);
    EXPECT_FALSE(QFileInfo::exists(path));

    PosixFileSystem files;
    std::unique_ptr<RecordFile> holder;
    // A false return means success here; holder then owns the open file until the end of the test.
    ASSERT_FALSE(files.createNewRecordFile(path, holder));
    EXPECT_EQ(runLockProbe(path), LockTaken);
    // The lock is taken in this process, and the probe, being a separate process, must see it as
    // held. After unlock it takes the lock again.
    ASSERT_FALSE(holder->lockWhole());
    EXPECT_EQ(runLockProbe(path), LockFoundHeld);
    holder->unlock();
    EXPECT_EQ(runLockProbe(path), LockTaken);

    // A path whose folder does not exist is an error, not a free lock.
    EXPECT_EQ(runLockProbe(folder.filePath("no such folder/probe")), LockProbeError);
}

// Anyone who can write the shared folder may take the check's probe file
// away while the check runs, or put a link in its place: the probe process
// then tries nothing, makes no file and follows no link, and the lock is
// not called unsafe on a file the check never locked.
TEST(FolderCheckOnDisk, AProbeFileTakenAwayOrSwappedForALinkIsNeverUsed)
{
    const struct {
        const char* reason;
        QString swap; // shell words run on the probe file "$2", with "$1" a path outside the folder
    } cases[] = {
        {"removed", R"(rm -f "$2")"},
        {"a link in its place", R"(rm -f "$2" && ln -s "$1" "$2")"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        QTemporaryDir folder, elsewhere;
        const QString target = elsewhere.filePath("target");
        // sh -c runs the swap and then execs the probe program with --probe-lock. "$0" is
        // LOCK_PROBE and "$1" is the outside target. checkFolder supplies "$2" as the probe file.
        const LockProbe swappingProbe{"/bin/sh",
                                      {"-c", row.swap + R"( && exec "$0" --probe-lock "$2")", LOCK_PROBE, target}};
        const FolderCheck check = checkFolder(folder.path(), swappingProbe);
        // CannotConfirm rather than Unsafe, since the file the check locked is gone and no other
        // file was tried.
        EXPECT_EQ(verdictOf(check, FolderAspect::Lock), FolderVerdict::CannotConfirm)
            << folderCheckText(check).toStdString();
        // The target never appearing shows that the link was not followed and no file was made
        // through it.
        EXPECT_FALSE(QFileInfo::exists(target));
        // QDir::System is included so that a dangling link left in the folder would still count as
        // an entry.
        EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System));
    }
}

TEST(FolderCheckOnDisk, WhatCannotBeCheckedIsNeverCalledSafe)
{
    QTemporaryDir folder;
    // A probe program that cannot start leaves the lock untried, so both the lock aspect and the
    // overall verdict stay CannotConfirm.
    const FolderCheck noProbe = checkFolder(folder.path(), {folder.filePath("no-such-program"), {}});
    EXPECT_EQ(noProbe.verdict, FolderVerdict::CannotConfirm);
    EXPECT_EQ(verdictOf(noProbe, FolderAspect::Lock), FolderVerdict::CannotConfirm);

    // A missing folder is Unsafe, not merely unconfirmed, and the text names the folder.
    const FolderCheck noFolder = checkFolder(folder.filePath("missing"), kProbe);
    EXPECT_EQ(noFolder.verdict, FolderVerdict::Unsafe);
    EXPECT_TRUE(folderCheckText(noFolder).contains("missing」が見つかりません"));
}
} // namespace
