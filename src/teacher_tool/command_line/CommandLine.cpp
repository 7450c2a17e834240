#include "teacher_tool/command_line/CommandLine.h"

#include "teacher_tool/command_line/Commands.h"
#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "drill/Levels.h"
#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "school_files/CriteriaTable.h"
#include "school_files/Roster.h"
#include "teacher_tool/school/Backup.h"
#include "teacher_tool/school/FolderLockCheck.h"
#include "teacher_tool/reports/ResultsExport.h"
#include "teacher_tool/reports/HardFacts.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterExport.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/roster/RosterImport.h"
#include "teacher_tool/reports/SchoolHistory.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/roster/StudentRuns.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// A day as a teacher types it: 2026-04-01 (or 2026/4/1).
std::optional<QDate> typedDate(const QString& text)
{
    const QDate date = QDate::fromString(QString(text).replace(u'/', u'-'), u"yyyy-M-d"_s);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A grade as the name list shows it ("小3", "幼-", "大+").
std::optional<QString> typedGrade(const QString& text)
{
    const std::optional<int> grade = gradeNumberOfLabel(text);
    return grade ? std::optional(ShortGradeLabel(*grade)) : std::nullopt;
}

// Whose runs an export takes, and from when to when (--from, --to,
// --grade, --student as the command allows); a period not given is the
// whole history, or with LastDaysByDefault the last 30 days as the picture
// of hard facts takes them. What cannot be read is said, and the status
// returned.
enum PeriodDefault { WholeHistory, LastDaysByDefault };
int readExportScope(const CommandWords& words, const QDate& today, ReportScope& scope, QTextStream& err,
                    PeriodDefault period = WholeHistory)
{
    scope.today = today;
    for (const auto& [option, day] : {std::pair{u"--from"_s, &scope.from}, std::pair{u"--to"_s, &scope.to}}) {
        if (!words.has(option))
            continue;
        *day = typedDate(words.value(option));
        if (!*day) {
            err << u"%1 の日付「%2」が読めません。2026-04-01 のように書いて下さい。"_s.arg(option, words.value(option))
                << '\n';
            return Misused;
        }
    }
    if (period == LastDaysByDefault) {
        scope.to = scope.to.value_or(today);
        scope.from = scope.from.value_or(defaultPeriodStart(*scope.to));
    }
    if (scope.from && scope.to && *scope.from > *scope.to) {
        err << u"--from の日付 (%1) が --to の日付 (%2) より後です。何も書きませんでした。"_s.arg(
                   scope.from->toString(Qt::ISODate), scope.to->toString(Qt::ISODate))
            << '\n';
        return Refused;
    }
    if (words.has(u"--grade"_s)) {
        const std::optional<QString> grade = typedGrade(words.value(u"--grade"_s));
        if (!grade) {
            err << u"学年「%1」がわかりません。小3、中1、幼2 のように書いて下さい。"_s.arg(words.value(u"--grade"_s)) << '\n';
            return Misused;
        }
        scope.kind = ReportScope::Kind::Grade;
        scope.grade = *grade;
    }
    if (words.has(u"--student"_s)) {
        bool isNumber = false;
        const int student = words.value(u"--student"_s).toInt(&isNumber);
        if (!isNumber || student < 1 || student > kMaxStudentNo) {
            err << u"生徒の番号「%1」は 1 から %2 の数ではありません。"_s.arg(words.value(u"--student"_s)).arg(kMaxStudentNo)
                << '\n';
            return Misused;
        }
        scope.kind = ReportScope::Kind::Student;
        scope.studentNo = student;
    }
    return Done;
}

// The words, scope and history of an export command; the status when
// they cannot be had.
struct ExportRequest {
    QString dataRoot;
    QString csvPath;
    ReportScope scope;
    SchoolHistory history;
};
int readExportRequest(const QStringList& arguments, const QStringList& scopeOptions,
                      const CommandEnvironment& environment, ExportRequest& request, QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 2,
                                                    .valueOptions = QStringList{u"--from"_s, u"--to"_s} + scopeOptions});
    if (!words)
        return Misused;
    if (const int status = readExportScope(*words, environment.now.date(), request.scope, err); status != Done)
        return status;
    request.dataRoot = dataRootItem(words->positional[0]);
    request.csvPath = words->positional[1];
    FileSystem& files = environment.files;
    if (const QString error = readSchoolHistory(files, request.dataRoot, request.history); !error.isEmpty()) {
        err << error << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    return Done;
}

