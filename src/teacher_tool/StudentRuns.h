#pragma once
// Student numbers are the key of every recorded run: what the roster
// window must know before it changes or removes a number.

#include "foundation/AppContext.h"
#include "results/Limits.h"
#include "roster/Roster.h"

#include <array>
#include <vector>

// Recorded runs by student number 0..5000.
using RunCounts = std::array<int, kStudentSlots>;

// Adds the runs of whole records (as the results file holds them) to the
// counts. Records that name no student or level (torn or foreign writes)
// are no one's runs, as everywhere in the program.
void addRecordedRuns(const char* records, qint64 length, RunCounts& counts);

// The runs of every student in the results file.
RunCounts countRecordedRuns(AppContext& context);

enum class StudentRemoval {
    Deleted, // no run names the number: its lines are gone
    Hidden,  // runs name it: its lines stay, not listed (Status 1), so the runs keep their student
    NotInRoster,
};

// Removes a student from the roster, hiding instead of deleting while runs
// are recorded under the number.
StudentRemoval removeStudent(std::vector<RosterEntry>& roster, int studentNo, int recordedRuns);
