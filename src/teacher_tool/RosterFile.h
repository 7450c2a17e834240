#pragma once
// Writing the roster file that the drill program reads: code page 932,
// CR LF, eight fields per line with the text fields in double quotes.
//
// The file is replaced whole (a temporary file beside it, flushed and
// renamed over it), so that a drill program reading it meanwhile sees the
// old roster or the new one. The old roster is first kept beside it as
// 新名簿_YYYYMMDD-HHMM.txt (with _2, _3, ... when that name is taken), so
// that every earlier state of the roster can be brought back.

#include "platform/FileSystem.h"
#include "roster/Roster.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

// One roster line: names and notes trimmed, never filled up.
QString rosterFileLine(const RosterEntry& entry);

// Why the drill program would misread the roster, one "行 N: reason" per
// problem (N counts the lines of the file to be written); empty when none.
QStringList rosterSaveProblems(const std::vector<RosterEntry>& entries);

// The roster as the drill program reads it, for editing: the lines it
// skips (too few fields, a number that is not one) cannot be shown, and a
// save leaves them out, so the teacher is told how many there are.
struct RosterRead {
    std::vector<RosterEntry> entries;
    int skippedLines = 0;
    FileError error; // NotFound: the school has no roster yet
};
RosterRead readRosterForEditing(const FileSystem& files, const QString& dataRoot);

struct RosterSave {
    QStringList problems; // the roster was refused for these, nothing written
    FileError error;      // reading the old roster or writing failed
    QString keptCopyPath; // the old roster's copy; empty when there was none or it was empty
    bool saved() const { return problems.isEmpty() && !error; }
};

// Saves the roster of the data root, `now` naming the copy of the old one.
RosterSave saveRoster(FileSystem& files, const QString& dataRoot, const std::vector<RosterEntry>& entries,
                      const QDateTime& now);
