// export-results and export-answers: the runs of a period, a class or a
// child, and their answers, as a spreadsheet's CSV file.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"
#include "teacher_tool/command_line/ReportScopeWords.h"

#include "teacher_tool/reports/ResultsExport.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

namespace {
// The words, scope and history of an export command; the status when
// they cannot be had.
struct ExportRequest {
    QString dataRoot;
    QString csvPath;
    ReportScope scope;
    SchoolHistory history;
};

// Reads what both exports share: two positional words (data root and CSV path), --from and --to,
// and the command's own scope options, then the scope, then the school's history. It returns Done
// with `request` filled, or the first status that is not Done: Misused for bad words, Refused for
// reversed dates or an unreadable history. On any status but Done the request is only partly
// filled.
int readExportRequest(const QStringList& arguments, const QStringList& scopeOptions,
                      const CommandEnvironment& environment, ExportRequest& request, QTextStream& err)
{
    const auto words = readCommandWords(
        arguments, {.positionalCount = 2, .valueOptions = QStringList{u"--from"_s, u"--to"_s} + scopeOptions});
    if (!words)
        return Misused;
    // The scope is read before any file is touched, so a badly typed date fails without reading
    // the data root.
    if (const int status = readReportScope(*words, environment.now.date(), request.scope, err); status != Done)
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
} // namespace

// Only --grade is accepted here, so --student is an unknown option and a misuse; the runs are a
// grade's or the whole school's.
int runExportResults(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                     QTextStream& err)
{
    ExportRequest request;
    if (const int status = readExportRequest(arguments, {u"--grade"_s}, environment, request, err); status != Done)
        return status;
    const QByteArray csv = exportResultsCsv(request.history, request.scope);
    if (!writeExport(environment.files, request.dataRoot, request.csvPath, csv, err))
        return Refused;
    // The count said is of the scope's runs, taken again from the history rather than counted in
    // the CSV.
    out << u"%1 回分の成績を %2 に書き出しました。"_s.arg(request.scope.takenRuns(request.history).size())
               .arg(request.csvPath)
        << '\n';
    return Done;
}

// Answers are read from the runs' files by exportAnswersCsv, which can fail on its own after the
// history was read; then nothing is written.
int runExportAnswers(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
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
    // This count holds only if every row, the last included, ends in \r\n: a header and three
    // answer rows give 4 − 1 = 3.
    const qsizetype answers = csv.count("\r\n") - 1; // a row per answer below the header, none with a line break
    out << u"%1 問分の答えを %2 に書き出しました。"_s.arg(answers).arg(request.csvPath) << '\n';
    return Done;
}
