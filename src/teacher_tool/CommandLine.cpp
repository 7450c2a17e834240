/*
 * Runs the teacher tool's text commands. runCommand chooses a handler by the first argument; each
 * handler checks its words with readWords, validates them, then acts on the data root through the
 * roster, school setup, export and backup routines. Reports go to out and errors to err. Handlers
 * return Done, Refused or Misused, and Misused makes runCommand print the usage text; new and join
 * both finish by writing this computer's path file.
 */
#include "teacher_tool/CommandLine.h"

#include "platform/PosixFileSystem.h"
#include "roster/Roster.h"
#include "teacher_tool/Backup.h"
#include "teacher_tool/RosterExport.h"
#include "teacher_tool/RosterFile.h"
#include "teacher_tool/RosterImport.h"
#include "teacher_tool/SchoolSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {
// These are the process status values. check-folder returns the folder verdict's number instead.
enum Status { Done = 0, Refused = 1, Misused = 2 };

// A command's words: its positional arguments, the options with a value and
// the flags, as the command allows them.
struct Words {
    QStringList positional;
    std::map<QString, QString> values;
    std::set<QString> flags;
    bool has(const QString& flag) const { return flags.count(flag) > 0; }
    QString value(const QString& option) const
    {
        const auto found = values.find(option);
        return found == values.end() ? QString() : found->second;
    }
};

// arguments[0] is the command and is skipped. A value option takes the next word, even one
// starting with "--", and a repeated option keeps its last value. A value option given as the last
// word, or any unknown "--" word, refuses the whole line, as does a wrong positional count. For
// example, ["import-roster", "/d", "a.csv", "--dry-run"] gives positional {/d, a.csv} and flag
// {--dry-run}.
std::optional<Words> readWords(const QStringList& arguments, int positionalCount, const QStringList& valueOptions,
                               const QStringList& flagOptions)
{
    Words words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (valueOptions.contains(word) && i + 1 < arguments.size())
            words.values[word] = arguments[++i];
        else if (flagOptions.contains(word))
            words.flags.insert(word);
        else if (!word.startsWith(u"--"_s))
            words.positional << word;
        else
            return std::nullopt;
    }
    if (words.positional.size() != positionalCount)
        return std::nullopt;
    return words;
}

QByteArray bytesOf(const QString& path, QString& error)
{
    QFile file(path);
    // error is set only when opening fails. Callers test error rather than empty bytes, so an
    // empty file still counts as read.
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"%1 が読めません: %2"_s.arg(path, file.errorString());
        return {};
    }
    return file.readAll();
}

// Says the folder check; false when the folder must not be used.
bool folderUsable(const QString& folder, const CommandEnvironment& environment, QTextStream& out)
{
    // The check runs on nearestExistingFolder(folder) rather than on the folder itself. Only an
    // Unsafe verdict stops the caller; other verdicts are printed and allowed.
    const FolderCheck check = checkFolder(nearestExistingFolder(folder), environment.lockProbe);
    out << folderCheckText(check) << '\n';
    return check.verdict != FolderVerdict::Unsafe;
}

// The roster lines of a spreadsheet file, with its report said; nothing
// when lines were refused and the refused lines may not be skipped.
std::optional<RosterImport> readRosterCsv(const QString& csvPath, int yearStartMonth,
                                          const std::vector<RosterEntry>& existing, bool skipBad,
                                          const CommandEnvironment& environment, QTextStream& out,
                                          QTextStream& err)
{
    QString error;
    const QByteArray bytes = bytesOf(csvPath, error);
    if (!error.isEmpty()) {
        err << error << '\n';
        return std::nullopt;
    }
    RosterImport imported = importRosterCsv(
        bytes, {environment.now.date(), yearStartMonth, existing});
    for (const QString& line : imported.report)
        out << line << '\n';
    // The report is printed in every case. Any report line counts as a refusal unless --skip-bad
    // was given.
    if (!imported.report.isEmpty() && !skipBad) {
        err << u"取り込めない行があるので、何も保存しませんでした (その行を飛ばすには --skip-bad)。"_s << '\n';
        return std::nullopt;
    }
    return imported;
}

int saveRosterWith(const QString& dataRoot, const std::vector<RosterEntry>& entries,
                   const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    PosixFileSystem files;
    const RosterSave save = saveRoster(files, dataRoot, entries, environment.now);
    // Problems are printed even when the save succeeds. Success is judged by saved() alone.
    for (const QString& problem : save.problems)
        err << problem << '\n';
    if (save.error)
        err << u"名簿を保存できません: %1"_s.arg(save.error.text) << '\n';
    if (!save.saved())
        return Refused;
    out << u"名簿を保存しました (%1 人)。"_s.arg(entries.size());
    if (!save.keptCopyPath.isEmpty())
        out << u" 前の名簿は %1 に残してあります。"_s.arg(save.keptCopyPath);
    out << '\n';
    return Done;
}

