#pragma once
// Whether a folder can hold the school's shared data: every drill program of
// the school appends its runs to one results file under the whole-file lock,
// so the lock must reach every computer, or two runs saved at once overwrite
// each other. Told to the teacher in words, before the tool writes anything.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The values are the exit codes of the folder check on the command line.
enum class FolderVerdict { Safe = 0, Unsafe = 1, CannotConfirm = 2 };

// Unsafe outweighs CannotConfirm, which outweighs Safe.
FolderVerdict worseOf(FolderVerdict first, FolderVerdict second);

enum class FolderAspect { FileSystem, Lock, Room };

struct FolderFinding {
    FolderAspect aspect = FolderAspect::FileSystem;
    FolderVerdict verdict = FolderVerdict::Safe;
    QString text; // one or two sentences for the teacher
};

// One line of /proc/self/mountinfo, escapes decoded.
struct MountEntry {
    QString mountPoint;
    QString fileSystemType;
    QString source;
    QStringList options; // the mount's own options, then the file system's
};

// The mount that holds `canonicalPath`: the one whose mount point is its
// longest prefix, the later one where two mounts share a mount point (it
// hides the earlier). None when the text has no mount for it.
std::optional<MountEntry> mountOf(const QString& mountInfoText, const QString& canonicalPath);

// Whether locks taken on this mount reach the other computers of the school,
// as far as its kind and options tell: nothing is tried.
FolderFinding judgeMount(const MountEntry& mount);

// Whether the free space and the mount's writability leave room for the data.
FolderFinding judgeRoom(qint64 availableBytes, bool readOnly);
inline constexpr qint64 kMinimumFreeBytes = 50LL * 1024 * 1024;

// A second process that tries the whole-file lock on a file whose path is
// appended to `arguments`, and answers with runLockProbe's exit code. The
// tool starts itself: {applicationFilePath(), {kLockProbeArgument}}.
struct LockProbe {
    QString program;
    QStringList arguments;
};
inline const QString kLockProbeArgument = QStringLiteral("--probe-lock");

enum LockProbeExit { LockFoundHeld = 0, LockTaken = 1, LockProbeError = 2 };
// The probe process's work: tries the whole-file lock on `path` once,
// exactly as the drill program takes it, and lets it go. The file must
// exist already; a link at its name is refused, not followed.
int runLockProbe(const QString& path);

struct FolderCheck {
    QString folder;                              // the folder checked
    FolderVerdict verdict = FolderVerdict::Safe; // the worst of the findings and of alsoChecked
    std::vector<FolderFinding> findings;
    QString fileSystemType; // empty when the mount was not found
    QString source;
    QStringList options;
    std::vector<FolderCheck> alsoChecked; // further folders the same data lives in, each on a mount of its own
};

// Checks the folder's file system, its lock (with a probe file that it
// creates and removes again, locked here and tried by `probe`, a process of
// this computer) and its room.
FolderCheck checkFolder(const QString& folder, const LockProbe& probe);

// The program's data folder of `dataRoot`, where the results file lives, or
// its nearest existing folder while it is not made yet.
QString nearestDataFolder(const QString& dataRoot);

// The folders whose checks decide a data root: its data folder (or the
// nearest existing one), and the data root too when the mount table
// `mountInfoText` puts it on another mount. Canonical paths.
QStringList dataRootFolders(const QString& dataRoot, const QString& mountInfoText);

// Checks each folder of dataRootFolders: the data folder's check, with the
// data root's in alsoChecked when it is on another mount.
FolderCheck checkDataRoot(const QString& dataRoot, const LockProbe& probe);

// One finding as the teacher reads it, marked ○ safe, × unsafe, △ cannot confirm.
QString findingLine(const FolderFinding& finding);

// The result as the teacher reads it: the verdict, then for each folder
// checked its name, its findings and its file system in technical terms
// for whoever sets up the share.
QString folderCheckText(const FolderCheck& check);
