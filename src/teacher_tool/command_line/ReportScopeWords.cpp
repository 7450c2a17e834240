/*
 * Reads from a command's words the period a report covers and whose runs it takes, into a
 * ReportScope, and says on err what cannot be read. Dates accept slashes or dashes and one- or
 * two-digit months and days. Grades are turned into the short label. --grade and --student each
 * set the scope's kind only when given.
 */
#include "teacher_tool/command_line/ReportScopeWords.h"

#include "teacher_tool/command_line/CommandSteps.h"

#include "school_files/Roster.h"
#include "teacher_tool/reports/HardFacts.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// A day as a teacher types it: 2026-04-01 (or 2026/4/1).
std::optional<QDate> typedDate(const QString& text)
{
    // Slashes become dashes, and "M" and "d" take one or two digits, so 2026/4/1 and 2026-04-01
    // read the same. An impossible day such as 2026-02-30 is invalid and gives nothing.
    const QDate date = QDate::fromString(QString(text).replace(u'/', u'-'), u"yyyy-M-d"_s);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A grade as the name list shows it ("小3", "幼-", "大+").
std::optional<QString> typedGrade(const QString& text)
{
    // The label is read to a grade number and written back short, so every spelling
    // gradeNumberOfLabel accepts becomes one label.
    const std::optional<int> grade = gradeNumberOfLabel(text);
    return grade ? std::optional(ShortGradeLabel(*grade)) : std::nullopt;
}
} // namespace

int readReportScope(const CommandWords& words, const QDate& today, ReportScope& scope, QTextStream& err,
                    PeriodDefault period)
{
    scope.today = today;
    // Both dates are read the same way. The first that cannot be read stops with Misused, and the
    // other is left as it was.
    for (const auto& [option, day] : {std::pair{u"--from"_s, &scope.from}, std::pair{u"--to"_s, &scope.to}}) {
        if (!words.has(option))
            continue;
        *day = typedDate(words.value(option));
        if (!*day) {
            err << u"%1 の日付「%2」が読めません。2026-04-01 のように書いて下さい。"_s.arg(option, words.value(option))
                << '\n';
            return Misused;
        }
    }
    // With LastDaysByDefault, a missing --to is today, and a missing --from is counted back from
    // --to by defaultPeriodStart, so a lone --to moves the whole period.
    if (period == LastDaysByDefault) {
        scope.to = scope.to.value_or(today);
        scope.from = scope.from.value_or(defaultPeriodStart(*scope.to));
    }
    // This is checked only when both ends are set; a lone end is an open period. Dates that read
    // but are reversed give Refused, not Misused.
    if (scope.from && scope.to && *scope.from > *scope.to) {
        err << u"--from の日付 (%1) が --to の日付 (%2) より後です。何も書きませんでした。"_s.arg(
                   scope.from->toString(Qt::ISODate), scope.to->toString(Qt::ISODate))
            << '\n';
        return Refused;
    }
    if (words.has(u"--grade"_s)) {
        const std::optional<QString> grade = typedGrade(words.value(u"--grade"_s));
        if (!grade) {
            err << u"学年「%1」がわかりません。小3、中1、幼2 のように書いて下さい。"_s.arg(words.value(u"--grade"_s)) << '\n';
            return Misused;
        }
        scope.kind = ReportScope::Kind::Grade;
        scope.grade = *grade;
    }
    if (words.has(u"--student"_s)) {
        bool isNumber = false;
        const int student = words.value(u"--student"_s).toInt(&isNumber);
        // Numbers run from 1 to kMaxStudentNo; 0, negative numbers and numbers too large are
        // refused like words that are not numbers.
        if (!isNumber || student < 1 || student > kMaxStudentNo) {
            err << u"生徒の番号「%1」は 1 から %2 の数ではありません。"_s.arg(words.value(u"--student"_s)).arg(kMaxStudentNo)
                << '\n';
            return Misused;
        }
        scope.kind = ReportScope::Kind::Student;
        scope.studentNo = student;
    }
    return Done;
}
