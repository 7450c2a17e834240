// The level lists of the student menu: rankings, today's, period and
// individual run lists, and the colour of a list.
#include "student_menu/Listings.h"

#include "school_files/Roster.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {
const QString F = u"　"_s; // a full-width space

// Grades 1 to 6 map to circled digits and 7 to 9 to Roman numerals; every other grade, including
// -1, 0 and 10, falls back to a full-width space.
TEST(GradeMarkAndFilter, MarksEveryGradeAndFiltersByTheClassBox)
{
    const struct {
        int grade;
        const char16_t* mark;
    } marks[] = {{-1, u"　"}, {0, u"　"}, {1, u"①"}, {4, u"④"}, {6, u"⑥"},
                 {7, u"Ⅰ"},  {9, u"Ⅲ"},  {10, u"　"}};
    for (const auto& m : marks)
        EXPECT_EQ(GradeMark(m.grade), QString::fromUtf16(m.mark)) << m.grade;

    // The range runs one past each end of the school grades, so every filter below is also checked
    // against grades no class item names.
    const std::set<int> all = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const struct {
        QString classText;
        std::set<int> passing;
    } filters[] = {
        {u"全学年"_s, all},
        {u"家族"_s, all},
        {u"小学生全体"_s, {1, 2, 3, 4, 5, 6}},
        {u"中学生全体"_s, {7, 8, 9}},
        {u"小１"_s, {1}},
        {u"小６"_s, {6}},
        {u"中１"_s, {7}},
        {u"中３"_s, {9}},
        {u"小1"_s, {}}, // half-width digit: not an item of the box
        {u"クラスA"_s, {}},
        {QString(), {}},
    };
    // Each class text is tried against every grade, so a filter that lets through too many grades
    // fails just as one that lets through too few.
    for (const auto& f : filters)
        for (const int grade : all)
            EXPECT_EQ(GradeFilterPasses(f.classText, grade), f.passing.count(grade) == 1)
                << f.classText.toStdString() << " grade " << grade;
}

// Against a target of 60, a run of 60 seconds still earns 5 and 61 drops to 4. The scale is not
// strictly linear: 30 seconds earns 11, not double the 5 for 45.
TEST(ListRunPoints, RunPointsWithoutMultiplierAndNoneForFailedRuns)
{
    const struct {
        int seconds, target, points;
    } cases[] = {
        {45, 60, 5}, {30, 60, 11}, {60, 60, 5}, {61, 60, 4}, {120, 60, 1}, {600, 60, 0},
        // A failed run earns nothing even where its time would.
        {99998, 200000, 0}, {99999, 200000, 0}, {99997, 200000, 54},
    };
    // With the same target of 200000, 99997 still scores 54, so only the two largest times are
    // treated as failed.
    for (const auto& c : cases)
        EXPECT_EQ(ListRunPoints(c.seconds, c.target), c.points) << c.seconds << " of " << c.target;
}

// A choice of 1 gives the days since Monday, counting today, so Sunday (7) gives 7. A choice of 2
// adds one more week: Saturday gives 6 + 7 = 13. Choices 3 to 5 ignore the weekday.
TEST(PeriodDays, TheWeekStartsOnMonday)
{
    const struct {
        int choice, dayOfWeek, days;
    } cases[] = {
        {1, 1, 1}, {1, 3, 3}, {1, 6, 6}, {1, 7, 7}, {2, 1, 8}, {2, 6, 13}, {2, 7, 14},
        {3, 1, 30}, {3, 7, 30}, {4, 4, 365}, {5, 2, 3650},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodDays(c.choice, c.dayOfWeek), c.days) << c.choice << " on " << c.dayOfWeek;
}

// Builds a roster of six students and the target and minimum times of levels 1 and 2. The points
// column of the lists is worked out from these times.
class Listings : public ::testing::Test {
protected:
    std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    QString classText = u"全学年"_s;
    QDate today{2024, 5, 13}; // a Monday