int writeThisComputersPathFile(const QString& dataRoot, const QString& programFolder, QTextStream& out,
                               QTextStream& err)
{
    const PathFileWrite written = writePathFile(programFolder, dataRoot);
    if (written.error.isEmpty()) {
        out << u"このコンピュータのドリルは %1 のデータを使います。"_s.arg(dataRootItem(dataRoot)) << '\n';
        return Done;
    }
    err << written.error << '\n';
    // When only an administrator may write the path file, the command to run as administrator is
    // printed.
    if (written.needsAdministrator)
        err << u"この設定は管理者だけが書けます。管理者として次を実行して下さい:\n  "_s
            << administratorJoinCommand(dataRoot, programFolder) << '\n';
    return Refused;
}

// Steps run in order: parse, validate settings, check for existing files, check the folder, read
// the roster, write the school, save the roster, write the path file. The roster CSV is read
// before anything is written, so a bad file leaves the folder untouched.
int newSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    const auto words = readWords(arguments, 1,
                                 {u"--name"_s, u"--code"_s, u"--password"_s, u"--year-start"_s, u"--roster"_s,
                                  u"--program-folder"_s},
                                 {u"--skip-bad"_s, u"--overwrite"_s});
    // --name and --password are required; --code may be left out.
    if (!words || !words->values.count(u"--name"_s) || !words->values.count(u"--password"_s))
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    bool monthIsNumber = true;
    const SchoolSettings settings{words->value(u"--name"_s), words->value(u"--code"_s), words->value(u"--password"_s),
                                  words->values.count(u"--year-start"_s)
                                      ? words->value(u"--year-start"_s).toInt(&monthIsNumber)
                                      : 4};
    QStringList problems = settingsProblems(settings);
    if (!monthIsNumber)
        problems << u"学年の始まる月は 1 から 12 の数です。"_s;
    if (!problems.isEmpty()) {
        err << problems.join(u'\n') << '\n' << u"何も書きませんでした。"_s << '\n';
        return Refused;
    }
    // Without --overwrite, any existing school file refuses the command before any folder check or
    // write.
    if (const QStringList existing = existingSchoolFiles(dataRoot); !existing.isEmpty() && !words->has(u"--overwrite"_s)) {
        err << u"次のファイルがもうあります:\n  "_s << existing.join(u"\n  "_s) << '\n'
            << u"上書きするときは --overwrite を付けて下さい (成績と名簿はそのまま残ります)。何も書きませんでした。"_s << '\n';
        return Refused;
    }
    if (!folderUsable(dataRoot, environment, out))
        return Refused;
    std::optional<RosterImport> roster;
    if (words->values.count(u"--roster"_s)) {
        // The grades count from the month the new school's year starts.
        roster = readRosterCsv(words->value(u"--roster"_s), settings.yearStartMonth, {}, words->has(u"--skip-bad"_s),
                               environment, out, err);
        if (!roster)
            return Refused;
    }
    if (const QString error = writeNewSchool(dataRoot, settings); !error.isEmpty()) {
        err << error << '\n';
        return Refused;
    }
    out << u"塾「%1」のデータを %2 に作りました。"_s.arg(settings.schoolName, dataRootItem(dataRoot)) << '\n';
    // A failed roster save returns Refused with the new school files left in place.
    if (roster && saveRosterWith(dataRoot, roster->entries, environment, out, err) != Done)
        return Refused;
    const QString programFolder = words->values.count(u"--program-folder"_s) ? words->value(u"--program-folder"_s)
                                                                               : environment.defaultProgramFolder;
    // An empty program folder still counts as success; the data exists, but this computer does not
    // use it yet.
    if (programFolder.isEmpty()) {
        out << u"このコンピュータのドリルはまだこのデータを使いません: join で設定して下さい。"_s << '\n';
        return Done;
    }
    return writeThisComputersPathFile(dataRoot, programFolder, out, err);
}

int joinSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    const auto words = readWords(arguments, 1, {u"--program-folder"_s}, {});
    // The folder is chosen before words is checked, so the condition tests words before calling
    // value().
    const QString programFolder =
        words && words->values.count(u"--program-folder"_s) ? words->value(u"--program-folder"_s)
                                                             : environment.defaultProgramFolder;
    if (!words || programFolder.isEmpty())
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    // The folder must already hold a school's data tree; any problem found refuses the command.
    if (const QStringList problems = schoolTreeProblems(dataRoot); !problems.isEmpty()) {
        err << problems.join(u'\n') << '\n' << u"このフォルダは塾のデータとして使えません。何も書きませんでした。"_s << '\n';
        return Refused;
    }
    if (!folderUsable(dataRoot, environment, out))
        return Refused;
    return writeThisComputersPathFile(dataRoot, programFolder, out, err);
}

