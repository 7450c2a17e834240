// minamo-school: the teacher's tool of ミナモドリル. With a command it works
// without a window (minamo-school --help lists the commands).

#include "teacher_tool/CommandLine.h"
#include "teacher_tool/FolderCheck.h"
#include "teacher_tool/SchoolSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
// The drill program installed beside the tool, whose path file a new
// school or a joining computer sets; empty when there is none.
QString installedProgramFolder()
{
    const QString folder = QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
                               .filePath(kProgramFolderName);
    return QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == kLockProbeArgument)
        return runLockProbe(arguments.value(1));
    QTextStream out(stdout), err(stderr);
    if (arguments.isEmpty()) {
        err << "minamo-school: the window is not built yet; use a command.\n" << commandUsage();
        return 2;
    }
    const CommandEnvironment environment{QDateTime::currentDateTime(),
                                         {QCoreApplication::applicationFilePath(), {kLockProbeArgument}},
                                         installedProgramFolder()};
    return runCommand(arguments, environment, out, err);
}
