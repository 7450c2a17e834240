// join: this computer's drill program pointed at an existing school.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "school_files/SchoolPaths.h"
#include "teacher_tool/school/SchoolJoining.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

namespace {
// The administrator's part of joining: the one write of this computer's
// path file. The tree and the folder were checked by the teacher's own
// join, which printed this command; nothing in the shared folder is opened
// with the administrator's rights.
int writePathFileAsAdministrator(FileSystem& files, const QString& dataRoot, const QString& programFolder,
                                 QTextStream& out, QTextStream& err)
{
    if (const QString problem = administratorPathFileProblem(dataRoot); !problem.isEmpty()) {
        err << problem << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    return writeThisComputersPathFile(files, dataRoot, programFolder, out, err);
}
} // namespace

int runJoinSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                  QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 1,
                                                    .valueOptions = {u"--program-folder"_s},
                                                    .flags = {u"--accept-unconfirmed"_s}});
    const QString programFolder =
        words && words->has(u"--program-folder"_s) ? words->value(u"--program-folder"_s)
                                                   : environment.defaultProgramFolder;
    if (!words)
        return Misused;
    if (programFolder.isEmpty()) {
        err << u"このツールと同じフォルダに %1/ がありません: --program-folder でドリルのフォルダを指定して下さい。"_s.arg(
                   kProgramFolderName)
            << '\n';
        return Misused;
    }
    if (environment.administrator)
        return writePathFileAsAdministrator(environment.files, words->positional[0], programFolder, out, err);
    const SchoolToJoin school = schoolToJoin(environment.files, words->positional[0]);
    if (school.fault != SchoolToJoin::Fault::None) {
        err << school.problems.join(u'\n') << '\n';
        if (school.fault == SchoolToJoin::Fault::Tree)
            err << u"このフォルダは塾のデータとして使えません。"_s;
        err << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    if (!folderUsable(school.dataRoot, words->has(u"--accept-unconfirmed"_s), environment, out))
        return Refused;
    return writeThisComputersPathFile(environment.files, school.dataRoot, programFolder, out, err);
}
