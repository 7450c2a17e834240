/*
 * Builds file names and folder paths. resolveFolders derives every working folder from the program
 * folder and the path file's data root.
 */
#include "school_files/SchoolPaths.h"

// Adds a slash only when the folder lacks one.
QString fileIn(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString rosterCopyName(const QString& stamp, int copy)
{
    const QString stem = QStringLiteral("新名簿_") + stamp;
    // Copy 1 is "新名簿_<stamp>.txt"; copy 3 is "新名簿_<stamp>_3.txt".
    return copy == 1 ? stem + QStringLiteral(".txt") : stem + QStringLiteral("_%1.txt").arg(copy);
}

// Matches the first copy and the numbered ones alike.
bool isRosterCopyName(const QString& fileName)
{
    return fileName.startsWith(QStringLiteral("新名簿_")) && fileName.endsWith(QStringLiteral(".txt"));
}

bool isDevelopmentLayout(const QString& programFolderPath)
{
    return programFolderPath.contains(QStringLiteral("PX0031")) &&
           !programFolderPath.contains(QStringLiteral("ELVANTO"));
}

// The development layout ignores dataRootItem. A path without "/" makes lastIndexOf return -1, so
// ProgramFolderName is the whole path.
Folders resolveFolders(const QString& programFolderPath, const QString& dataRootItem, bool developmentLayout)
{
    Folders folders;
    folders.ProgramFolder = programFolderPath + u'/';
    folders.ProgramFolderName = programFolderPath.mid(programFolderPath.lastIndexOf(u'/') + 1);
    if (developmentLayout) {
        // The developers' machines keep the data below the drive root.
        folders.DataRoot = QStringLiteral("/PX0031/PXツールなし/");
        folders.ProgramDataFolder = folders.ProgramFolder;
    } else {
        // Both branches leave DataRoot ending in "/", which soundFolderOf's result relies on.
        folders.DataRoot = dataRootItem.endsWith(u'/') ? dataRootItem : dataRootItem + u'/';
        folders.ProgramDataFolder = folders.DataRoot + folders.ProgramFolderName + u'/';
    }
    folders.SoundFolder = soundFolderOf(folders.DataRoot);
    return folders;
}
