/*
 * Reads the start-up settings in order. The path file comes first and names the data root; then
 * come the common settings there, the criteria table and the sound table. Each read stops at its
 * first failure and leaves the file's path and error in failure. The state is written only after
 * all four have been read, so a failed read leaves it untouched. LoadSettings turns such a failure
 * into a message and ends with status 1.
 */
#include "foundation/Settings.h"

#include "foundation/FailurePolicy.h"
#include "foundation/LevelCatalogue.h"

namespace {
void storeCommonSettings(const CommonSettings& settings, SharedState& state)
{
    state.SchoolYearStartMonth = settings.SchoolYearStartMonth;
    state.SchoolCode = settings.SchoolCode;
    state.SchoolName = settings.SchoolName;
    state.CommonSetting3 = settings.CommonSetting3;
    state.CommonSetting4 = settings.CommonSetting4;
    state.TeacherPassword = settings.TeacherPassword;
}

bool readSoundTable(const FileSystem& files, const QString& path, SoundTable& table, SettingsFailure& failure)
{
    QByteArray bytes;
    if (const FileError error = files.readFile(path, bytes)) {
        // A sound table that cannot be read and one that cannot be parsed both report the table's
        // path.
        failure = {path, error.text};
        return false;
    }
    QString error;
    if (!parseSoundTable(bytes, table, error)) {
        failure = {path, error};
        return false;
    }
    return true;
}
} // namespace

bool readSettings(const FileSystem& files, const QString& programFolderPath, SharedState& state,
                  SettingsFailure& failure)
{
    QString dataRootItem;
    if (!readPathFile(files, programFolderPath, dataRootItem, failure))
        return false;
    // The folders depend on the state's DevelopmentLayout, which must already be set when this is
    // called.
    const Folders folders = resolveFolders(programFolderPath, dataRootItem, state.DevelopmentLayout);

    CommonSettings common;
    if (!readCommonSettings(files, folders.DataRoot, common, failure))
        return false;

    CriteriaTable criteria;
    // readCriteriaTable reports by text: an empty text means success.
    if (const QString error = readCriteriaTable(files, folders.ProgramDataFolder, criteria); !error.isEmpty()) {
        failure = {criteriaFilePath(folders.ProgramDataFolder), error};
        return false;
    }
    SoundTable sounds{};
    if (!readSoundTable(files, folders.SoundFolder + kSoundTableFileName, sounds, failure))
        return false;

    state.ProgramFolder = folders.ProgramFolder;
    state.DataRoot = folders.DataRoot;
    state.ProgramFolderName = folders.ProgramFolderName;
    state.ProgramDataFolder = folders.ProgramDataFolder;
    state.SoundFolder = folders.SoundFolder;
    storeCommonSettings(common, state);
    // The profile is set together with the rest, after every read has succeeded.
    InitProgramProfile(state);
    state.Criteria = std::move(criteria);
    state.Sounds = sounds;
    return true;
}

void LoadSettings(AppContext& context)
{
    SettingsFailure failure;
    if (readSettings(context.files, context.program.programFolderPath(), context.state, failure))
        return;
    TellAndEnd(context, QStringLiteral("設定ファイルを読み込めません。\r\n%1\r\n%2").arg(failure.path, failure.errorText),
               QStringLiteral("設定ファイルのエラー"));
}
