#pragma once
// The folder check between two computers: what the check on one computer
// cannot prove. One computer holds the drill program's whole-file lock on a
// probe file of the shared folder; meanwhile another computer tries the same
// lock. Only if it finds the lock held do locks reach it through the share.

#include "platform/RecordFile.h"
#include "teacher_tool/school/FolderCheck.h"

#include <QString>

#include <memory>

// The probe file's name in the folder, the same on every computer.
inline const QString kHeldLockFileName = QStringLiteral(".minamo-lock-check-hold");
// The longest hold the tool offers: an hour.
inline constexpr int kLongestLockHoldSeconds = 3600;

// The lock held on the probe file, until released.
class HeldLock {
public:
    HeldLock(QString path, std::unique_ptr<RecordFile> file);
    ~HeldLock(); // releases, when release was not called
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // Removes the probe file and lets the lock go; says how that went.
    QString release();

private:
    QString path_;
    std::unique_ptr<RecordFile> file_; // none once released
};

struct LockHold {
    std::unique_ptr<HeldLock> held; // none when the lock could not be held
    QString text;                   // what to do on the other computer; or why nothing is held
};

// Creates the probe file in `folder` (never over an existing file or link:
// then another hold may be running, or one left its file behind) and takes
// the whole-file lock on it.
LockHold holdLock(const QString& folder);

// On the other computer: opens the probe file of `folder` (an existing file
// only, never through a link), tries the lock once and lets it go. Safe when
// the lock was found held, Unsafe when it could be taken, CannotConfirm when
// there is no probe file to try.
FolderFinding probeHeldLock(const QString& folder);