    void SetUp() override
    {
        state->SchoolYear = 2024;
        // Level 1 aims at 60 seconds with 120 as the minimum. A run of 45 therefore earns 5
        // points, as the list lines below show.
        state->Criteria.TargetTime[1] = 60;
        state->Criteria.MinimumTime[1] = 120;
        state->Criteria.TargetTime[2] = 300;
        state->Criteria.MinimumTime[2] = 600;
        // The current student is marked with ● in place of the grade mark, both before the name
        // and after the time.
        state->CurrentStudentNo = 13;
        // Roster order differs from number order, so that ties show which one is kept.
        student(13, u"加藤　凛"_s, 7);
        student(12, u"小林"_s, 2);
        student(11, u"井上　大和"_s, 2);
        student(14, u"長谷川あいうえお"_s, 3);
        student(16, u"前田"_s, 1);
        // Grade 0 has no grade mark, so this student shows a full-width space and passes only the
        // whole-school filters.
        student(15, u"石川"_s, 0);
    }

    void student(int no, const QString& name, int grade)
    {
        state->RosterNumbers.push_back(no);
        state->StudentNames[no] = name.leftJustified(20);
        // The grade is recovered from the birth year. A grade of 7 in 2024 is stored as 2011.
        state->StudentBirthYears[no] = state->SchoolYear - grade - 6;
    }

    // Level count 5 gives lists indexed 0 to 5. Slot 0 exists but stays empty.
    ListingInputs inputs() const { return {*state, classText, 5, today}; }

    static LoadedResult run(const QDate& date, const QTime& time, int student, int level, int seconds)
    {
        return {entryDateOf(date), entryTimeOf(time), static_cast<std::int16_t>(student),
                static_cast<std::int16_t>(level), seconds};
    }

    // The line today's list gives one run of level 1.
    QString todayLine(int seconds)
    {
        // Level 1's list holds just this one line of student 12, so `at(0)` is the line that
        // listColour reads.
        const LevelLines lines = todayListLines(inputs(), {run(today, QTime(9, 0), 12, 1, seconds)});
        return lines.at(1).at(0);
    }
};

// 13 and 11 both have 50 and share rank 2; 13 comes first because it stands first in the roster.
// The next rank is 4, not 3.
TEST_F(Listings, TimeRankingSharesRanksKeepsRosterOrderAndPutsFailedThenAbsentLast)
{
    state->BestTime(1, 11) = 50;
    state->BestTime(1, 12) = 40;
    state->BestTime(1, 13) = 50;
    state->BestTime(1, 14) = 60;
    state->BestTime(1, 15) = kOnlyFailedRuns; // 16 has no run
    state->BestTime(2, 12) = 10;              // another level does not count

    // Names are cut to five characters, so 長谷川あいうえお shows as 長谷川あい. A failed-only student ranks
    // after every timed one, and a student without a run gets dashes for both rank and time.
    EXPECT_EQ(timeRankingLines(inputs(), 1), QStringList({
                                                 u"1②小林"_s + F + F + F + u"    40 "_s + F,
                                                 u"2●加藤　凛"_s + F + u"    50 ●"_s,
                                                 u"2②井上　大和    50 "_s + F,
                                                 u"4③長谷川あい    60 "_s + F,
                                                 u"5"_s + F + u"石川"_s + F + F + F + u"*失敗* "_s + F,
                                                 u"--①前田"_s + F + F + F + u"------ "_s + F,
                                             }));
}

// Students outside the class are hidden, but those shown keep the ranks they hold among all 101
// students.
TEST_F(Listings, FilteredRankingKeepsPositionsAmongTheWholeRoster)
{
    state->RosterNumbers.clear();
    // Positions 1, 4, 9 and 101 are second graders; all other students are third graders.
    const std::set<int> secondGraders = {1, 4, 9, 101};
    for (int position = 1; position <= 101; ++position) {
        const int no = 100 + position;
        student(no, u"生徒"_s, secondGraders.count(position) ? 2 : 3);
        state->BestTime(1, no) = 100 + position;
    }
    classText = u"小２"_s;
    const QStringList lines = timeRankingLines(inputs(), 1);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(u"1②生徒"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"4②生徒"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"9②生徒"_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(u"01②生徒"_s)) << lines[3].toStdString(); // the last two digits of 101

    // A class text matching no grade filters out every student and leaves the ranking empty.
    classText = u"その他"_s;
    EXPECT_TRUE(timeRankingLines(inputs(), 1).isEmpty());
}

