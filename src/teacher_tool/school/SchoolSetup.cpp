/*
 * Gathers the file-level steps of setting up a school and pointing a computer at it. These cover
 * naming a data root, listing and writing a new school's files, checking that an existing tree can
 * be read, reading the school's settings, writing the path file directly or with administrator
 * rights, and telling whether a path is one of the school's own files. Data roots pass through
 * dataRootItem, which makes them absolute with one trailing slash, the form the path file holds.
 * Writers stop at the first failing step, while schoolTreeProblems gathers every problem it finds.
 */
#include "teacher_tool/school/SchoolSetup.h"

#include "platform/PosixFileSystem.h" // runsAsAdministrator
#include "platform/TextFile.h"
#include "school_files/CommonSettings.h"
#include "school_files/CriteriaTable.h"
#include "school_files/Roster.h"
#include "sound/SoundTable.h"
#include "teacher_tool/school/SoundRecordings.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
QString criteriaPath(const QString& dataRoot) { return criteriaFilePath(programDataFolderOf(dataRoot)); }
} // namespace

QString dataRootItem(const QString& folder)
{
    // cleanPath resolves . and .. and drops a trailing slash, and one slash is then added back.
    // For example, "data/" typed in /home/t becomes /home/t/data/, while "/" stays "/".
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    return absolute.endsWith(u'/') ? absolute : absolute + u'/';
}

QString dataRootProblem(const QString& folder)
{
    // A name of spaces only counts as empty.
    if (folder.trimmed().isEmpty())
        return u"データのフォルダを入れて下さい。"_s;
    if (const auto control = controlCharacterProblem(folder, u"データのフォルダの名前"_s))
        return *control;
    // The path file names the folder in double quotes.
    if (folder.contains(u'"'))
        return u"データのフォルダの名前に「\"」は使えません。"_s;
    return {};
}

QStringList existingSchoolFiles(const QString& dataRoot)
{
    QStringList written{commonSettingsPath(dataRoot), criteriaPath(dataRoot), soundTablePath(dataRoot)};
    const QDir soundFolder(soundFolderOf(dataRoot));
    for (const QString& recording : cueRecordingNames())
        written << soundFolder.filePath(recording);
    QStringList existing;
    for (const QString& path : written)
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            existing << path;
    return existing;
}

QString writeNewSchool(FileSystem& files, const QString& dataRoot, const SchoolSettings& settings)
{
    // The checks run again here, so a caller that reaches this without createNewSchool still
    // writes nothing on bad input.
    if (const QString problem = dataRootProblem(dataRoot); !problem.isEmpty())
        return problem;
    if (const QStringList problems = settingsProblems(settings); !problems.isEmpty())
        return problems.join(u'\n');
    const QString programData = programDataFolderOf(dataRoot);
    // The order matters: the program data folder must exist before the files in it are written.
    // The first failure ends the loop, and files from earlier steps stay.
    const std::function<QString()> steps[] = {
        [&] { return QDir().mkpath(programData) ? QString() : u"フォルダ %1 を作れません"_s.arg(programData); },
        [&] { return writeTextFile(files, commonSettingsPath(dataRoot), commonSettingsLines(settings)); },
        [&] { return writeBytes(files, criteriaPath(dataRoot), startingCriteriaBytes()); },
        [&] { return writeSoundFolder(files, soundFolderOf(dataRoot)); },
        [&] {
            // An existing roster is kept as it is; only a missing one is created, empty.
            return QFileInfo::exists(rosterPath(dataRoot)) ? QString() : writeBytes(files, rosterPath(dataRoot), {});
        },
    };
    for (const auto& step : steps)
        if (QString error = step(); !error.isEmpty())
            return error;
    return {};
}

namespace {
// The file's bytes, or why a drill program could not read it.
QString readForCheck(const FileSystem& files, const QString& path, QByteArray& bytes)
{
    const FileError error = files.readFile(path, bytes);
    if (error.kind == FileError::Kind::NotFound)
        return u"%1 がありません。"_s.arg(path);
    if (error)
        return u"%1 が読めません: %2"_s.arg(path, error.text);
    return {};
}
} // namespace

