#pragma once
// The school tree's settings files as the drill program reads them: code
// page 932, CR LF after every line, items separated by commas.

#include <QMap>
#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>

// Whether code page 932 holds the text as it is: a character outside it
// would reach the drill program as something else.
bool fitsCp932(const QString& text);

// A line break, TAB, NUL or another control character would end or split a
// line of the school's files, or reach the drill program as something else.
std::optional<QChar> firstControlCharacter(const QString& text);
// "U+000A", as a teacher can look it up.
QString characterCode(char32_t c);
// Why `label` (塾の名前, パスワード, ...) cannot hold the text's control
// character; none when it has none.
std::optional<QString> controlCharacterProblem(const QString& text, const QString& label);

// Writes the lines in the tree's text form. Empty on success, else why not
// (text outside code page 932 is refused and nothing is written).
QString writeTextFile(const QString& path, const QStringList& lines);
// Writes bytes as they are, whole or not at all: through a new temporary
// file, flushed and renamed over the old one, which a failure leaves as it
// was. Empty on success, else why not, naming the file.
QString writeBytes(const QString& path, const QByteArray& bytes);

// What a school is set up with ("共通データ.txt").
struct SchoolSettings {
    QString schoolName;
    QString schoolCode; // five digits, not all zero; or empty for none
    QString password;   // asked before the teacher's data screens open
    int yearStartMonth = 4;
    bool listSwitchedStudents = false; // students of status 2 are listed
};

// Why the settings cannot be written, one sentence each for a teacher;
// empty when they can.
QStringList settingsProblems(const SchoolSettings& settings);

// The ten items of the common settings file.
QStringList commonSettingsLines(const SchoolSettings& settings);

// The path file of one computer: item 1 names the data root (ending in "/").
QStringList pathFileLines(const QString& dataRoot);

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

// The criteria table's lines; `minimumTimes` replaces a level's MinimumTime
// (level -> seconds).
QStringList startingCriteriaLines(const QMap<int, int>& minimumTimes = {});

// The sound folder: the sound table and every recording it names.
QString writeSoundFolder(const QString& soundFolder);