// Each line shows today's points, then the total. Students 13 and 11 tie on 120 and share rank 3;
// 13 leads with 9 today against 5.
TEST_F(Listings, PointsRankingByTotalOrByTodayDroppingThoseWithoutPointsToday)
{
    const auto points = [&](int no, int total, int todayPoints) {
        state->Tallies(1, no).TotalPoints = total;
        state->Tallies(1, no).TodayPoints = todayPoints;
    };
    points(11, 120, 5);
    points(12, 300, 0);
    points(13, 120, 9);
    points(14, 1500, 3);
    points(16, 50, 4); // 15 has no points at all

    // Equal totals share the rank; today's points order them.
    EXPECT_EQ(pointsRankingLines(inputs(), 1, RankingOrder::TotalPoints), QStringList({
                                                      u"1③長谷川あい  3/ 1500"_s,
                                                      u"2②小林"_s + F + F + F + u"  0/  300"_s,
                                                      u"3●加藤　凛"_s + F + u"  9/  120"_s,
                                                      u"3②井上　大和  5/  120"_s,
                                                      u"5①前田"_s + F + F + F + u"  4/   50"_s,
                                                      u"6"_s + F + u"石川"_s + F + F + F + u"  0/    0"_s,
                                                  }));
    // By today's points: a large total never lifts fewer points today
    // above more (1500 in total with 3 today stays below 4 today).
    EXPECT_EQ(pointsRankingLines(inputs(), 1, RankingOrder::TodaysPoints), QStringList({
                                                      u"1●加藤　凛"_s + F + u"  9/  120"_s,
                                                      u"2②井上　大和  5/  120"_s,
                                                      u"3①前田"_s + F + F + F + u"  4/   50"_s,
                                                      u"4③長谷川あい  3/ 1500"_s,
                                                  }));
    // An unset order ranks as by total points.
    EXPECT_EQ(pointsRankingLines(inputs(), 1, RankingOrder::Unset), pointsRankingLines(inputs(), 1, RankingOrder::TotalPoints));
}

// Only today's runs of levels 1 to 5 appear. The time of day is cut to hours and minutes, so
// 09:05:30 shows as 09:05.
TEST_F(Listings, TodayListShowsTodaysRunsOfListedLevels)
{
    const QDate yesterday = today.addDays(-1);
    // The run of 99999 seconds is a failed run: it shows × and no points. The run with student 0
    // has no name and no grade mark.
    const std::vector<LoadedResult> records = {
        run(today, QTime(9, 5, 30), 12, 1, 45),
        run(today, QTime(10, 0), 12, 1, 99999),
        run(yesterday, QTime(9, 0), 12, 1, 50),
        run(today, QTime(11, 0), 13, 6, 50), // no column for level 6
        run(today, QTime(11, 0), 13, 0, 50),
        run(today, QTime(23, 59, 59), 0, 2, 1234), // no student: no name
        run(today, QTime(12, 0), 13, 1, 120),
    };
    const LevelLines lines = todayListLines(inputs(), records);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], QStringList({
                            u"  45秒 09:05②小林"_s + F + F + F + u"②5"_s,
                            F + F + u"× 10:00②小林"_s + F + F + F + u"②"_s,
                            u" 120秒 12:00●加藤　凛"_s + F + u"●1"_s,
                        }));
    // 1234 seconds on level 2, against a target of 300, earns 1 point.
    EXPECT_EQ(lines[2], QStringList({u"1234秒 23:59"_s + F + F + F + F + F + F + u"1"_s}));
    for (const std::size_t level : {0u, 3u, 4u, 5u})
        EXPECT_TRUE(lines[level].isEmpty()) << level;

    // Second grade keeps student 12's two level 1 runs. It drops student 13 (grade 7) and the run
    // without a student.
    classText = u"小２"_s;
    const LevelLines secondGrade = todayListLines(inputs(), records);
    EXPECT_EQ(secondGrade[1].size(), 2);
    EXPECT_TRUE(secondGrade[2].isEmpty());
}

