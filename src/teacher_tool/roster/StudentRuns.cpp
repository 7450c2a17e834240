/*
 * Reads a school's recorded run counts and compares an old roster with a new one, to find numbers
 * whose runs would pass to a different name. numbersChangingHandsIn reads the roster file and the
 * results, then hands them to numbersChangingHands; numbersChangingHandsLines turns the result
 * into lines for the teacher. removeStudent deletes a student's lines only when no runs are
 * recorded, and hides them otherwise.
 */
#include "teacher_tool/roster/StudentRuns.h"

#include "school_files/SchoolPaths.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<RunCounts> recordedRunsOf(const FileSystem& files, const QString& dataRoot, QString& error)
{
    const ResultsReader results(files, programDataFolderOf(dataRoot));
    RunCounts counts;
    // A failure converts to true here; its text and the results file path go into the teacher's
    // message, and the partly filled counts are dropped.
    if (const ResultsFailure failure = results.countRuns(counts)) {
        error = u"成績ファイルを読めません: %1\n%2"_s.arg(results.filePath(), failure.error.text);
        return std::nullopt;
    }
    return counts;
}

std::vector<NumberChangingHands> numbersChangingHands(const std::vector<RosterEntry>& oldRoster,
                                                      const std::vector<RosterEntry>& newRoster,
                                                      const RunCounts& runs)
{
    // Names are trimmed on both sides, so spacing alone is never a name change; if the old roster
    // repeats a number, insert keeps the last name seen.
    QHash<int, QString> oldNames;
    for (const RosterEntry& entry : oldRoster)
        oldNames.insert(entry.StudentNo, entry.Name.trimmed());
    std::vector<NumberChangingHands> changing;
    for (const RosterEntry& entry : newRoster) {
        const auto oldName = oldNames.constFind(entry.StudentNo);
        // Numbers outside 0..kStudentSlots-1 are skipped before runs is indexed. Example: number 5
        // was "A", is now "B", runs[5] = 3 gives {5, "A", "B", 3}; with runs[5] = 0 nothing is
        // reported.
        const bool valid = entry.StudentNo >= 0 && entry.StudentNo < kStudentSlots;
        if (valid && oldName != oldNames.cend() && *oldName != entry.Name.trimmed() && runs[entry.StudentNo] > 0)
            changing.push_back({entry.StudentNo, *oldName, entry.Name.trimmed(), runs[entry.StudentNo]});
    }
    return changing;
}

std::vector<NumberChangingHands> numbersChangingHandsIn(const FileSystem& files, const QString& dataRoot,
                                                        const std::vector<RosterEntry>& newRoster, QString& error)
{
    std::vector<RosterEntry> oldRoster;
    const FileError read = readRosterFile(files, dataRoot, oldRoster);
    // Without a roster file no number can change hands, so the list is empty and error stays
    // untouched.
    if (read.kind == FileError::Kind::NotFound)
        return {};
    if (read) {
        error = rosterUnreadableText(dataRoot, read);
        return {};
    }
    // On a read failure recordedRunsOf has already filled error; the caller tells "none" from
    // "unreadable" only by that text.
    const std::optional<RunCounts> runs = recordedRunsOf(files, dataRoot, error);
    return runs ? numbersChangingHands(oldRoster, newRoster, *runs) : std::vector<NumberChangingHands>{};
}

QStringList numbersChangingHandsLines(const std::vector<NumberChangingHands>& numbers)
{
    QStringList lines;
    // After %1 is filled, the two-string arg fills every %2 and %3, including the repeats inside
    // the parentheses, and the last arg fills %4.
    for (const NumberChangingHands& number : numbers)
        lines << u"番号 %1: 「%2」→「%3」(「%2」の成績 %4 回が「%3」のものになります)"_s.arg(number.studentNo)
                     .arg(number.oldName, number.newName)
                     .arg(number.runs);
    return lines;
}

StudentRemoval removeStudent(std::vector<RosterEntry>& roster, int studentNo, int recordedRuns)
{
    const auto isStudent = [studentNo](const RosterEntry& entry) { return entry.StudentNo == studentNo; };
    if (std::none_of(roster.begin(), roster.end(), isStudent))
        return StudentRemoval::NotInRoster;
    // With no runs every line carrying the number is erased, duplicates included; otherwise each
    // such line stays and is marked Hidden.
    if (recordedRuns == 0) {
        std::erase_if(roster, isStudent);
        return StudentRemoval::Deleted;
    }
    for (RosterEntry& entry : roster)
        if (isStudent(entry))
            entry.Status = RosterStatus::Hidden;
    return StudentRemoval::Hidden;
}
