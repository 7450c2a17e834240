#pragma once
// "Back up now": a dated folder with every file of a school's data root
// that the school could not make again. Restoring is copying them back.

#include "platform/FileSystem.h"
#include "platform/Waiting.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct BackupResult {
    QString folder;    // the dated folder made in the destination
    QStringList files; // what was copied, relative to the data root
    QString error;     // empty on success
};

// Copies the common settings, the roster, the criteria table, the sound
// folder, the results file and the answers file into a new folder of
// `destination` named after `now`. The results and answers files are
// copied under the whole-file lock of the drill programs' appends, so that
// no run is half in the copy; a lock held elsewhere is waited for up to
// `lockWaitSeconds` by the clock of `waits`, the tool held still meanwhile.
BackupResult backUpSchool(FileSystem& files, const WaitServices& waits, const QString& dataRoot,
                          const QString& destination, const QDateTime& now, int lockWaitSeconds = 30);
