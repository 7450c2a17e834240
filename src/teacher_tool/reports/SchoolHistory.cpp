/*
 * Fills a SchoolHistory from a school's data folder and picks its runs for reports.
 * readSchoolHistory reads the roster, settings, criteria and runs in that order, stopping at the
 * first it cannot read and returning the teacher's message. ReportScope then picks runs by student
 * and date, and readAnswersOf hands the answers of the picked runs to a callback.
 */
#include "teacher_tool/reports/SchoolHistory.h"

#include "drill/Levels.h"
#include "results/ResultsReader.h"
#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// A linear search: the first entry with the number wins; null when there is none.
const RosterEntry* SchoolHistory::student(int studentNo) const
{
    for (const RosterEntry& entry : roster)
        if (entry.StudentNo == studentNo)
            return &entry;
    return nullptr;
}

QString SchoolHistory::gradeOn(int studentNo, const QDate& date) const
{
    const RosterEntry* entry = student(studentNo);
    return entry ? gradeOf(*entry, date) : QString();
}

QString SchoolHistory::gradeOf(const RosterEntry& entry, const QDate& date) const
{
    // The grade follows from the school year the date falls in, given the month a year starts, and
    // the birth year.
    return ShortGradeLabel(GradeNumber(SchoolYearOn(date, yearStartMonth), entry.BirthYear));
}

QString readSchoolHistory(const FileSystem& files, const QString& dataRoot, SchoolHistory& history)
{
    // Set before anything is read; fields read before a failure stay filled.
    history.dataRoot = dataRoot;
    if (const FileError error = readRosterFile(files, dataRoot, history.roster))
        return rosterUnreadableText(dataRoot, error);
    CommonSettings settings;
    if (SettingsFailure failure; !readCommonSettings(files, dataRoot, settings, failure))
        return u"%1 に塾の設定 (%2) が読めません。"_s.arg(dataRoot, kCommonSettingsFileName);
    history.schoolCode = settings.SchoolCode;
    history.yearStartMonth = settings.SchoolYearStartMonth;
    const QString dataFolder = programDataFolderOf(dataRoot);
    if (const QString error = readCriteriaTable(files, dataFolder, history.criteria); !error.isEmpty())
        return u"基準の表が読めません: %1"_s.arg(error);
    // Names come from the level catalogue, not from the data folder.
    history.levelNames = levelCatalogue().names;

    const ResultsReader results(files, dataFolder);
    if (const ResultsFailure failure = results.readRuns(history.runs))
        return u"成績のファイルが読めません: %1\n%2"_s.arg(results.filePath(), failure.error.text);
    return {};
}

bool ReportScope::takesStudent(const SchoolHistory& history, int student) const
{
    switch (kind) {
    case Kind::Student:
        return student == studentNo;
    case Kind::Grade:
        // The grade is judged on the scope's today, not on a run's date, so all of a child's runs
        // are judged by one grade.
        return history.gradeOn(student, today) == grade;
    case Kind::School:
        return true;
    }
    // Reached only for a kind value outside the enum.
    return false;
}

bool ReportScope::takesDate(const QDate& date) const
{
    // An invalid date is never taken; an unset bound leaves that side open, so with only `from`
    // set any valid day on or after it is taken.
    return date.isValid() && (!from || date >= *from) && (!to || date <= *to);
}

std::vector<const ResultRecord*> ReportScope::takenRuns(const SchoolHistory& history) const
{
    enum class Judged : std::int8_t { NotYet, Taken, Left };
    // Each student is looked up on their first run only; the result is reused for their later
    // runs.
    std::array<Judged, kStudentSlots> students{}; // the runs are valid records: students 1..kMaxStudentNo
    std::vector<const ResultRecord*> taken;
    for (const ResultRecord& run : history.runs) {
        Judged& student = students[static_cast<std::size_t>(run.StudentNo)];
        if (student == Judged::NotYet)
            student = takesStudent(history, run.StudentNo) ? Judged::Taken : Judged::Left;
        // The date is checked run by run, since one student's runs span many days.
        if (student == Judged::Taken && takesDate(dateOfEntry(run.EntryDate)))
            taken.push_back(&run);
    }
    return taken;
}

QString readAnswersOf(const FileSystem& files, const QString& dataRoot, const std::vector<const ResultRecord*>& runs,
                      const AnswerBlockReader::TakeBlock& take)
{
    const ResultsReader results(files, programDataFolderOf(dataRoot));
    // The message names the answers file and the reader's error text.
    if (const ResultsFailure failure = results.readAnswersOf(runs, take))
        return u"答えのファイルが読めません: %1\n%2"_s.arg(results.answersFilePath(), failure.error.text);
    return {};
}
