/*
 * Steps shared by several commands: refusing a typed data root, the folder check with its
 * --accept-unconfirmed rule, reading and importing a roster CSV, saving a roster and reporting the
 * save, writing this computer's path file, and writing an export file. Each step prints its own
 * explanation to out or err and returns either whether to go on or an exit status.
 */
#include "teacher_tool/command_line/CommandSteps.h"

#include "school_files/SchoolPaths.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/school/FolderCheck.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

bool dataRootRefused(const QString& typed, QTextStream& err)
{
    // An empty problem text means the typed data root is usable; the function returns true when it
    // is refused.
    const QString problem = dataRootProblem(typed);
    if (!problem.isEmpty())
        err << problem << '\n' << u"何も書きませんでした。"_s << '\n';
    return !problem.isEmpty();
}

bool folderUsable(const QString& folder, bool acceptUnconfirmed, const CommandEnvironment& environment,
                  QTextStream& out)
{
    const FolderCheck check = checkDataRoot(folder, environment.lockProbe);
    out << folderCheckText(check) << '\n';
    if (check.verdict == FolderVerdict::CannotConfirm && !acceptUnconfirmed)
        out << u"警告を読んだうえでこのフォルダを使うときは --accept-unconfirmed を付けて下さい。何も書きませんでした。"_s
            << '\n';
    // Safe always passes; cannot confirm passes only with --accept-unconfirmed; unsafe never
    // passes and prints only the check text.
    return check.verdict == FolderVerdict::Safe || (check.verdict == FolderVerdict::CannotConfirm && acceptUnconfirmed);
}

std::optional<RosterImport> readRosterCsv(const QString& csvPath, int yearStartMonth,
                                          const std::vector<RosterEntry>& existing, bool skipBad,
                                          const CommandEnvironment& environment, QTextStream& out,
                                          QTextStream& err)
{
    QByteArray bytes;
    if (const QString error = readSpreadsheetFile(environment.files, csvPath, bytes); !error.isEmpty()) {
        err << error << '\n';
        return std::nullopt;
    }
    // The import is given today's date and the month the school year starts.
    RosterImport imported = importRosterCsv(
        bytes, {environment.now.date(), yearStartMonth, existing});
    for (const QString& line : imported.report)
        out << line << '\n';
    // Any reported line refuses the whole import unless --skip-bad is given. With it, the reported
    // lines stay printed and the remaining rows are returned.
    if (!imported.report.isEmpty() && !skipBad) {
        err << u"取り込めない行があるので、何も保存しませんでした (その行を飛ばすには --skip-bad)。"_s << '\n';
        return std::nullopt;
    }
    return imported;
}

int saveRosterWith(const QString& dataRoot, const std::vector<RosterEntry>& entries,
                   const CommandEnvironment& environment, QTextStream& out, QTextStream& err,
                   const std::optional<RosterFileBytes>& asRead)
{
    // The roster's state as it was read is passed on to saveRoster, and the outcome is reported
    // with the count of entries being saved.
    return reportRosterSave(saveRoster(environment.files, dataRoot, entries, environment.now, asRead), entries.size(),
                            out, err);
}

int reportRosterSave(const RosterSave& save, std::size_t count, QTextStream& out, QTextStream& err)
{
    for (const QString& problem : save.problems)
        err << problem << '\n';
    // Problems, the write error and a roster saved elsewhere since it was read are all printed
    // before saved() decides the status.
    if (save.error)
        err << u"名簿を保存できません: %1"_s.arg(save.errorText) << '\n';
    if (save.changedSinceRead)
        err << u"名簿は、読んだ後にほかで保存されています。何も保存しませんでした。もう一度実行して下さい。"_s << '\n';
    if (!save.saved())
        return Refused;
    // The count is that of the saved entries: 30 entries print (30 人).
    out << u"名簿を保存しました (%1 人)。"_s.arg(count);
    if (!save.keptCopyPath.isEmpty())
        out << u" 前の名簿は %1 に残してあります。"_s.arg(save.keptCopyPath);
    out << '\n';
    return Done;
}

int writeThisComputersPathFile(FileSystem& files, const QString& dataRoot, const QString& programFolder,
                               QTextStream& out, QTextStream& err)
{
    // The path file goes beside the program's folder: a mistyped folder
    // would put it into whatever folder its parent is.
    if (!QFileInfo(programFolder).isDir()) {
        err << u"ドリルのフォルダ %1 がありません。このコンピュータのドリルの設定は書きませんでした。"_s.arg(programFolder)
            << '\n';
        return Refused;
    }
    const PathFileWrite written = writePathFile(files, programFolder, dataRoot);
    // An empty error text means the path file was written.
    if (written.error.isEmpty()) {
        out << u"このコンピュータのドリルは %1 のデータを使います。"_s.arg(dataRootItem(dataRoot)) << '\n';
        return Done;
    }
    err << written.error << '\n';
    if (written.needsAdministrator)
        err << u"この設定は管理者だけが書けます。管理者として次を実行して下さい:\n  "_s
            << administratorJoinCommand(dataRoot, programFolder) << '\n';
    return Refused;
}

bool writeExport(FileSystem& files, const QString& dataRoot, const QString& path, const QByteArray& csv,
                 QTextStream& err)
{
    // Refuses an export path that is one of the school's files, so an export cannot overwrite the
    // school's data.
    if (isSchoolFile(dataRoot, path)) {
        err << u"%1 は塾のデータのファイルです。書き出しには別のファイル名を指定して下さい。何も書きませんでした。"_s.arg(path)
            << '\n';
        return false;
    }
    // The whole file is written with replaceFile; a failure names the path and the error text.
    if (const FileError error = files.replaceFile(path, csv)) {
        err << u"%1 に書き込めません: %2"_s.arg(path, error.text) << '\n';
        return false;
    }
    return true;
}
