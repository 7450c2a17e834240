#pragma once
// The school's tree: every file the two programs read or write, by name and
// by path. A data root holds the common settings, the roster and the sound
// folder; the program data folder in it holds the criteria table and the
// results and answers files; the path file beside the drill program's
// folder names the data root.

#include <QString>

inline const QString kPathFileName = QStringLiteral("パスデータ.txt");
inline const QString kCommonSettingsFileName = QStringLiteral("共通データ.txt");
inline const QString kRosterFileName = QStringLiteral("新名簿.txt");
inline const QString kSoundFolderName = QStringLiteral("音フォルダ");
inline const QString kSoundTableFileName = QStringLiteral("新音ファイル.txt");
// The installed drill program's folder, which names its data folder.
inline const QString kProgramFolderName = QStringLiteral("ミナモドリル");
inline const QString kCriteriaFileName = QStringLiteral("タイム回数データ.txt");
inline const QString kResultsFileName = QStringLiteral("成績累積データ.dat");
inline const QString kAnswersFileName = QStringLiteral("解答累積データ.dat");

// `name` in `folder`, whether or not the folder ends in "/".
QString fileIn(const QString& folder, const QString& name);

inline QString commonSettingsPath(const QString& dataRoot) { return fileIn(dataRoot, kCommonSettingsFileName); }
inline QString rosterPath(const QString& dataRoot) { return fileIn(dataRoot, kRosterFileName); }
// The sound folder of a data root, ending in "/".
inline QString soundFolderOf(const QString& dataRoot) { return fileIn(dataRoot, kSoundFolderName) + u'/'; }
inline QString soundTablePath(const QString& dataRoot) { return soundFolderOf(dataRoot) + kSoundTableFileName; }
// The installed drill program's data folder of a data root, ending in "/".
inline QString programDataFolderOf(const QString& dataRoot) { return fileIn(dataRoot, kProgramFolderName) + u'/'; }
// The files of a program data folder.
inline QString criteriaFilePath(const QString& dataFolder) { return fileIn(dataFolder, kCriteriaFileName); }
inline QString resultsFilePath(const QString& dataFolder) { return fileIn(dataFolder, kResultsFileName); }
inline QString answersFilePath(const QString& dataFolder) { return fileIn(dataFolder, kAnswersFileName); }

// The path file of the drill program in `programFolder` (without a
// trailing "/"): in its parent.
inline QString pathFileFor(const QString& programFolder) { return programFolder + QStringLiteral("/../") + kPathFileName; }

// The dated copies a roster save keeps beside the roster:
// 新名簿_YYYYMMDD-HHMM.txt, then _2, _3, ... when that name is taken.
QString rosterCopyName(const QString& stamp, int copy);
bool isRosterCopyName(const QString& fileName);

// A program whose folder path names "PX0031" but not "ELVANTO" runs in the
// developers' layout.
bool isDevelopmentLayout(const QString& programFolderPath);

struct Folders {
    QString ProgramFolder;
    QString DataRoot;
    QString ProgramFolderName;
    QString ProgramDataFolder;
    QString SoundFolder;
};
// The folders from the program's own folder (without trailing "/") and the
// data root named in the path file.
Folders resolveFolders(const QString& programFolderPath, const QString& dataRootItem, bool developmentLayout);
