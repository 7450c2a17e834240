#pragma once
// A roster taken in from a spreadsheet's CSV file, checked line by line
// before anything is saved.
//
// The first record is the header. It names the columns, in any order, in
// Japanese or English: 番号/number, 名前/name, 生まれ年/birth_year,
// 学年/grade, 状態/status, メモ1/note1, メモ2/note2; other columns are
// ignored. 番号, 名前 and one of 生まれ年 or 学年 are needed. A filled
// 生まれ年 wins over 学年, so that a file exported in one school year still
// reads the same in the next; 学年 is read only where 生まれ年 is empty.
// Full-width digits are taken in numbers, grades and statuses.
//
// Line numbers count the spreadsheet's rows (the header is row 1), so a
// quoted line break does not shift them. Blank rows are skipped.
//
// Adding to an existing roster: a number that the roster already has is
// taken as an update of that student (grade, status, notes) only when the
// name is the same; under another name it is refused, since results are
// kept by number and would pass to the other student.

#include "school_files/Roster.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

struct RosterImportOptions {
    QDate today;                  // gives the school year that turns grades into birth years
    int schoolYearStartMonth = 4;
    std::span<const RosterEntry> existing; // the roster added to; empty for a new roster
};

struct RosterImport {
    // The lines that can be taken, in file order, as they will be saved:
    // names and notes trimmed, not filled up.
    std::vector<RosterEntry> entries;
    // One "行 N: reason" per problem, in line order; a line may have several.
    QStringList report;
};

// The bytes in UTF-8 (with or without a byte order mark) or code page 932,
// one of them for the whole file; a file in neither takes nothing, and its
// report names the first row that does not fit (RosterCsv.h).
RosterImport importRosterCsv(const QByteArray& bytes, const RosterImportOptions& options);

// The roster with the imported entries in it: an entry whose number the
// roster has replaces that line (keeping its reserved fields), the others
// are added at the end in file order.
std::vector<RosterEntry> mergeIntoRoster(std::vector<RosterEntry> roster, const std::vector<RosterEntry>& imported);

// The Japanese column names, in the order an export writes them.
QStringList rosterCsvHeader();

// The grade number that a grade text names: 幼1..幼3, 小1..小6, 中1..中3,
// 高1..高3 (as ShortGradeLabel writes them) or a plain number from -2 to 12.
std::optional<int> gradeNumberFromText(const QString& text);