int checkFolderCommand(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out)
{
    const auto words = readWords(arguments, 1, {}, {});
    if (!words)
        return Misused;
    // Checks the given folder itself, not its nearest existing parent. The exit status is the
    // verdict's numeric value.
    const FolderCheck check = checkFolder(words->positional[0], environment.lockProbe);
    out << folderCheckText(check) << '\n';
    return static_cast<int>(check.verdict);
}

int importRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err)
{
    const auto words = readWords(arguments, 2, {}, {u"--dry-run"_s, u"--skip-bad"_s});
    if (!words)
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    PosixFileSystem files;
    std::vector<RosterEntry> existing;
    // The existing roster must be readable, since imported entries are merged into it and checked
    // against it.
    if (const FileError error = readRosterFile(files, dataRoot, existing)) {
        err << rosterUnreadableText(dataRoot, error) << '\n';
        return Refused;
    }
    const std::optional<RosterImport> imported =
        readRosterCsv(words->positional[1], schoolYearStartMonthOf(dataRoot).value_or(4), existing,
                      words->has(u"--skip-bad"_s), environment, out, err);
    if (!imported)
        return Refused;
    // A dry run prints every line that would be imported and saves nothing.
    if (words->has(u"--dry-run"_s)) {
        out << u"%1 行を取り込めます (--dry-run: 保存はしていません)。"_s.arg(imported->entries.size()) << '\n';
        for (const RosterEntry& entry : imported->entries)
            out << rosterFileLine(entry) << '\n';
        return Done;
    }
    return saveRosterWith(dataRoot, mergeIntoRoster(existing, imported->entries), environment, out, err);
}

int exportRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err)
{
    const auto words = readWords(arguments, 2, {}, {});
    if (!words)
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    PosixFileSystem files;
    std::vector<RosterEntry> roster;
    if (const FileError error = readRosterFile(files, dataRoot, roster)) {
        err << rosterUnreadableText(dataRoot, error) << '\n';
        return Refused;
    }
    const QByteArray csv =
        exportRosterCsv(roster, environment.now.date(), schoolYearStartMonthOf(dataRoot).value_or(4));
    if (const QString error = writeBytes(words->positional[1], csv); !error.isEmpty()) {
        err << error << '\n';
        return Refused;
    }
    out << u"名簿 (%1 人) を %2 に書き出しました。"_s.arg(roster.size()).arg(words->positional[1]) << '\n';
    return Done;
}

int backup(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    const auto words = readWords(arguments, 2, {}, {});
    if (!words)
        return Misused;
    // On failure nothing is reported as backed up. On success, the folder and file count come from
    // the result.
    const BackupResult result = backUpSchool(dataRootItem(words->positional[0]), words->positional[1], environment.now);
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
} // namespace

QString commandUsage()
{
    return u"使い方:\n"
           "  minamo-school                 窓を開きます\n"
           "  minamo-school new DATA_ROOT --name 塾の名前 [--code 12345] --password パスワード [--year-start 4]\n"
           "                [--roster 名簿.csv [--skip-bad]] [--program-folder DIR] [--overwrite]\n"
           "  minamo-school join DATA_ROOT --program-folder DIR\n"
           "  minamo-school check-folder DIR\n"
           "  minamo-school import-roster DATA_ROOT 名簿.csv [--dry-run] [--skip-bad]\n"
           "  minamo-school export-roster DATA_ROOT 名簿.csv\n"
           "  minamo-school backup DATA_ROOT DEST_FOLDER\n"_s;
}

int runCommand(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out, QTextStream& err)
{
    // value(0) gives an empty string when there are no arguments, which falls through to Misused
    // and prints the usage.
    const QString command = arguments.value(0);
    int status = Misused;
    if (command == u"--help"_s) {
        out << commandUsage();
        return Done;
    }
    if (command == u"new"_s)
        status = newSchool(arguments, environment, out, err);
    else if (command == u"join"_s)
        status = joinSchool(arguments, environment, out, err);
    else if (command == u"check-folder"_s)
        status = checkFolderCommand(arguments, environment, out);
    else if (command == u"import-roster"_s)
        status = importRoster(arguments, environment, out, err);
    else if (command == u"export-roster"_s)
        status = exportRoster(arguments, environment, out, err);
    else if (command == u"backup"_s)
        status = backup(arguments, environment, out, err);
    // An unknown command keeps Misused, so it too gets the usage text on err.
    if (status == Misused)
        err << commandUsage();
    return status;
}
