/*
 * Judges whether a folder can hold the drill's data through three findings: what its mount does
 * with file locks, a lock tried from a second process, and free room. checkFolder resolves the
 * canonical path and adds each finding to a FolderCheck whose verdict becomes the worst one seen,
 * by worseOf. Mount entries come from /proc/self/mountinfo, parsed line by line, and the longest
 * mount point holding the path is used. checkDataRoot also checks the data root when it sits on
 * another mount than the data folder. folderCheckText turns the checks into lines marked ○, △ or
 * ×.
 */
#include "teacher_tool/school/FolderCheck.h"

#include "platform/PosixFileSystem.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QUuid>

namespace {
// Ranks verdicts for worseOf: Safe below CannotConfirm below Unsafe; a value outside the enum
// counts as worst.
int severity(FolderVerdict verdict)
{
    switch (verdict) {
    case FolderVerdict::Safe: return 0;
    case FolderVerdict::CannotConfirm: return 1;
    case FolderVerdict::Unsafe: return 2;
    }
    return 2;
}

// ---- the mount table -------------------------------------------------------

bool isOctalDigit(QChar c) { return c >= u'0' && c <= u'7'; }

// The kernel writes a space, tab, newline or backslash of a field as "\ooo".
QString decodeEscapes(const QString& field)
{
    QString decoded;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs a backslash followed by three octal digits inside the field, e.g.
        // "/mnt/my\040disk" becomes "/mnt/my disk"; a backslash without them is kept as it is.
        const bool escape = field[i] == u'\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
                            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3]);
        if (escape) {
            decoded += QChar(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

// "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue":
// the mount point is the fifth field and its options the sixth; optional
// fields follow up to "-", then the type, the source and the file system's options.
std::optional<MountEntry> parseMountLine(const QString& line)
{
    // Splitting on single spaces works because spaces inside fields are escaped. The search for
    // "-" starts at index 6, past the six fixed fields, and three fields must follow it. In the
    // example, "-" is field 7, the type field 8, the source field 9 and the file system options
    // field 10.
    const QStringList fields = line.split(u' ');
    const qsizetype separator = fields.indexOf(QStringLiteral("-"), 6);
    if (separator < 0 || separator + 3 >= fields.size())
        return std::nullopt;
    MountEntry mount;
    mount.mountPoint = decodeEscapes(fields[4]);
    mount.fileSystemType = decodeEscapes(fields[separator + 1]);
    mount.source = decodeEscapes(fields[separator + 2]);
    // The mount's options and the file system's options go into one list, so "nolock" or "nobrl"
    // is found in either.
    for (const QString& option : fields[5].split(u',') + fields[separator + 3].split(u','))
        mount.options << decodeEscapes(option);
    return mount;
}

bool holds(const QString& mountPoint, const QString& path)
{
    // Matching is by whole path components: "/mnt" holds "/mnt" and "/mnt/a" but not "/mnt2"; the
    // root mount holds every path.
    return mountPoint == u'/' || path == mountPoint || path.startsWith(mountPoint + u'/');
}

// ---- what a mount does with locks ------------------------------------------

// File systems of this computer's own disks and memory: every program that
// reaches the folder here goes through this computer's kernel, which keeps
// the locks. fuseblk is a local disk read through FUSE (ntfs-3g, exfat-fuse).
const QStringList kLocalTypes = {
    "ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "ramfs", "overlay", "f2fs", "jfs", "reiserfs", "zfs", "bcachefs",
    "nilfs2", "vfat", "msdos", "exfat", "ntfs", "ntfs3", "hfsplus", "fuseblk"};

QString optionValue(const QStringList& options, const QString& name)
{
    // Returns what follows the first "name=" option, e.g. "4.2" for vers=4.2; empty when the
    // option is absent, which callers read as unset.
    const QString prefix = name + u'=';
    for (const QString& option : options)
        if (option.startsWith(prefix))
            return option.mid(prefix.size());
    return {};
}

FolderFinding fileSystemFinding(FolderVerdict verdict, const QString& text)
{
    return {FolderAspect::FileSystem, verdict, text};
}

// A share whose kind and mount options carry locks to every computer: an
// inference from the mount table, which the check between two computers
// (hold on one, probe on another) proves or disproves.
FolderFinding sharedLocks(const QString& share, const QString& keeper = QStringLiteral("サーバー"))
{
    return fileSystemFinding(FolderVerdict::Safe,
                             QStringLiteral("このフォルダは%1にあります。種類とマウントの設定からみて、ロックは%2を"
                                            "通してほかのコンピュータにも伝わるはずです（設定から考えたことで、"
                                            "試してはいません）。確かめるには、このコンピュータでロックを保ち"
                                            "（check-folder --hold、または「ロックを保つ」）、その間にほかの"
                                            "コンピュータでそのロックが見えるか確かめてください（check-folder "
                                            "--probe、または「ほかのコンピュータのロックを確かめる」）。")
                                 .arg(share, keeper));
}

// A share mounted with an option that keeps locks on this computer.
FolderFinding locksStayHere(const QString& share, const QString& option)
{
    return fileSystemFinding(FolderVerdict::Unsafe,
                             QStringLiteral("このフォルダは%1に「%2」の設定でつながっています。この設定ではロックが"
                                            "このコンピュータの中でしか効かず、2台のコンピュータが同時に保存した"
                                            "成績が互いに上書きされて消えることがあります。共有を「%2」なしでつなぎ"
                                            "直してください（マウントの設定から外します）。")
                                 .arg(share, option));
}

FolderFinding judgeNfs(const MountEntry& mount)
{
    const QString share = QStringLiteral("NFSの共有");
    // Options that keep locks on this computer are tested first, so they make the share Unsafe
    // whatever its version; local_lock values other than all and posix do not count.
    if (mount.options.contains(QStringLiteral("nolock")))
        return locksStayHere(share, QStringLiteral("nolock"));
    const QString localLock = optionValue(mount.options, QStringLiteral("local_lock"));
    if (localLock == u"all" || localLock == u"posix")
        return locksStayHere(share, QStringLiteral("local_lock=") + localLock);
    const QString version = optionValue(mount.options, QStringLiteral("vers"));
    // Version 4 is recognised by either the type nfs4 or a vers option starting with 4; otherwise
    // the version shown is the vers value, or 3 when no vers option is given.
    if (mount.fileSystemType == u"nfs4" || version.startsWith(u'4'))
        return sharedLocks(QStringLiteral("NFS（バージョン4）の共有"));
    // Versions 2 and 3 lock through the server's lock service (NLM).
    return sharedLocks(QStringLiteral("NFS（バージョン%1）の共有").arg(version.isEmpty() ? QStringLiteral("3") : version),
                       QStringLiteral("サーバーのロックサービス（lockd）"));
}

// ---- the lock, tried by a second process ------------------------------------

FolderFinding lockFinding(FolderVerdict verdict, const QString& text) { return {FolderAspect::Lock, verdict, text}; }

FolderFinding askProbe(const LockProbe& probe, const QString& path)
{
    // The probe gets 30 seconds. A program that cannot start, hangs or crashes ends in this
    // branch; it is killed and waited for before the finding is returned.
    constexpr int kProbeTimeoutMs = 30000;
    QProcess process;
    process.start(probe.program, probe.arguments + QStringList{path});
    if (!process.waitForFinished(kProbeTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        const QString why = process.errorString();
        process.kill();
        process.waitForFinished();
        return lockFinding(FolderVerdict::CannotConfirm,
                           QStringLiteral("ロックを確かめるためのプログラムが動きませんでした（%1）。").arg(why));
    }
    // The exit code is runLockProbe's answer. Seeing the lock held means locks reach another
    // process, and taking it means they do not; any other code, LockProbeError included, cannot
    // confirm.
    switch (process.exitCode()) {
    case LockFoundHeld:
        return lockFinding(FolderVerdict::Safe,
                           QStringLiteral("確認用のファイルにロックをかけると、このコンピュータの別のプログラムからも"
                                          "そのロックが見えました（ほかのコンピュータからは試していません）。"));
    case LockTaken:
        return lockFinding(FolderVerdict::Unsafe,
                           QStringLiteral("確認用のファイルにロックをかけても、このコンピュータの別のプログラムが"
                                          "同じロックを取れてしまいました。このフォルダでは同時に保存した成績が"
                                          "互いに上書きされて消えることがあります。"));
    default:
        return lockFinding(FolderVerdict::CannotConfirm,
                           QStringLiteral("ロックを確かめるためのプログラムが確認用のファイルを使えませんでした。"));
    }
}

FolderFinding lockAndProbe(RecordFile& file, const QString& path, const LockProbe& probe)
{
    // The lock is taken before the probe starts and released only after it answers, so the probe
    // always meets a held lock. HeldByOther is reported as CannotConfirm, while any other lock
    // error means locking fails in this folder.
    const FileError error = file.lockWhole();
    if (error.kind == FileError::Kind::HeldByOther)
        return lockFinding(FolderVerdict::CannotConfirm,
                           QStringLiteral("確認用のファイルをほかのプログラムがロックしていて、確かめられません"
                                          "でした。もう一度試してください。"));
    if (error)
        return lockFinding(FolderVerdict::Unsafe,
                           QStringLiteral("このフォルダではファイルのロックが使えません（%1）。ここに成績を置くと、"
                                          "子どもが練習を終えるたびに保存できず、エラーの表示で終わってしまいます。")
                               .arg(error.text));
    const FolderFinding finding = askProbe(probe, path);
    file.unlock();
    return finding;
}

// Locks a probe file of its own, as the drill program locks the results
// file, and lets the probe process try the same lock. The file is new and
// its name unguessable, so no one can have planted a link at it.
FolderFinding checkLock(const QString& folder, const LockProbe& probe)
{
    // The name ends in a fresh UUID, and createNewRecordFile is asked for a new file, so the probe
    // never touches a file of the school.
    const QString path =
        QDir(folder).filePath(QStringLiteral(".minamo-lock-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    PosixFileSystem files;
    std::unique_ptr<RecordFile> file;
    if (const FileError error = files.createNewRecordFile(path, file))
        return lockFinding(FolderVerdict::Unsafe,
                           QStringLiteral("このフォルダにファイルを作れません（%1）。書き込みの権限を確かめて"
                                          "ください。")
                               .arg(error.text));
    // The file object is reset before removal so its handle is closed; the probe file is removed
    // whatever the finding.
    const FolderFinding finding = lockAndProbe(*file, path, probe);
    file.reset();
    QFile::remove(path);
    return finding;
}

// ---- room --------------------------------------------------------------------

QString sizeText(qint64 bytes)
{
    // From 1 GiB up, one decimal is shown, and below that whole megabytes, truncated:
    // 1,610,612,736 bytes gives "1.5 GB" and 524,288,000 gives "500 MB".
    constexpr double kMegabyte = 1024.0 * 1024.0, kGigabyte = 1024.0 * kMegabyte;
    if (bytes >= kGigabyte)
        return QStringLiteral("%1 GB").arg(bytes / kGigabyte, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<qint64>(bytes / kMegabyte));
}

FolderFinding checkRoom(const QString& folder)
{
    const QStorageInfo storage(folder);
    // A storage that is invalid or not ready gives CannotConfirm instead of a size that may be
    // wrong.
    if (!storage.isValid() || !storage.isReady())
        return {FolderAspect::Room, FolderVerdict::CannotConfirm,
                QStringLiteral("このフォルダの空き容量を調べられませんでした。")};
    return judgeRoom(storage.bytesAvailable(), storage.isReadOnly());
}

// ---- the whole check ------------------------------------------------------------

void add(FolderCheck& check, FolderFinding finding)
{
    // Adding a finding can only keep the check's verdict or make it worse, so the verdict is the
    // worst of the findings added.
    check.verdict = worseOf(check.verdict, finding.verdict);
    check.findings.push_back(std::move(finding));
}

QString thisComputersMountInfo()
{
    // If mountinfo cannot be opened the text is empty, mountOf finds nothing, and checkFileSystem
    // reports CannotConfirm.
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(mountInfo.readAll());
}

std::optional<MountEntry> mountOfFolder(const QString& canonicalPath)
{
    return mountOf(thisComputersMountInfo(), canonicalPath);
}

void checkFileSystem(FolderCheck& check, const QString& canonicalPath)
{
    const std::optional<MountEntry> mount = mountOfFolder(canonicalPath);
    if (!mount) {
        add(check, fileSystemFinding(FolderVerdict::CannotConfirm,
                                     QStringLiteral("このフォルダのファイルシステムを調べられませんでした。")));
        return;
    }
    // The mount details are kept for appendFindings only when a mount was found; an empty
    // fileSystemType leaves those report lines out.
    check.fileSystemType = mount->fileSystemType;
    check.source = mount->source;
    check.options = mount->options;
    add(check, judgeMount(*mount));
}

QString headline(FolderVerdict verdict)
{
    switch (verdict) {
    case FolderVerdict::Safe: return QStringLiteral("このフォルダはミナモドリルのデータの置き場所として使えます。");
    case FolderVerdict::Unsafe: return QStringLiteral("このフォルダはこのままではミナモドリルのデータの置き場所に使えません。");
    case FolderVerdict::CannotConfirm:
        return QStringLiteral("このフォルダがミナモドリルのデータの置き場所として安全か、確かめられませんでした。");
    }
    return {};
}

QString marker(FolderVerdict verdict)
{
    switch (verdict) {
    case FolderVerdict::Safe: return QStringLiteral("○ ");
    case FolderVerdict::Unsafe: return QStringLiteral("× ");
    case FolderVerdict::CannotConfirm: return QStringLiteral("△ ");
    }
    return {};
}

void appendFindings(QStringList& lines, const FolderCheck& check)
{
    // Each folder's block opens with a blank line and the folder as given, followed by one line
    // per finding.
    lines << QString() << QStringLiteral("「%1」:").arg(check.folder);
    for (const FolderFinding& finding : check.findings)
        lines << findingLine(finding);
    if (!check.fileSystemType.isEmpty())
        lines << QString() << QStringLiteral("ファイルシステム: %1（%2）").arg(check.fileSystemType, check.source)
              << QStringLiteral("マウントの設定: ") + check.options.join(u',');
}

std::optional<QString> mountPointOf(const QString& mountInfoText, const QString& canonicalPath)
{
    const std::optional<MountEntry> mount = mountOf(mountInfoText, canonicalPath);
    return mount ? std::optional(mount->mountPoint) : std::nullopt;
}
} // namespace

FolderVerdict worseOf(FolderVerdict first, FolderVerdict second)
{
    // On equal severity the first verdict is kept.
    return severity(first) >= severity(second) ? first : second;
}

std::optional<MountEntry> mountOf(const QString& mountInfoText, const QString& canonicalPath)
{
    std::optional<MountEntry> best;
    for (const QString& line : mountInfoText.split(u'\n', Qt::SkipEmptyParts)) {
        std::optional<MountEntry> mount = parseMountLine(line);
        // The longest mount point holding the path wins, e.g. "/srv" over "/" for "/srv/data".
        // Because of >=, a later line with a mount point of equal length replaces an earlier one,
        // so the mount listed last on the same point is used.
        if (mount && holds(mount->mountPoint, canonicalPath) &&
            (!best || mount->mountPoint.size() >= best->mountPoint.size()))
            best = std::move(mount);
    }
    return best;
}

FolderFinding judgeMount(const MountEntry& mount)
{
    const QString& type = mount.fileSystemType;
    // Local types are judged first, so fuseblk counts as a local disk and never reaches the FUSE
    // case below.
    if (kLocalTypes.contains(type))
        return fileSystemFinding(FolderVerdict::Safe,
                                 QStringLiteral("このフォルダはこのコンピュータのディスク（%1）にあります。ロックは"
                                                "このコンピュータが確実に管理します。ほかのコンピュータから共有で"
                                                "使うときは、そのコンピュータでもこの確認をしてください。")
                                     .arg(type));
    if (type == u"cifs" || type == u"smb3") {
        // SMB mounted with nobrl keeps byte-range locks on this computer and is Unsafe; without
        // it, the share is taken to pass locks on.
        if (mount.options.contains(QStringLiteral("nobrl")))
            return locksStayHere(QStringLiteral("Windows共有（SMB）"), QStringLiteral("nobrl"));
        return sharedLocks(QStringLiteral("Windows共有（SMB）"));
    }
    if (type == u"nfs" || type == u"nfs4")
        return judgeNfs(mount);
    // Ceph's metadata servers keep the POSIX locks of all clients, so a lock
    // taken on one computer holds on every other.
    if (type == u"ceph")
        return sharedLocks(QStringLiteral("Cephの共有"));
    // Every FUSE file system decides for itself whether locks leave this
    // computer (sshfs and bindfs keep them here); other network file systems
    // (9p, davfs, ...) are not known to carry them.
    const bool fuse = type == u"fuse" || type.startsWith(QStringLiteral("fuse."));
    const QString kind = fuse ? QStringLiteral("FUSEのファイルシステム（%1）") : QStringLiteral("ファイルシステム「%1」");
    // kind carries its own %1, filled with the type before it goes into the message's %1.
    return fileSystemFinding(FolderVerdict::CannotConfirm,
                             QStringLiteral("このフォルダは%1にあります。この種類ではロックがほかのコンピュータに"
                                            "伝わるか確かめられず、2台のコンピュータが同時に保存した成績が互いに"
                                            "上書きされて消えるおそれがあります。Windows共有（SMB）かNFSの共有を"
                                            "使ってください。")
                                 .arg(kind.arg(type)));
}

FolderFinding judgeRoom(qint64 availableBytes, bool readOnly)
{
    // Read-only is tested before free space, so a read-only folder is Unsafe however much room it
    // shows; below kMinimumFreeBytes is Unsafe too.
    if (readOnly)
        return {FolderAspect::Room, FolderVerdict::Unsafe,
                QStringLiteral("このフォルダは読み取り専用で、成績を書き込めません。")};
    if (availableBytes < kMinimumFreeBytes)
        return {FolderAspect::Room, FolderVerdict::Unsafe,
                QStringLiteral("空きが %1 しかありません。成績を安全に書き足していくには、少なくとも %2 の空きが"
                               "要ります。要らないファイルを消すか、別の場所を選んでください。")
                    .arg(sizeText(availableBytes), sizeText(kMinimumFreeBytes))};
    return {FolderAspect::Room, FolderVerdict::Safe, QStringLiteral("空きは %1 あります。").arg(sizeText(availableBytes))};
}

// The second process's side of the lock check. It opens the probe file and tries the same
// whole-file lock: HeldByOther gives LockFoundHeld; success unlocks and gives LockTaken; an open
// or other lock error gives LockProbeError.
int runLockProbe(const QString& path)
{
    PosixFileSystem files;
    std::unique_ptr<RecordFile> file;
    if (files.openExistingRecordFile(path, file))
        return LockProbeError;
    const FileError error = file->lockWhole();
    if (error.kind == FileError::Kind::HeldByOther)
        return LockFoundHeld;
    if (error)
        return LockProbeError;
    file->unlock();
    return LockTaken;
}

FolderCheck checkFolder(const QString& folder, const LockProbe& probe)
{
    FolderCheck check;
    check.folder = folder;
    // canonicalFilePath resolves links and is empty for a missing path; a missing path or a path
    // that is not a folder gets one Unsafe finding and no further checks.
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        add(check, fileSystemFinding(FolderVerdict::Unsafe, QStringLiteral("フォルダ「%1」が見つかりません。").arg(folder)));
        return check;
    }
    // Mount, lock and room are checked in that order, and each finding is added whatever the ones
    // before it said.
    checkFileSystem(check, path);
    add(check, checkLock(path, probe));
    add(check, checkRoom(path));
    return check;
}

QString nearestDataFolder(const QString& dataRoot)
{
    return nearestExistingFolder(QDir(dataRoot).filePath(kProgramFolderName));
}

QStringList dataRootFolders(const QString& dataRoot, const QString& mountInfoText)
{
    // Both folders are canonical paths. Only one is checked when they are the same or lie on the
    // same mount point, since the mount finding would repeat; e.g. data under an NFS mount at /srv
    // with the root on / gives two folders.
    const QString dataFolder = QFileInfo(nearestDataFolder(dataRoot)).canonicalFilePath();
    const QString root = QFileInfo(nearestExistingFolder(dataRoot)).canonicalFilePath();
    const std::optional<QString> dataMount = mountPointOf(mountInfoText, dataFolder);
    if (root == dataFolder || (dataMount && dataMount == mountPointOf(mountInfoText, root)))
        return {dataFolder};
    return {dataFolder, root};
}

FolderCheck checkDataRoot(const QString& dataRoot, const LockProbe& probe)
{
    const QStringList folders = dataRootFolders(dataRoot, thisComputersMountInfo());
    // dataRootFolders always returns one or two folders, so first() exists. The extra folder's
    // verdict is folded into the top verdict, so the headline shows the worse of the two.
    FolderCheck check = checkFolder(folders.first(), probe);
    for (const QString& folder : folders.mid(1)) {
        FolderCheck other = checkFolder(folder, probe);
        check.verdict = worseOf(check.verdict, other.verdict);
        check.alsoChecked.push_back(std::move(other));
    }
    return check;
}

QString findingLine(const FolderFinding& finding) { return marker(finding.verdict) + finding.text; }

QString folderCheckText(const FolderCheck& check)
{
    // The headline follows the overall verdict; then come the main folder's findings and those of
    // each folder in alsoChecked.
    QStringList lines{headline(check.verdict)};
    appendFindings(lines, check);
    for (const FolderCheck& other : check.alsoChecked)
        appendFindings(lines, other);
    return lines.join(u'\n');
}
