// minamo-school: the teacher's tool of ミナモドリル. Without arguments it
// opens its window; with a command it works without one, and without a
// display (minamo-school --help lists the commands).

#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/QtJapaneseTexts.h"
#include "platform/QtPlatform.h"
#include "platform/SystemServices.h"
#include "teacher_tool/command_line/CommandLine.h"
#include "teacher_tool/school/FolderCheck.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/windows/SchoolWindow.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>


namespace {
// The drill program installed beside the tool, whose path file a new
// school or a joining computer sets; empty when there is none.
QString installedProgramFolder()
{
    const QString folder = QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
                               .filePath(kProgramFolderName);
    return QFileInfo(folder).isDir() ? folder : QString();
}

// The folder check's second process: this tool again.
LockProbe selfAsLockProbe() { return {QCoreApplication::applicationFilePath(), {kLockProbeArgument}}; }

int runCommandLine(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == kLockProbeArgument)
        return runLockProbe(arguments.value(1));
    QTextStream out(stdout), err(stderr);
    PosixFileSystem files;
    SystemClock clock;
    ProgramHold hold;
    QtProgramControl program;
    const CommandEnvironment environment{files,
                                         {hold, clock, program},
                                         QDateTime::currentDateTime(),
                                         selfAsLockProbe(),
                                         installedProgramFolder(),
                                         runsAsAdministrator()};
    return runCommand(arguments, environment, out, err);
}

int runWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    installQtJapaneseTexts();
    RealTeacherContext real(selfAsLockProbe(), installedProgramFolder());
    SchoolWindow window(real.context());
    if (!window.admitTeacher())
        return 1;
    window.show();
    return application.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    return argc > 1 ? runCommandLine(argc, argv) : runWindow(argc, argv);
}
