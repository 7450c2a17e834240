#pragma once
// Writing the roster file that the drill program reads: code page 932,
// CR LF, eight fields per line with the text fields in double quotes.
//
// The file is replaced whole (a temporary file beside it, flushed and
// renamed over it), so that a drill program reading it meanwhile sees the
// old roster or the new one. The old roster is first copied beside it into
// a new file, 新名簿_YYYYMMDD-HHMM.txt (with _2, _3, ... when that name is
// taken), so that every earlier state of the roster can be brought back.
//
// Two teachers may edit the roster at once, on two computers: a save
// replaces only the roster file its entries were read from, never one that
// another save has written since.

#include "platform/FileSystem.h"
#include "school_files/Roster.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <vector>

// Why the drill program would misread the roster, one "行 N: reason" per
// problem (N counts the lines of the file to be written); empty when none.
QStringList rosterSaveProblems(const std::vector<RosterEntry>& entries);

// The roster file as a read found it: its bytes, or no file at all.
struct RosterFileBytes {
    bool exists = false;
    QByteArray bytes;
    bool operator==(const RosterFileBytes&) const = default;
};

// The roster as the drill program reads it, for editing: the lines it
// skips (too few fields, a number that is not one) cannot be shown, and a
// save leaves them out, so the teacher is told how many there are.
struct RosterRead {
    std::vector<RosterEntry> entries;
    int skippedLines = 0;
    FileError error; // NotFound: the school has no roster yet
    // What a save of these entries expects to replace; nothing when the
    // roster could not be read (a missing roster is read as no file).
    std::optional<RosterFileBytes> file;
};
RosterRead readRosterForEditing(const FileSystem& files, const QString& dataRoot);

struct RosterSave {
    QStringList problems; // the roster was refused for these, nothing written
    FileError error;      // reading the old roster or writing failed
    QString errorText;    // that failure as the teacher is told it, naming the file and the reason
    // The roster file is not the one the entries were read from: nothing written.
    bool changedSinceRead = false;
    // The roster file as the save left it: the roster written, or the
    // changed one it found.
    RosterFileBytes file;
    QString keptCopyPath; // the old roster's copy; empty when there was none or it was empty
    bool saved() const { return problems.isEmpty() && !error && !changedSinceRead; }
};

// Saves the roster of the data root, `now` naming the copy of the old one.
// `asRead` is the roster file the entries were read from; when the file is
// no longer that, nothing is written. Without it (a new school's roster,
// which follows no read) whatever roster is there is replaced.
RosterSave saveRoster(FileSystem& files, const QString& dataRoot, const std::vector<RosterEntry>& entries,
                      const QDateTime& now, const std::optional<RosterFileBytes>& asRead = std::nullopt);
