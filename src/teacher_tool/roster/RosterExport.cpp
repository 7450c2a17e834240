/*
 * Builds the spreadsheet copy of the roster: the import's header, then one record per entry in
 * roster order, encoded by encodeCsv.
 */
#include "teacher_tool/roster/RosterExport.h"

#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/roster/RosterImport.h"

QByteArray exportRosterCsv(const std::vector<RosterEntry>& entries, const QDate& today, int schoolYearStartMonth)
{
    // The school year of `today` sets the grade column; the import reads the birth year first, so
    // the grade is only for display.
    const int schoolYear = SchoolYearOn(today, schoolYearStartMonth);
    QList<QStringList> records{rosterCsvHeader()};
    for (const RosterEntry& entry : entries)
        records << QStringList{QString::number(entry.StudentNo),
                               entry.Name.trimmed(),
                               QString::number(entry.BirthYear),
                               ShortGradeLabel(GradeNumber(schoolYear, entry.BirthYear)),
                               statusWord(entry.Status),
                               entry.Note1.trimmed(),
                               entry.Note2.trimmed()};
    return encodeCsv(records);
}
