#pragma once
// The school's roster: who the students are, the school year of their
// birth and whether they are listed. Maintained outside the program; read
// afresh for every name list.

#include "platform/FileSystem.h"
#include "school_files/Limits.h"
#include "school_files/SchoolPaths.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a roster line may hold: the drill program reads numbers as 16-bit,
// student numbers 0..kMaxStudentNo (0 is no one), birth years of four
// digits, and cuts names and notes at 20 characters.
inline constexpr int kRosterTextLength = 20;
inline constexpr int kLowestBirthYear = 1000, kHighestBirthYear = 9999;
bool fitsRosterNumber(int value);

// Whether a student is listed. The file may hold any 16-bit number there;
// every other one is not listed either.
enum class RosterStatus : std::int16_t { Listed = 0, Hidden = 1, ListedUnderSwitch = 2 };

// One line of the roster file.
struct RosterEntry {
    int StudentNo = 0;
    int BirthYear = 0; // the school year in which the student was born
    int Reserved1 = 0;
    int Reserved2 = 0;
    QString Name; // exactly 20 characters: cut, or filled up with spaces
    RosterStatus Status = RosterStatus::Listed;
    QString Note1;
    QString Note2;
};

// A child still at the school, as the teacher sees them: listed, or listed
// under the school's switch.
inline bool isListed(const RosterEntry& entry)
{
    return entry.Status == RosterStatus::Listed || entry.Status == RosterStatus::ListedUnderSwitch;
}

// The lines of a roster text that can be read, in file order. A line with
// too few fields, a number field that is not a number, a student number
// outside 0..5000 or a birth year without four digits is left out.
std::vector<RosterEntry> parseRoster(const QString& text);

// Reads the roster file of the data root.
FileError readRosterFile(const FileSystem& files, const QString& dataRoot,
                         std::vector<RosterEntry>& entries);
// What the teacher is told when it cannot be read (titled "名簿").
QString rosterUnreadableText(const QString& dataRoot, const FileError& error);

// One roster line as the file holds it: names and notes trimmed, never
// filled up, in double quotes.
QString rosterFileLine(const RosterEntry& entry);
// The roster file of the entries: code page 932, CR LF after every line.
QByteArray rosterFileBytes(const std::vector<RosterEntry>& entries);

// The school year of a date: the calendar year, minus one before the month
// in which the school year starts.
int SchoolYearOn(const QDate& date, int schoolYearStartMonth);

// 1..6 primary, 7..9 lower secondary, 10.. upper secondary; 0 and below
// kindergarten.
inline int GradeNumber(int schoolYear, int birthYear) { return schoolYear - birthYear - 6; }
// The school year of birth of a child in the grade in the school year.
inline int BirthYearOfGrade(int schoolYear, int gradeNumber) { return schoolYear - gradeNumber - 6; }
inline bool isKindergarten(int gradeNumber) { return gradeNumber <= 0; }

// The full-width grade name ("幼３" .. "高１"), none beyond that range.
std::optional<QString> fullGradeName(int gradeNumber);

// The grade as the name list shows it: "幼-", "幼1".."幼3", "小1".."小6",
// "中1".."中3", "高1".."高3", "大+".
QString ShortGradeLabel(int gradeNumber);
inline constexpr int kBelowAllGrades = -3, kAboveAllGrades = 13; // "幼-" and "大+"
// The grade number whose label the text is, full-width digits and signs
// (as typed with a Japanese input method) read as half-width: "幼-" is
// kBelowAllGrades and "大+" kAboveAllGrades. None for any other text.
std::optional<int> gradeNumberOfLabel(const QString& text);