TEST_F(Listings, PeriodListOfThisWeekFromMondayAndFromSunday)
{
    const QDate monday = today;
    const QDate sunday = monday.addDays(6);
    ASSERT_EQ(sunday.dayOfWeek(), 7);
    const std::vector<LoadedResult> records = {
        run(monday.addDays(-1), QTime(9, 0), 12, 1, 45), // the Sunday before
        run(monday, QTime(9, 0), 12, 1, 45),
        run(monday, QTime(9, 0), 12, 1, 99999),
        run(monday, QTime(9, 0), 12, 6, 45), // no column for level 6
        run(sunday, QTime(9, 0), 13, 2, 1234),
    };

    // On a Monday the week is one day long, so the Sunday before falls outside it.
    const LevelLines onMonday = periodListLines(inputs(), records, PeriodDays(1, monday.dayOfWeek()), ListDisplay::Times);
    EXPECT_EQ(onMonday[1], QStringList({
                               u"  45秒 05/13②小林"_s + F + F + F + u"②5"_s,
                               F + F + u"× 05/13②小林"_s + F + F + F + u"②"_s,
                           }));

    // On the Sunday the same choice spans seven days, Monday to Sunday. The Points display puts
    // the points first and the seconds at the end.
    today = sunday;
    const LevelLines onSunday = periodListLines(inputs(), records, PeriodDays(1, sunday.dayOfWeek()), ListDisplay::Points);
    EXPECT_EQ(onSunday[1], QStringList({
                               u"    5 05/13②小林"_s + F + F + F + u"②45秒"_s,
                               F + F + u"× 05/13②小林"_s + F + F + F + u"②"_s,
                           }));
    EXPECT_EQ(onSunday[2], QStringList({u"    1 05/19●加藤　凛"_s + F + u"●1234秒"_s}));
}

// Every line carries its own record's student and date, however the runs of
// students and days interleave, and a hidden student or a record without a
// date leaves the lines around it as they are.
TEST_F(Listings, PeriodListLinesFollowEachRecordThroughInterleavedStudentsAndDays)
{
    student(17, u"  松本"_s, 4); // leading half-width spaces are no part of the name
    classText = u"小学生全体"_s; // hides 13 (lower secondary) and 15 (no grade)
    const QDate saturday = today.addDays(-2), lastWeek = today.addDays(-9);
    LoadedResult noDate = run(saturday, QTime(9, 0), 12, 1, 45);
    // Stands for a record whose date cannot be read. It must drop out without shifting the lines
    // after it.
    noDate.EntryDate = 1e9;
    const std::vector<LoadedResult> records = {
        run(saturday, QTime(9, 0), 12, 1, 45),  run(saturday, QTime(9, 0), 13, 1, 45),
        run(saturday, QTime(9, 0), 14, 1, 61),  run(lastWeek, QTime(9, 0), 12, 1, 120),
        noDate,                                 run(saturday, QTime(9, 0), 17, 1, 30),
        run(saturday, QTime(9, 0), 15, 1, 45),  run(saturday, QTime(9, 0), 12, 2, 99999),
        run(today, QTime(9, 0), 11, 1, 600),    run(saturday, QTime(9, 0), 14, 1, 60),
    };
    // Thirty days reach back past last week's run of 120 seconds. Lines keep the records' order
    // rather than being grouped by student or date.
    const LevelLines lines = periodListLines(inputs(), records, 30, ListDisplay::Times);
    // 61 seconds against a target of 60 earns 4 points. The 600 seconds of student 11 earns 0 but
    // is still listed.
    EXPECT_EQ(lines[1], QStringList({
                            u"  45秒 05/11②小林"_s + F + F + F + u"②5"_s,
                            u"  61秒 05/11③長谷川あい③4"_s,
                            u" 120秒 05/04②小林"_s + F + F + F + u"②1"_s,
                            u"  30秒 05/11④松本"_s + F + F + F + u"④11"_s,
                            u" 600秒 05/13②井上　大和②0"_s,
                            u"  60秒 05/11③長谷川あい③5"_s,
                        }));
    EXPECT_EQ(lines[2], QStringList({F + F + u"× 05/11②小林"_s + F + F + F + u"②"_s}));
}

