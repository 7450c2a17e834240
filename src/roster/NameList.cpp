/*
 * Builds the name list's rows and keeps the shared roster tables up to date. buildNameList enters
 * every roster line into the state's name, birth year and grade tables. For each listed student it
 * forms a row with nameListRow from figures summed over all levels. Each row is keyed by birth
 * year and student number, sorted, then read backwards so the latest birth years come first, and
 * narrowed by classShowsGrade. Each row gets a tail carrying its student number, which
 * studentNoOfTail reads back when a row is chosen.
 */
#include "roster/NameList.h"

#include "foundation/TextColumns.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr int kListedLinesLimit = 5000;
const QChar kFullWidthSpace = u'　';

// A zero figure shows as blanks instead of digits, in each of these four texts.
QString todayRunsText(int n) { return n != 0 ? lastOf(3, 2, n) + u'回' : QString(5, u' '); }
QString todayPointsText(int n)
{
    return n != 0 ? lastOf(4, 3, n) : QStringLiteral("  ") + kFullWidthSpace;
}
QString runsText(int n)
{
    return n != 0 ? lastOf(5, 6, n) + u'回' : QString(5, u' ') + kFullWidthSpace;
}
QString pointsText(int n) { return n != 0 ? lastOf(7, 6, n) : QString(7, u' '); }

std::pair<QString, QString> figureTexts(const StudentFigures& f, int displayOption)
{
    // Options 0 to 2 pick a pair of figures. Option 3 and any other value give total points and
    // total runs, though buildNameList makes no rows for values outside 0..3.
    switch (displayOption) {
    case 0: return {todayRunsText(f.TodayRuns), runsText(f.Runs)};
    case 1: return {todayPointsText(f.TodayPoints), pointsText(f.Points)};
    case 2: return {todayPointsText(f.TodayPoints), todayRunsText(f.TodayRuns)};
    default: return {pointsText(f.Points), runsText(f.Runs)};
    }
}

bool isValidDisplayOption(int displayOption) { return displayOption >= 0 && displayOption < kDisplayOptions; }
} // namespace

StudentFigures studentFigures(const SharedState& state, int student)
{
    StudentFigures figures;
    for (int level = 1; level <= kMaxLevel; ++level) {
        const StudentTallies& tallies = state.Tallies(level, student);
        figures.TodayRuns += tallies.TodayRunCount;
        figures.TodayPoints += tallies.TodayPoints;
        figures.Runs += tallies.RunCount;
        figures.Points += tallies.TotalPoints;
    }
    return figures;
}

QString nameListRow(int gradeNumber, const QString& name, const StudentFigures& figures,
                    int displayOption)
{
    // Kindergarten rows pad label and name to 11 characters instead of 9, except under option 1.
    // Example: a 6-character label and name gets 3 full-width spaces, or 5 when wide.
    const bool wide = isKindergarten(gradeNumber) && displayOption != 1;
    const QString labelAndName = ShortGradeLabel(gradeNumber) + u' ' + withoutHalfWidthSpaces(name);
    // A name too long for its column gets no filler and is not cut.
    const qsizetype filler = std::max<qsizetype>(0, (wide ? 11 : 9) - labelAndName.size());
    const auto [x, y] = figureTexts(figures, displayOption);
    return labelAndName + QString(filler, kFullWidthSpace) + x + u'/' + y;
}

bool classShowsGrade(const QString& classText, int gradeNumber)
{
    struct GradeRange {
        int lowest;
        int highest;
    };
    static const QHash<QString, GradeRange> classes = {
        {u"全学年"_s, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}},
        {u"小学生全体"_s, {1, 6}}, {u"中学生全体"_s, {7, 9}},
        {u"小１"_s, {1, 1}}, {u"小２"_s, {2, 2}}, {u"小３"_s, {3, 3}}, {u"小４"_s, {4, 4}},
        {u"小５"_s, {5, 5}}, {u"小６"_s, {6, 6}},
        {u"中１"_s, {7, 7}}, {u"中２"_s, {8, 8}}, {u"中３"_s, {9, 9}},
    };
    const auto range = classes.constFind(classText);
    // A class text not in the table shows no grade, so the list keeps only its header. The
    // all-grades entry spans every int.
    return range != classes.constEnd() && gradeNumber >= range->lowest && gradeNumber <= range->highest;
}

NameList buildNameList(SharedState& state, const std::vector<RosterEntry>& roster,
                       int displayOption, const QString& classText, bool listStatus2)
{
    // The roster tables are filled for every entry, including unlisted ones. RosterNumbers gets
    // only the listed ones, in roster order, capped at 5000. It is also filled when the display
    // option is invalid, although no rows are made then.
    QStringList keys;
    state.RosterNumbers.clear();
    for (const RosterEntry& entry : roster) {
        const int gradeNumber = GradeNumber(state.SchoolYear, entry.BirthYear);
        state.StudentNames[entry.StudentNo] = entry.Name;
        state.StudentBirthYears[entry.StudentNo] = entry.BirthYear;
        if (const auto grade = fullGradeName(gradeNumber))
            state.StudentGrades[entry.StudentNo] = *grade;
        const bool listed = entry.Status == RosterStatus::Listed || (entry.Status == RosterStatus::ListedUnderSwitch && listStatus2);
        if (!listed || state.RosterNumbers.size() >= kListedLinesLimit)
            continue;
        state.RosterNumbers.push_back(entry.StudentNo);
        if (!isValidDisplayOption(displayOption))
            continue;
        const QString row = nameListRow(gradeNumber, entry.Name, studentFigures(state, entry.StudentNo),
                                        displayOption);
        // The four-digit birth year first: sorted, the keys group by year.
        keys << QString::number(entry.BirthYear) + row + u'*' + QString::number(entry.StudentNo);
    }
    // The sort is plain text order. Since the key starts with the birth year, reading it backwards
    // puts the latest years first, and within a year the rows come in reverse text order.
    std::sort(keys.begin(), keys.end());

    // Row 0 is the header and its tail is empty, so rows and tails stay index-aligned with the
    // list widget.
    NameList list{{kNameListHeader}, {QString()}};
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        // The class filter is applied here, after sorting. RosterNumbers is not narrowed by class.
        const int gradeNumber = GradeNumber(state.SchoolYear, key->left(4).toInt());
        if (!classShowsGrade(classText, gradeNumber))
            continue;
        const QString tail = key->mid(4);
        // The row is taken as the text before the first '*' of the tail.
        list.rows << tail.section(u'*', 0, 0);
        list.tails << tail;
    }
    return list;
}

int studentNoOfTail(const QString& tail)
{
    // The empty tail of the header has no '*' and so gives -1, as does text after the '*' that is
    // not a number from 0 to kMaxStudentNo.
    const qsizetype star = tail.indexOf(u'*');
    if (star < 0)
        return -1;
    bool ok = false;
    const int number = tail.mid(star + 1).toInt(&ok);
    return ok && number >= 0 && number <= kMaxStudentNo ? number : -1;
}

QString selectedRowLabel(const QString& row)
{
    // Takes the first 10 characters of the row with half-width spaces removed. The result is
    // passed through withoutHalfWidthSpaces again.
    return withoutHalfWidthSpaces(withoutHalfWidthSpaces(row).left(10));
}

QString doubleClickedRowLabel(const QString& row)
{
    // Keeps everything before the '/', so the label shows grade, name and the first figure.
    return withoutHalfWidthSpaces(row.section(u'/', 0, 0));
}