QStringList schoolTreeProblems(const FileSystem& files, const QString& dataRoot)
{
    QStringList problems;
    QByteArray bytes;
    CommonSettings settings;
    SettingsFailure failure;
    // Each file is checked on its own, first for whether it can be read at all and then for
    // whether it parses, so one bad file does not hide problems in the others.
    if (QString error = readForCheck(files, commonSettingsPath(dataRoot), bytes); !error.isEmpty())
        problems << error;
    else if (!readCommonSettings(files, dataRoot, settings, failure))
        problems << u"%1 が読めません: %2"_s.arg(failure.path, failure.errorText);
    QString why;
    CriteriaTable criteria;
    if (QString error = readForCheck(files, criteriaPath(dataRoot), bytes); !error.isEmpty())
        problems << error;
    else if (!parseCriteriaTable(bytes, criteria, why))
        problems << u"%1 が読めません: %2"_s.arg(criteriaPath(dataRoot), why);
    SoundTable sounds{};
    if (QString error = readForCheck(files, soundTablePath(dataRoot), bytes); !error.isEmpty())
        problems << error;
    else if (!parseSoundTable(bytes, sounds, why))
        problems << u"%1 が読めません: %2"_s.arg(soundTablePath(dataRoot), why);
    // The roster only has to be readable; its content is not parsed here.
    if (QString error = readForCheck(files, rosterPath(dataRoot), bytes); !error.isEmpty())
        problems << error;
    return problems;
}

namespace {
// The failure detail is dropped: these callers only need to know whether the settings could be
// read.
std::optional<CommonSettings> commonSettingsOf(const FileSystem& files, const QString& dataRoot)
{
    CommonSettings settings;
    SettingsFailure failure;
    return readCommonSettings(files, dataRoot, settings, failure) ? std::optional(settings) : std::nullopt;
}
} // namespace

std::optional<int> schoolYearStartMonthOf(const FileSystem& files, const QString& dataRoot)
{
    const std::optional<CommonSettings> settings = commonSettingsOf(files, dataRoot);
    return settings ? std::optional(settings->SchoolYearStartMonth) : std::nullopt;
}

std::optional<SchoolIdentity> schoolIdentityOf(const FileSystem& files, const QString& dataRoot)
{
    const std::optional<CommonSettings> settings = commonSettingsOf(files, dataRoot);
    if (!settings)
        return std::nullopt;
    return SchoolIdentity{settings->SchoolName, settings->SchoolCode, settings->TeacherPassword};
}

std::optional<QString> dataRootOfComputer(const FileSystem& files, const QString& programFolder)
{
    QString root;
    SettingsFailure failure;
    // A path file that names no folder counts as no school.
    if (!readPathFile(files, programFolder, root, failure) || root.isEmpty())
        return std::nullopt;
    return dataRootItem(root);
}

QString nearestExistingFolder(const QString& path)
{
    QFileInfo folder(QDir(path).absolutePath());
    // Walks up one parent at a time until something exists. For example, /srv/a/b with only /srv
    // present gives /srv; "/" ends the walk.
    while (!folder.exists() && folder.absoluteFilePath() != u"/"_s)
        folder = QFileInfo(folder.absolutePath());
    return folder.absoluteFilePath();
}

QString cleanPathFileFor(const QString& programFolder)
{
    // The folder is made absolute first, so a relative program folder still gives a full path.
    return QDir::cleanPath(pathFileFor(QDir(programFolder).absolutePath()));
}

