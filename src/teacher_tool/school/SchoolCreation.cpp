/*
 * Runs the steps of creating a school in a fixed order, stopping at the first that fails and
 * recording it in stoppedAt. The settings are checked and the old school's losses gathered before
 * mayReplace is asked. Nothing is written until mayReplace returns true.
 */
#include "teacher_tool/school/SchoolCreation.h"

namespace {
// Empty when the old school's roster and runs cannot be read: `error` says why.
std::optional<SchoolReplacement> replacementOf(const FileSystem& files, const NewSchoolRequest& school, QString& error)
{
    // numbersChangingHands stays empty without a roster, as there is nothing to compare against.
    SchoolReplacement replacement{existingSchoolFiles(school.dataRoot), schoolIdentityOf(files, school.dataRoot), {}};
    if (school.roster)
        replacement.numbersChangingHands = numbersChangingHandsIn(files, school.dataRoot, *school.roster, error);
    // An error while comparing rosters drops the whole replacement, so the caller is never asked
    // on half-read data.
    return error.isEmpty() ? std::optional(replacement) : std::nullopt;
}
} // namespace

NewSchoolOutcome createNewSchool(FileSystem& files, const NewSchoolRequest& school, const QDateTime& now,
                                 const ReplacementAnswer& mayReplace)
{
    using Step = NewSchoolOutcome::Step;
    NewSchoolOutcome outcome;
    if (outcome.problems = settingsProblems(school.settings); !outcome.problems.isEmpty()) {
        outcome.stoppedAt = Step::Settings;
        return outcome;
    }
    const std::optional<SchoolReplacement> replacement = replacementOf(files, school, outcome.error);
    if (!replacement) {
        outcome.stoppedAt = Step::Replacement;
        return outcome;
    }
    if (!mayReplace(*replacement)) {
        outcome.stoppedAt = Step::Declined;
        return outcome;
    }
    if (outcome.error = writeNewSchool(files, school.dataRoot, school.settings); !outcome.error.isEmpty()) {
        outcome.stoppedAt = Step::SchoolFiles;
        return outcome;
    }
    // By this point the school files are written. A failed roster save leaves them in place and
    // reports through rosterSave.
    if (school.roster) {
        outcome.rosterSave = saveRoster(files, school.dataRoot, *school.roster, now);
        if (!outcome.rosterSave.saved())
            outcome.stoppedAt = Step::Roster;
    }
    return outcome;
}
