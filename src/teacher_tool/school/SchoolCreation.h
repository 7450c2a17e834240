#pragma once
// Creating a school, one flow for the new-school wizard and the command
// line: the settings are checked, what a school already in the folder
// would lose is put to the caller (the wizard asks the teacher, the command
// line answers from its options), then the school's files are written and
// its roster saved. Pointing this computer at the school is the caller's
// next step, as each does it its own way.

#include "platform/FileSystem.h"
#include "school_files/CommonSettings.h"
#include "school_files/Roster.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct NewSchoolRequest {
    QString dataRoot;
    SchoolSettings settings;
    std::optional<std::vector<RosterEntry>> roster; // none: the school starts with an empty roster
};

// What a school already in the folder would lose.
struct SchoolReplacement {
    QStringList existingFiles;                    // written anew; the runs stay
    std::optional<SchoolIdentity> existingSchool; // whose settings those are
    std::vector<NumberChangingHands> numbersChangingHands;
    bool losesNothing() const { return existingFiles.isEmpty() && numbersChangingHands.empty(); }
};

struct NewSchoolOutcome {
    enum class Step { Done, Settings, Replacement, Declined, SchoolFiles, Roster };
    Step stoppedAt = Step::Done;
    QStringList problems;  // Settings: why the settings cannot be written
    QString error;         // Replacement: the old school cannot be read; SchoolFiles: a file cannot be written
    RosterSave rosterSave; // Roster: why the roster was not saved
};

// Whether the caller lets the new school replace what `replacement` names.
using ReplacementAnswer = std::function<bool(const SchoolReplacement&)>;

// Nothing is written before the settings are checked and the caller has
// answered; `now` names the copy of a roster replaced.
NewSchoolOutcome createNewSchool(FileSystem& files, const NewSchoolRequest& school, const QDateTime& now,
                                 const ReplacementAnswer& mayReplace);
