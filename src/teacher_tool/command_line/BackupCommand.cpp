// backup: a copy of the school's files in a folder of its own.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "teacher_tool/school/Backup.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

// Takes exactly two positional words: the data root, passed through dataRootItem, and the
// destination folder. Any error text refuses the command with both that text and a note that the
// backup did not finish. Otherwise it prints the backup folder and the number of files copied.
int runBackup(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 2});
    if (!words)
        return Misused;
    const BackupResult result = backUpSchool(environment.files, environment.waits, dataRootItem(words->positional[0]),
                                             words->positional[1], environment.now);
    if (!result.error.isEmpty()) {
        err << result.error << '\n' << u"バックアップは終わっていません。"_s << '\n';
        return Refused;
    }
    out << u"%1 に %2 個のファイルをバックアップしました。戻すときは、中身をデータのフォルダにコピーして下さい。"_s
               .arg(result.folder)
               .arg(result.files.size())
        << '\n';
    return Done;
}
