/*
 * Counts recorded runs per student number from the results file and uses those counts to remove a
 * student. A student with no runs is deleted from the roster; one with runs is hidden instead, so
 * the runs keep their student.
 */
#include "teacher_tool/StudentRuns.h"

#include "foundation/ResultsRoutines.h"

#include <algorithm>

namespace {
constexpr int kHiddenStatus = 1;
}

void addRecordedRuns(const char* records, qint64 length, RunCounts& counts)
{
    LoadedResult record;
    // Only whole kRecordSize records are read; with 2.5 records' worth of bytes, two are counted
    // and the partial tail is ignored.
    for (qint64 offset = 0; offset + kRecordSize <= length; offset += kRecordSize) {
        decodeNumbers(records + offset, record);
        if (isValidRecord(record))
            ++counts[record.StudentNo];
    }
}

RunCounts countRecordedRuns(AppContext& context)
{
    RunCounts counts{};
    forEachResultSlice(context, [&](const char* records, qint64 length) { addRecordedRuns(records, length, counts); });
    return counts;
}

StudentRemoval removeStudent(std::vector<RosterEntry>& roster, int studentNo, int recordedRuns)
{
    const auto isStudent = [studentNo](const RosterEntry& entry) { return entry.StudentNo == studentNo; };
    if (std::none_of(roster.begin(), roster.end(), isStudent))
        return StudentRemoval::NotInRoster;
    // Deletion removes every roster entry with the number; hiding sets Status on every matching
    // entry.
    if (recordedRuns == 0) {
        std::erase_if(roster, isStudent);
        return StudentRemoval::Deleted;
    }
    for (RosterEntry& entry : roster)
        if (isStudent(entry))
            entry.Status = kHiddenStatus;
    return StudentRemoval::Hidden;
}