int exportResults(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                  QTextStream& err)
{
    ExportRequest request;
    if (const int status = readExportRequest(arguments, {u"--grade"_s}, environment, request, err); status != Done)
        return status;
    if (!writeExport(environment.files, request.dataRoot, request.csvPath, exportResultsCsv(request.history, request.scope), err))
        return Refused;
    out << u"%1 回分の成績を %2 に書き出しました。"_s.arg(request.scope.takenRuns(request.history).size())
               .arg(request.csvPath)
        << '\n';
    return Done;
}

int exportAnswers(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                  QTextStream& err)
{
    ExportRequest request;
    if (const int status = readExportRequest(arguments, {u"--student"_s}, environment, request, err); status != Done)
        return status;
    FileSystem& files = environment.files;
    QByteArray csv;
    if (const QString error = exportAnswersCsv(files, request.history, request.scope, csv); !error.isEmpty()) {
        err << error << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    if (!writeExport(environment.files, request.dataRoot, request.csvPath, csv, err))
        return Refused;
    const qsizetype answers = csv.count("\r\n") - 1; // a row per answer below the header, none with a line break
    out << u"%1 問分の答えを %2 に書き出しました。"_s.arg(answers).arg(request.csvPath) << '\n';
    return Done;
}

int hardFacts(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 1,
                                                    .valueOptions = {u"--from"_s, u"--to"_s, u"--student"_s,
                                                                     u"--grade"_s, u"--level"_s},
                                                    .flags = {u"--school"_s}});
    if (!words || words->has(u"--student"_s) + words->has(u"--grade"_s) + words->has(u"--school"_s) != 1)
        return Misused; // exactly one of a child, a grade and the school
    std::optional<int> level;
    if (words->has(u"--level"_s)) {
        bool isNumber = false;
        level = words->value(u"--level"_s).toInt(&isNumber);
        if (!isNumber || !isOfferedLevel(*level)) {
            err << u"レベル「%1」は 1 から %2 の数ではありません。"_s.arg(words->value(u"--level"_s)).arg(kLevelCount)
                << '\n';
            return Misused;
        }
    }
    ReportScope scope;
    if (const int status = readExportScope(*words, environment.now.date(), scope, err, LastDaysByDefault);
        status != Done)
        return status;
    const QString dataRoot = dataRootItem(words->positional[0]);
    FileSystem& files = environment.files;
    SchoolHistory history;
    if (const QString error = readSchoolHistory(files, dataRoot, history); !error.isEmpty()) {
        err << error << '\n';
        return Refused;
    }
    const ScopedReport scoped = hardFactsOf(files, history, scope, level);
    if (!scoped.error.isEmpty()) {
        err << scoped.error << '\n';
        return Refused;
    }
    out << reportTitle(history, scope) << '\n' << periodLine(scoped.report) << '\n';
    for (const LevelFacts& facts : scoped.report.levels) {
        out << levelHeading(history.levelNames, facts.grid.level) << '\n';
        for (const QString& line : hardestLines(facts))
            out << u"  "_s << line << '\n';
    }
    return Done;
}

} // namespace

// The one usage text: --help, every command line that cannot be understood
// and the README show it, and a test holds it to what the commands accept.
QString commandUsage()
{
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
    const QString command = arguments.value(0);
    int status = Misused;
    if (command == u"--help"_s) {
        out << commandUsage();
        return Done;
    }
    if (command == u"new"_s)
        status = runNewSchool(arguments, environment, out, err);
    else if (command == u"join"_s)
        status = runJoinSchool(arguments, environment, out, err);
    else if (command == u"check-folder"_s)
        return runCheckFolder(arguments, environment, out, err);
    else if (command == u"import-roster"_s)
        status = runImportRoster(arguments, environment, out, err);
    else if (command == u"export-roster"_s)
        status = runExportRoster(arguments, environment, out, err);
    else if (command == u"export-results"_s)
        status = exportResults(arguments, environment, out, err);
    else if (command == u"export-answers"_s)
        status = exportAnswers(arguments, environment, out, err);
    else if (command == u"hard-facts"_s)
        status = hardFacts(arguments, environment, out, err);
    else if (command == u"backup"_s)
        status = runBackup(arguments, environment, out, err);
    if (status == Misused)
        err << commandUsage();
    return status;
}
