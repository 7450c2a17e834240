#pragma once
// Student numbers are the key of every recorded run: what the roster
// window must know before it changes or removes a number.

#include "platform/FileSystem.h"
#include "results/ResultsReader.h"
#include "school_files/Roster.h"

#include <QStringList>

#include <optional>
#include <vector>

// The runs of every student in the results file of the data root (none
// when the school has no results file yet); empty with the teacher's
// message in `error` when it cannot be read.
std::optional<RunCounts> recordedRunsOf(const FileSystem& files, const QString& dataRoot, QString& error);

// A number with recorded runs that a new roster gives to another name: its
// runs would pass to that child.
struct NumberChangingHands {
    int studentNo = 0;
    QString oldName;
    QString newName;
    int runs = 0;
};
std::vector<NumberChangingHands> numbersChangingHands(const std::vector<RosterEntry>& oldRoster,
                                                      const std::vector<RosterEntry>& newRoster,
                                                      const RunCounts& runs);
// The same, read from the school of `dataRoot` (its roster and results);
// none when it has no roster or no runs yet. Empty with the teacher's
// message in `error` when they cannot be read.
std::vector<NumberChangingHands> numbersChangingHandsIn(const FileSystem& files, const QString& dataRoot,
                                                        const std::vector<RosterEntry>& newRoster, QString& error);
// One line each, for the teacher to read before saying yes.
QStringList numbersChangingHandsLines(const std::vector<NumberChangingHands>& numbers);

enum class StudentRemoval {
    Deleted, // no run names the number: its lines are gone
    Hidden,  // runs name it: its lines stay, not listed (Status 1), so the runs keep their student
    NotInRoster,
};

// Removes a student from the roster, hiding instead of deleting while runs
// are recorded under the number.
StudentRemoval removeStudent(std::vector<RosterEntry>& roster, int studentNo, int recordedRuns);
