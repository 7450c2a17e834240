#pragma once
// The criteria table: per level, what time is good, what makes a pass and
// when a level has been done too often.

#include "platform/FileSystem.h"
#include "school_files/Limits.h"
#include "school_files/SchoolPaths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kCriteriaColumns = 12;

struct CriteriaTable {
    // Index 0 receives the title line and is not a level.
    std::array<std::int32_t, kLevelSlots> TargetTime{};
    std::array<std::int32_t, kLevelSlots> MinimumTime{};
    std::array<std::int32_t, kLevelSlots> ClearPoints{};
    std::array<std::int16_t, kLevelSlots> ClearCount{};
    std::array<float, kLevelSlots> PointMultiplier{};
    std::array<double, kLevelSlots> LimitCount{};
    std::array<double, kLevelSlots> LimitPoints{};
    std::array<double, kLevelSlots> JudgeDays{};
    std::array<double, kLevelSlots> LimitDays{};
    // Every line's twelve texts as read: the titles of line 1 and the
    // columns no rule uses are kept for the editor.
    std::array<QStringList, kLevelSlots> Cells{};
    int LineCount = 0; // lines read, the title line included
    // What the file holds beyond the table: the values after the twelfth
    // of each line and the lines after the 36th. No rule reads them; the
    // editor writes them back.
    std::array<QStringList, kLevelSlots> ValuesAfterColumns{};
    QList<QStringList> LinesAfterTable;
};

// Reads the table from the file's bytes. Fails (with a text naming the
// line) when a line holds fewer than twelve values or the file has no
// line at all. A value that is not a number reads as 0.
bool parseCriteriaTable(const QByteArray& bytes, CriteriaTable& table, QString& error);

// Reads and parses the criteria file of a program data folder: empty when
// it could, else why not (the system's error text or the line at fault).
QString readCriteriaTable(const FileSystem& files, const QString& dataFolder, CriteriaTable& table);

// The titles of the first line's columns that the rules use (1..9).
QStringList criteriaColumnTitles();

// The criteria file of `lines`, each the twelve values of one line (the
// title line first; a shorter line is filled up with empty values): after
// each line's twelfth value what `kept` held after it, then the lines
// `kept` held after the table, so that a rewrite loses nothing of a file
// read. A value holding a comma goes back in quotes. Each line ended by CR
// LF, in code page 932.
QByteArray criteriaFileBytes(const std::vector<QStringList>& lines, const CriteriaTable& kept = {});