PathFileWrite writePathFile(FileSystem& files, const QString& programFolder, const QString& dataRoot)
{
    const QString link = cleanPathFileFor(programFolder);
    // The link stays: its target is what the program reads.
    const QString path = QFileInfo(link).isSymLink() ? QFileInfo(link).symLinkTarget() : link;
    const QString error = writeTextFile(files, path, pathFileLines(dataRootItem(dataRoot)));
    if (error.isEmpty())
        return {};
    const QFileInfo file(path);
    // denied tells the caller a retry with administrator rights may help. It is set when this
    // process is not already administrator and the file cannot be written, or its folder when the
    // file does not exist yet.
    const bool denied =
        !runsAsAdministrator() && !(file.exists() ? file : QFileInfo(file.absolutePath())).isWritable();
    return {error, denied};
}

QString administratorPathFileProblem(const QString& dataRoot)
{
    if (const QString problem = dataRootProblem(dataRoot); !problem.isEmpty())
        return problem;
    const QFileInfo folder(dataRoot);
    // A relative path is refused rather than resolved against the current folder.
    if (!folder.isAbsolute())
        return u"データのフォルダ %1 は / で始まる絶対パスで指定して下さい。"_s.arg(dataRoot);
    if (!folder.isDir())
        return u"データのフォルダ %1 がありません。"_s.arg(dataRoot);
    return {};
}

QString shellQuoted(const QString& argument)
{
    // Each ' ends the quote, adds an escaped quote and reopens it. For example, it's becomes
    // 'it'\''s'.
    return u'\'' + QString(argument).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

QString administratorStepFailure(const AdministratorStepEnd& end)
{
    // The program's own output, when there is any, goes on a line of its own after the message.
    const QString said = end.output.trimmed().isEmpty() ? QString() : u"\n"_s + end.output.trimmed();
    if (!end.started)
        return u"管理者の権限を求めるプログラム (pkexec) を起動できませんでした: %1"_s.arg(end.errorText);
    if (end.crashed)
        return u"管理者の権限での書き込みが途中で止まりました。"_s + said;
    // 126 and 127 are the codes pkexec uses for a refused or dismissed authorization and for
    // failed authentication.
    switch (end.exitCode) {
    case 0: return {};
    case 126: return u"管理者の認証が取り消されたか、許可されませんでした。"_s + said;
    case 127: return u"管理者の認証ができませんでした。"_s + said;
    default: return u"管理者の権限での書き込みができませんでした (終了コード %1)。"_s.arg(end.exitCode) + said;
    }
}

QString administratorJoinCommand(const QString& dataRoot, const QString& programFolder)
{
    // Both arguments are quoted, and the data root is given in its path-file form with the
    // trailing slash.
    return u"sudo minamo-school join %1 --program-folder %2"_s.arg(shellQuoted(dataRootItem(dataRoot)),
                                                                  shellQuoted(programFolder));
}

namespace {
// Where a path leads once every link is followed; a file still to be made
// is named in its folder's real place.
QString resolvedPath(const QString& path)
{
    const QFileInfo file(path);
    // canonicalFilePath is empty for a path that does not exist yet.
    if (const QString real = file.canonicalFilePath(); !real.isEmpty())
        return real;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    // When the folder is missing too, the absolute path is used unresolved.
    return folder.isEmpty() ? file.absoluteFilePath() : folder + u'/' + file.fileName();
}
} // namespace

bool isSchoolFile(const QString& dataRoot, const QString& path)
{
    // Every name is compared after resolution, so a link or a relative name pointing at a school
    // file still matches.
    const QString target = resolvedPath(path);
    const QString programData = programDataFolderOf(dataRoot);
    const QStringList schoolFiles{commonSettingsPath(dataRoot), rosterPath(dataRoot), criteriaPath(dataRoot),
                                  resultsFilePath(programData), answersFilePath(programData)};
    for (const QString& file : schoolFiles)
        if (resolvedPath(file) == target)
            return true;
    const QFileInfo targetFile(target);
    // Roster copies are matched by file name, and only directly inside the data root.
    if (targetFile.absolutePath() == resolvedPath(dataRoot) && isRosterCopyName(targetFile.fileName()))
        return true;
    // The sound folder: its table and the recordings.
    return target.startsWith(resolvedPath(soundFolderOf(dataRoot)) + u'/');
}
