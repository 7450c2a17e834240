// new: a school's data root from nothing, or over an existing school when
// that is asked for.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "school_files/CommonSettings.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

namespace {
// A new school over an existing one: the files it would overwrite and the
// numbers whose runs its roster would give to another name are said, and
// replaced only with --overwrite.
bool existingSchoolMayBeReplaced(const FileSystem& files, const QString& dataRoot,
                                 const std::optional<RosterImport>& roster, bool overwrite, QTextStream& out,
                                 QTextStream& err)
{
    const QStringList existing = existingSchoolFiles(dataRoot);
    QString error;
    const auto changing = roster ? numbersChangingHandsIn(files, dataRoot, roster->entries, error)
                                 : std::vector<NumberChangingHands>{};
    if (!error.isEmpty()) {
        err << error << '\n' << u"何も書きませんでした。"_s << '\n';
        return false;
    }
    QTextStream& said = overwrite ? out : err;
    if (!existing.isEmpty())
        said << u"次のファイルがもうあります (成績はそのまま残ります):\n  "_s << existing.join(u"\n  "_s) << '\n';
    if (!changing.empty())
        said << u"新しい名簿では、成績のある次の番号がほかの名前になります:\n  "_s
             << numbersChangingHandsLines(changing).join(u"\n  "_s) << '\n';
    if (overwrite || (existing.isEmpty() && changing.empty()))
        return true;
    err << u"それでよいときは --overwrite を付けて下さい。何も書きませんでした。"_s << '\n';
    return false;
}
} // namespace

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
    if (dataRootRefused(words->positional[0], err))
        return Refused;
    const QString dataRoot = dataRootItem(words->positional[0]);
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
    if (words->has(u"--roster"_s)) {
        // The grades count from the month the new school's year starts.
        roster = readRosterCsv(words->value(u"--roster"_s), settings.yearStartMonth, {}, words->has(u"--skip-bad"_s),
                               environment, out, err);
        if (!roster)
            return Refused;
    }
    if (!existingSchoolMayBeReplaced(environment.files, dataRoot, roster, words->has(u"--overwrite"_s), out, err) ||
        !folderUsable(dataRoot, words->has(u"--accept-unconfirmed"_s), environment, out))
        return Refused;
    if (const QString error = writeNewSchool(dataRoot, settings); !error.isEmpty()) {
        err << error << '\n';
        return Refused;
    }
    out << u"塾「%1」のデータを %2 に作りました。"_s.arg(settings.schoolName, dataRootItem(dataRoot)) << '\n';
    if (roster && saveRosterWith(dataRoot, roster->entries, environment, out, err) != Done)
        return Refused;
    const QString programFolder = words->has(u"--program-folder"_s) ? words->value(u"--program-folder"_s)
                                                                     : environment.defaultProgramFolder;
    if (programFolder.isEmpty()) {
        out << u"このコンピュータのドリルはまだこのデータを使いません: join で設定して下さい。"_s << '\n';
        return Done;
    }
    return writeThisComputersPathFile(dataRoot, programFolder, out, err);
}
