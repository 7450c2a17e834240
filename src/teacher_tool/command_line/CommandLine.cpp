/*
 * Dispatches the command-line tool. runCommand reads the first argument as the command name. It
 * answers --help itself and hands check-folder its own exit statuses. It looks up every other name
 * in a fixed table and prints the usage after any Misused status, including for an unknown name.
 * commandUsage fills its placeholders from the program's constants, so the text follows them.
 */
#include "teacher_tool/command_line/CommandLine.h"

#include "teacher_tool/command_line/Commands.h"
#include "teacher_tool/command_line/CommandSteps.h"

#include "drill/Levels.h"
#include "school_files/SchoolPaths.h"
#include "teacher_tool/reports/HardFacts.h"
#include "teacher_tool/school/FolderLockCheck.h"

#include <map>

using namespace Qt::StringLiterals;

// The one usage text: --help, every command line that cannot be understood
// and the README show it, and a test holds it to what the commands accept.
QString commandUsage()
{
    // arg() replaces the lowest-numbered placeholder first, so the calls below fill %1, %2, %3 and
    // %4 in that order wherever each appears in the text.
    return u"使い方:\n"
           "  minamo-school                 窓を開きます\n"
           "  minamo-school new DATA_ROOT --name 塾の名前 [--code 12345] --password パスワード [--year-start 4]\n"
           "                [--roster 名簿.csv [--skip-bad]] [--program-folder DIR] [--overwrite]\n"
           "                [--accept-unconfirmed]\n"
           "  minamo-school join DATA_ROOT [--program-folder DIR] [--accept-unconfirmed]\n"
           "  minamo-school check-folder DIR [--hold 秒数 | --probe]\n"
           "  minamo-school import-roster DATA_ROOT 名簿.csv [--dry-run] [--skip-bad]\n"
           "  minamo-school export-roster DATA_ROOT 名簿.csv\n"
           "  minamo-school export-results DATA_ROOT 成績.csv [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--grade 小3]\n"
           "  minamo-school export-answers DATA_ROOT 答え.csv [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--student 番号]\n"
           "  minamo-school hard-facts DATA_ROOT (--student 番号 | --grade 小3 | --school) [--from YYYY-MM-DD]\n"
           "                [--to YYYY-MM-DD] [--level 1..%4]\n"
           "  minamo-school backup DATA_ROOT DEST_FOLDER\n"
           "  minamo-school --help          この使い方を表示します\n"
           "--program-folder を省くと、このツールと同じフォルダの %1/ を使います (それがないときの join には必要です)。\n"
           "--hold の秒数は 1 から %2 です。\n"
           "hard-facts は --from を省くと --to (省くと今日) までの %3 日です。\n"
           "終了コード: 0 できた、1 できなかった、2 コマンドの書き方の誤り (check-folder は 0 安全、1 危険、2 確かめられない)。\n"_s
        .arg(kProgramFolderName)
        .arg(kLongestLockHoldSeconds)
        .arg(kDefaultPeriodDays)
        .arg(kLevelCount);
}

int runCommand(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    using Command = int (*)(const QStringList&, const CommandEnvironment&, QTextStream&, QTextStream&);
    // The table is built once and shared by every call.
    static const std::map<QString, Command> commands{
        {u"new"_s, runNewSchool},
        {u"join"_s, runJoinSchool},
        {u"import-roster"_s, runImportRoster},
        {u"export-roster"_s, runExportRoster},
        {u"export-results"_s, runExportResults},
        {u"export-answers"_s, runExportAnswers},
        {u"hard-facts"_s, runHardFacts},
        {u"backup"_s, runBackup},
    };
    // With no arguments value(0) is empty, which matches no command, so the result is Misused with
    // the usage printed.
    const QString name = arguments.value(0);
    if (name == u"--help"_s) {
        out << commandUsage();
        return Done;
    }
    if (name == u"check-folder"_s)
        return runCheckFolder(arguments, environment, out, err); // its 2 is a verdict: it says its usage itself
    const auto command = commands.find(name);
    // A command's own status is returned as it stands; only Misused adds the usage.
    const int status = command == commands.end() ? Misused : command->second(arguments, environment, out, err);
    if (status == Misused)
        err << commandUsage();
    return status;
}
