// new: a school's data root from nothing, or over an existing school when
// that is asked for.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "school_files/CommonSettings.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/school/SchoolCreation.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

namespace {
// A new school over an existing one: the files it would overwrite and the
// numbers whose runs its roster would give to another name are said, and
// replaced only with --overwrite.
bool replacementAllowed(const SchoolReplacement& replacement, bool overwrite, QTextStream& out, QTextStream& err)
{
    // With --overwrite the listing is information on out; without it, the listing explains a
    // refusal on err.
    QTextStream& said = overwrite ? out : err;
    if (!replacement.existingFiles.isEmpty())
        said << u"次のファイルがもうあります (成績はそのまま残ります):\n  "_s << replacement.existingFiles.join(u"\n  "_s)
             << '\n';
    if (!replacement.numbersChangingHands.empty())
        said << u"新しい名簿では、成績のある次の番号がほかの名前になります:\n  "_s
             << numbersChangingHandsLines(replacement.numbersChangingHands).join(u"\n  "_s) << '\n';
    // A replacement that loses nothing goes ahead even without --overwrite. Otherwise the lists
    // above stay on err, followed by the hint below.
    if (overwrite || replacement.losesNothing())
        return true;
    err << u"それでよいときは --overwrite を付けて下さい。何も書きませんでした。"_s << '\n';
    return false;
}

// Says why the school was not made, or not whole; Done when it was.
int reportNewSchool(const NewSchoolOutcome& outcome, const NewSchoolRequest& school, QTextStream& out,
                    QTextStream& err)
{
    using Step = NewSchoolOutcome::Step;
    // Settings and Replacement end with the nothing-was-written line. Declined adds nothing, since
    // replacementAllowed or folderUsable has already spoken. SchoolFiles says its error without
    // that line.
    switch (outcome.stoppedAt) {
    case Step::Settings:
        err << outcome.problems.join(u'\n') << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    case Step::Replacement:
        err << outcome.error << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    case Step::Declined:
        return Refused;
    case Step::SchoolFiles:
        err << outcome.error << '\n';
        return Refused;
    // A stop at Roster still counts as a made school. Its roster result is reported from
    // outcome.rosterSave below.
    case Step::Roster:
    case Step::Done:
        break;
    }
    out << u"塾「%1」のデータを %2 に作りました。"_s.arg(school.settings.schoolName, school.dataRoot) << '\n';
    // Without --roster there is no roster save to report, and the status is Done.
    return school.roster ? reportRosterSave(outcome.rosterSave, school.roster->size(), out, err) : Done;
}
} // namespace

// The one positional word names the data root, and --name and --password are required. Settings
// and any roster CSV are checked before createNewSchool is called. The program's path file is
// written last, only after the school was made.
int runNewSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 1,
                                                    .valueOptions = {u"--name"_s, u"--code"_s, u"--password"_s,
                                                                     u"--year-start"_s, u"--roster"_s,
                                                                     u"--program-folder"_s},
                                                    .flags = {u"--skip-bad"_s, u"--overwrite"_s,
                                                              u"--accept-unconfirmed"_s}});
    if (!words || !words->has(u"--name"_s) || !words->has(u"--password"_s))
        return Misused;
    // The check is on the words as typed, before dataRootItem turns them into the data root.
    if (dataRootRefused(words->positional[0], err))
        return Refused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    // This stays true when --year-start is absent, so the default month 4 is not flagged. toInt
    // sets it false for a word such as "april", and the month is then 0.
    bool monthIsNumber = true;
    const SchoolSettings settings{words->value(u"--name"_s), words->value(u"--code"_s), words->value(u"--password"_s),
                                  words->has(u"--year-start"_s)
                                      ? words->value(u"--year-start"_s).toInt(&monthIsNumber)
                                      : 4};
    QStringList problems = settingsProblems(settings);
    if (!monthIsNumber)
        problems << u"学年の始まる月は 1 から 12 の数です。"_s;
    if (!problems.isEmpty()) {
        err << problems.join(u'\n') << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    std::optional<RosterImport> roster;
    // The roster CSV is read, and may be refused, before anything is created; `{}` means there are
    // no existing entries to check it against.
    if (words->has(u"--roster"_s)) {
        // The grades count from the month the new school's year starts.
        roster = readRosterCsv(words->value(u"--roster"_s), settings.yearStartMonth, {}, words->has(u"--skip-bad"_s),
                               environment, out, err);
        if (!roster)
            return Refused;
    }
    const NewSchoolRequest school{dataRoot, settings, roster ? std::optional(roster->entries) : std::nullopt};
    const bool overwrite = words->has(u"--overwrite"_s), acceptUnconfirmed = words->has(u"--accept-unconfirmed"_s);
    const NewSchoolOutcome outcome =
        createNewSchool(environment.files, school, environment.now, [&](const SchoolReplacement& replacement) {
            return replacementAllowed(replacement, overwrite, out, err) &&
                   folderUsable(dataRoot, acceptUnconfirmed, environment, out);
        });
    // Any status but Done becomes Refused, and the path file is then not written.
    if (reportNewSchool(outcome, school, out, err) != Done)
        return Refused;
    const QString programFolder = words->has(u"--program-folder"_s) ? words->value(u"--program-folder"_s)
                                                                     : environment.defaultProgramFolder;
    // Having no program folder beside the tool and no --program-folder is not a failure: the
    // school stands, and join can point the drill program at it later.
    if (programFolder.isEmpty()) {
        out << u"このコンピュータのドリルはまだこのデータを使いません: join で設定して下さい。"_s << '\n';
        return Done;
    }
    return writeThisComputersPathFile(environment.files, dataRoot, programFolder, out, err);
}