// Ten years means 3650 days. A run exactly 3650 days old is left out, and one at 3649 days is
// kept.
TEST_F(Listings, IndividualListHoldsOnlyTheCurrentStudentsRunsOfTenYears)
{
    const std::vector<LoadedResult> records = {
        run(today, QTime(9, 5, 30), 13, 1, 45),
        run(today, QTime(10, 0), 13, 2, 99999),
        run(today, QTime(10, 0), 12, 1, 45),                  // another student
        run(today.addDays(-3650), QTime(8, 0), 13, 1, 70),     // too old
        run(today.addDays(-3649), QTime(8, 0, 1), 13, 1, 1234),
        run(today, QTime(10, 0), 13, 6, 45),                  // no column for level 6
    };
    const LevelLines lines = individualListLines(inputs(), records);
    // The hour is not zero-padded. The seconds field is four wide, so 1234 runs straight on from
    // the time of day.
    EXPECT_EQ(lines[1], QStringList({u"2024/05/13 9:05:30  45秒"_s,
                                     today.addDays(-3649).toString(u"yyyy/MM/dd"_s) + u" 8:00:011234秒"_s}));
    // A failed run shows two full-width spaces and ×, with no seconds.
    EXPECT_EQ(lines[2], QStringList({u"2024/05/13 10:00:00"_s + F + F + u"×"_s}));

    // Student 13 is in grade 7, so the second-grade filter empties every level.
    classText = u"小２"_s; // the current student is in the first year of lower secondary
    for (const QStringList& level : individualListLines(inputs(), records))
        EXPECT_TRUE(level.isEmpty());
}

// Only the last line with a time decides the colour. Green means at most the target, light green
// at most the minimum, grey anything slower. Lines of failed runs are passed over.
TEST_F(Listings, ListColourFollowsTheLastTimedLine)
{
    const QString fast = todayLine(45), slow = todayLine(100), slower = todayLine(200),
                  timedOut = todayLine(99999), long1234 = todayLine(1234);
    // Exactly 60 gives green and exactly 120 gives light green, so both bounds are inclusive.
    const unsigned green = 0x00C000, lightGreen = 0xC0FFC0, grey = 0xC0C0C0;
    const struct {
        QStringList lines;
        std::optional<unsigned> colour;
    } cases[] = {
        {{fast}, green},
        {{fast, slow}, lightGreen},
        {{fast, slower}, grey},
        {{slower, fast}, green},
        {{fast, timedOut}, green},
        {{timedOut}, std::nullopt},
        {{}, std::nullopt},
        {{todayLine(60)}, green},
        {{todayLine(120)}, lightGreen},
    };
    // A list without any timed line, including an empty one, gets no colour.
    for (const auto& c : cases)
        EXPECT_EQ(listColour(c.lines, 60, 120), c.colour) << c.lines.join(u'|').toStdString();

    // The colour reads the seconds field without its first character:
    // 1234 seconds colour as 234.
    EXPECT_EQ(listColour({long1234}, 300, 600), green);
    // With a target of 233, the 234 passes only the minimum of 600, which gives light green.
    EXPECT_EQ(listColour({long1234}, 233, 600), lightGreen);
}
} // namespace
