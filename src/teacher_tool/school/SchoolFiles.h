#pragma once
// What the teacher's tool writes of a new school: its text files, whole or
// not at all, the criteria it starts with, and the sound folder.

#include "platform/FileSystem.h"
#include "school_files/CommonSettings.h"
#include "school_files/TextItems.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <iterator>

// Writes the lines in the tree's text form. Empty on success, else why not
// (text outside code page 932 is refused and nothing is written).
QString writeTextFile(FileSystem& files, const QString& path, const QStringList& lines);
// Writes bytes as they are, whole or not at all: through a new temporary
// file, flushed and renamed over the old one, which a failure leaves as it
// was. Empty on success, else why not, naming the file.
QString writeBytes(FileSystem& files, const QString& path, const QByteArray& bytes);

// The criteria a new school starts with, for levels 1..5 of 20 single-digit
// problems: a target of about 1.5 s a problem on level 1 (a first-grader's
// good pace), more time on each later level, and more points and runs
// within one to two weeks for a pass; some levels lock for the day after
// 10 to 20 runs. Teachers tune them in the criteria editor.
struct StartingCriteria {
    int targetTime, minimumTime, clearPoints, clearCount;
    const char* multiplier;
    int limitCount, limitPoints, judgeDays, limitDays;
};
inline constexpr StartingCriteria kStartingCriteria[] = {
    {30, 60, 50, 3, "1", 0, 0, 7, 1},     {35, 60, 80, 5, "1", 10, 0, 7, 1},
    {40, 70, 100, 5, "1", 0, 400, 10, 1}, {50, 90, 120, 8, "1.5", 15, 0, 14, 1},
    {60, 120, 150, 10, "1.5", 20, 600, 14, 1},
};
inline constexpr int kStartingLevels = static_cast<int>(std::size(kStartingCriteria));

// The criteria file a new school starts with; `minimumTimes` replaces a
// level's MinimumTime (level -> seconds).
QByteArray startingCriteriaBytes(const QMap<int, int>& minimumTimes = {});

// The sound folder: the sound table and every recording it names.
QString writeSoundFolder(FileSystem& files, const QString& soundFolder);
