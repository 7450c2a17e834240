#pragma once
// The common settings (共通データ.txt) and the path file (パスデータ.txt):
// item streams of ten items, read by the drill program at start-up and
// written by the teacher's tool. Both programs read them by the rules here.

#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

struct SettingsFailure {
    QString path;
    QString errorText;
};

// The items of a settings file, which must hold at least `needed`. The
// files are item streams: a school that keeps an unused item as an empty
// line keeps its place.
bool readSettingsItems(const FileSystem& files, const QString& path, int needed, QStringList& items,
                       SettingsFailure& failure);

struct SchoolNameItem {
    QString code; // five characters, or empty
    QString name;
};
// The school item of the common settings: a leading five-character number
// other than 0 is the school code, the rest the name.
SchoolNameItem splitSchoolItem(const QString& item);

// What the common settings say.
struct CommonSettings {
    // Held to 1..13: every month before 1 reads as January and every one
    // after 12 as "no month yet" (the school year starts in January of the
    // next year), each keeping its meaning.
    int SchoolYearStartMonth = 4;
    QString SchoolCode;
    QString SchoolName;
    QString CommonSetting3; // "1": students of status 2 are listed
    QString CommonSetting4;
    QString TeacherPassword; // asked before the teacher's data screens open
};
bool readCommonSettings(const FileSystem& files, const QString& dataRoot, CommonSettings& settings,
                        SettingsFailure& failure);

// What a school is set up with, as the teacher's tool writes it.
struct SchoolSettings {
    QString schoolName;
    QString schoolCode; // five digits, not all zero; or empty for none
    QString password;
    int yearStartMonth = 4;
    bool listSwitchedStudents = false; // students of status 2 are listed
};
// Why the settings cannot be written, one sentence each for a teacher;
// empty when they can.
QStringList settingsProblems(const SchoolSettings& settings);
// The ten items of the common settings file.
QStringList commonSettingsLines(const SchoolSettings& settings);

// Item 1 of the path file beside the drill program's folder: the data root.
bool readPathFile(const FileSystem& files, const QString& programFolder, QString& dataRootItem,
                  SettingsFailure& failure);
// The path file naming `dataRoot` (ending in "/").
QStringList pathFileLines(const QString& dataRoot);
