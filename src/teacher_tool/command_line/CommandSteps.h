#pragma once
// The steps that several commands share, each saying on `out` and `err`
// what it did or why it could not.

#include "teacher_tool/command_line/CommandLine.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/roster/RosterImport.h"

#include <optional>
#include <vector>

// How a command ends, as its exit status (check-folder's verdicts aside).
enum CommandStatus { Done = 0, Refused = 1, Misused = 2 };

// Says why a data root as typed cannot be named by the path file; true
// when it cannot.
bool dataRootRefused(const QString& typed, QTextStream& err);

// Says the folder check of a data root; false when it must not be used: an
// unsafe folder never, one that cannot be confirmed only when accepted.
bool folderUsable(const QString& folder, bool acceptUnconfirmed, const CommandEnvironment& environment,
                  QTextStream& out);

// The roster lines of a spreadsheet file, with its report said; nothing
// when lines were refused and the refused lines may not be skipped.
std::optional<RosterImport> readRosterCsv(const QString& csvPath, int yearStartMonth,
                                          const std::vector<RosterEntry>& existing, bool skipBad,
                                          const CommandEnvironment& environment, QTextStream& out,
                                          QTextStream& err);

// Saves the roster and says how many it holds and where the old one was
// kept. `asRead`: the roster file the entries were read from, as saveRoster
// takes it.
int saveRosterWith(const QString& dataRoot, const std::vector<RosterEntry>& entries,
                   const CommandEnvironment& environment, QTextStream& out, QTextStream& err,
                   const std::optional<RosterFileBytes>& asRead = std::nullopt);
// Says how a roster save of `count` entries ended.
int reportRosterSave(const RosterSave& save, std::size_t count, QTextStream& out, QTextStream& err);

// Points this computer's drill program at the data root; where only the
// administrator may write its path file, says the command to run as one.
int writeThisComputersPathFile(FileSystem& files, const QString& dataRoot, const QString& programFolder,
                               QTextStream& out, QTextStream& err);

// Writes an export whole or not at all: the old file stays until the new
// one is complete on disk.
bool writeExport(FileSystem& files, const QString& dataRoot, const QString& path, const QByteArray& csv,
                 QTextStream& err);
