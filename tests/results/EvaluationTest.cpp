/*
 * Tests the results routines that grade runs and keep tallies per level and student. RunPoints
 * grades seconds against a target time. RecountTallies rebuilds every tally from the results file
 * held in the fake file store. EvaluateRun appends a finished run and sets the flags in shared
 * state. The Tallies fixture gives levels 1 to 3 a 60 s target, multiplier 1, a seven-day
 * judgement period and a one-day limit period, so a 60 s run is worth 5 points unless a test edits
 * test.state.Criteria first.
 */
#include "foundation/ResultsRoutines.h"
#include "foundation/ResultsRoutines.h"

#include "results/ResultsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
TEST(RunPoints, GradedByTheTargetTime)
{
    // Points for a 60 s target at the edge of each band: 55 at 0 s, 5 at exactly the target, 4
    // from one second over, 1 from 120 s to 599 s, and none from 600 s on.
    const std::pair<int, int> target60[] = {{0, 55}, {30, 11}, {60, 5}, {61, 4}, {119, 4},
                                            {120, 1}, {599, 1}, {600, 0}, {99999, 0}};
    for (const auto& [seconds, points] : target60)
        EXPECT_EQ(RunPoints(seconds, 60), points) << seconds << " s";
    EXPECT_EQ(RunPoints(0, 0), 0);      // no target, no points
    EXPECT_EQ(RunPoints(1234, 2000), 46); // graded as 123 s, as the program always has
}

class Tallies : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriteriaTable& criteria = test.state.Criteria;
        for (int level = 1; level <= 3; ++level) {
            criteria.TargetTime[level] = 60;
            criteria.PointMultiplier[level] = 1;
            criteria.JudgeDays[level] = 7;
            criteria.LimitDays[level] = 1;
        }
    }
    // Replaces the whole results file with the given records and then recounts, so each call's
    // tallies come only from these records.
    void recount(const std::vector<ResultRecord>& records)
    {
        test.files.put(kTestResultsFile, recordBytes(records));
        RecountTallies(test.context);
    }
    // Days are counted from the test clock's today, and negative offsets give past days.
    QDate day(int offset = 0) const { return test.today().addDays(offset); }

    ResultsTest test;
};

TEST_F(Tallies, PointsAreScaledByTheMultiplierAndRoundedDown)
{
    test.state.Criteria.PointMultiplier[1] = 1.5f;
    test.state.Criteria.PointMultiplier[2] = 0.7f;
    // At factor 1.5 on level 1, 11 points at 30 s become 16.5 and then 16, and 5 points at 60 s
    // become 7.5 and then 7. Likewise 4 become 6, and 1 becomes 1.5 and then 1.
    const std::pair<int, int> cases[] = {{30, 16}, {60, 7}, {61, 6}, {119, 6}, {120, 1}, {599, 1}, {600, 0}};
    std::vector<ResultRecord> records;
    // Each case gets its own student, so that student's TotalPoints holds that single run.
    int student = 1;
    for (const auto& [seconds, points] : cases)
        records.push_back(runRecord(day(), student++, 1, seconds));
    records.push_back(runRecord(day(), 1, 2, 32)); // 10 points × 0.7
    recount(records);
    student = 1;
    for (const auto& [seconds, points] : cases)
        EXPECT_EQ(test.state.Tallies(1, student++).TotalPoints, points) << seconds << " s";
    EXPECT_EQ(test.state.Tallies(2, 1).TotalPoints, 7);
}

TEST_F(Tallies, ARecordWithNegativeSecondsIsForeignAndCountsNowhere)
{
    // Both -1 and the smallest int32 mark a record as foreign, while student 2's 30 s run on the
    // same level still counts.
    recount({runRecord(day(), 1, 1, -1), runRecord(day(), 1, 1, std::numeric_limits<std::int32_t>::min()),
             runRecord(day(), 2, 1, 30)});
    EXPECT_EQ(test.state.Tallies(1, 1).RunCount, 0);
    EXPECT_EQ(test.state.Tallies(1, 1).TotalPoints, 0);
    EXPECT_EQ(test.state.Tallies(1, 1).TodayRunCount, 0);
    EXPECT_EQ(test.state.Tallies(1, 2).RunCount, 1);
}

TEST_F(Tallies, TimeOutsAndLongRunsCountInNoRunCount)
{
    test.state.Criteria.TargetTime[1] = 1000;
    // With a 1000 s target, only the 5999 s run enters RunCount and TodayRunCount. The 6000 s run
    // is left out, though it still earns a point.
    recount({runRecord(day(), 4, 1, kNoTime), runRecord(day(), 4, 1, kOnlyFailedRuns),
             runRecord(day(), 4, 1, 6000), runRecord(day(), 4, 1, 5999)});
    EXPECT_EQ(test.state.Tallies(1, 4).RunCount, 1);
    EXPECT_EQ(test.state.Tallies(1, 4).TodayRunCount, 1);
    EXPECT_EQ(test.state.Tallies(1, 4).TotalPoints, 1 + 1); // 6000 s and 5999 s earn 1 each; the others 0
}

TEST_F(Tallies, PeriodsCoverTheCalendarDaysEndingToday)
{
    CriteriaTable& criteria = test.state.Criteria;
    criteria.JudgeDays[1] = 2;
    criteria.JudgeDays[2] = 1;
    criteria.JudgeDays[3] = 0;
    criteria.LimitDays[1] = 1;
    std::vector<ResultRecord> records;
    for (int level = 1; level <= 3; ++level)
        records.insert(records.end(), {runRecord(day(-1), 5, level, 60), runRecord(day(), 5, level, 60),
                                       runRecord(day(-20), 5, level, 60)});
    recount(records);
    EXPECT_EQ(test.state.Tallies(1, 5).JudgeRunCount, 2); // yesterday and today
    EXPECT_EQ(test.state.Tallies(2, 5).JudgeRunCount, 1); // today only
    EXPECT_EQ(test.state.Tallies(3, 5).JudgeRunCount, 0); // none
    EXPECT_EQ(test.state.Tallies(1, 5).JudgePoints, 10);
    EXPECT_EQ(test.state.Tallies(1, 5).LimitRunCount, 1);
    EXPECT_EQ(test.state.Tallies(1, 5).LimitPointsSum, 5);
    EXPECT_EQ(test.state.Tallies(1, 5).TodayRunCount, 1);
    EXPECT_EQ(test.state.Tallies(1, 5).TodayPoints, 5);
    EXPECT_EQ(test.state.Tallies(1, 5).RunCount, 3);
    EXPECT_EQ(test.state.Tallies(1, 5).TotalPoints, 15);
}

TEST_F(Tallies, RecountStartsFromNothing)
{
    recount({runRecord(day(), 5, 1, 60)});
    // The second recount reads an empty file, so nothing from the first recount may remain.
    recount({});
    EXPECT_EQ(test.state.Tallies(1, 5).RunCount, 0);
    EXPECT_EQ(test.state.Tallies(1, 5).TotalPoints, 0);
}

TEST_F(Tallies, PassNeedsPointsAndRunsWithinTheJudgementPeriod)
{
    CriteriaTable& criteria = test.state.Criteria;
    criteria.ClearPoints[1] = 10;
    criteria.ClearCount[1] = 2;
    // Student 5 has one run of 5 points. Student 6 has two 5-point runs today and a third thirty
    // days back, outside the seven-day period, so exactly 10 points from 2 runs meets both
    // thresholds.
    recount({runRecord(day(), 5, 1, 60), runRecord(day(), 6, 1, 60), runRecord(day(-30), 6, 1, 60),
             runRecord(day(), 6, 1, 60)});
    EXPECT_FALSE(LevelPassed(test.state, 1, 5));
    EXPECT_TRUE(LevelPassed(test.state, 1, 6));
    criteria.JudgeDays[1] = 0; // nothing lies in a period of no days
    // This recount applies the changed period before LevelPassed is asked again.
    RecountTallies(test.context);
    EXPECT_FALSE(LevelPassed(test.state, 1, 6));
}

TEST_F(Tallies, OverdoingLocksOnlyWhereALimitIsSet)
{
    CriteriaTable& criteria = test.state.Criteria;
    criteria.LimitCount[1] = 3;
    criteria.LimitPoints[2] = 10;
    std::vector<ResultRecord> records;
    for (int run = 0; run < 3; ++run)
        for (int level = 1; level <= 3; ++level)
            records.push_back(runRecord(day(), 5, level, 60));
    // Student 6's single level-1 run stays under the limit of three.
    records.push_back(runRecord(day(), 6, 1, 60));
    recount(records);
    EXPECT_TRUE(OverdoingLocked(test.state, 1, 5));  // three runs
    EXPECT_TRUE(OverdoingLocked(test.state, 2, 5));  // fifteen points
    EXPECT_FALSE(OverdoingLocked(test.state, 3, 5)); // no limits, however often
    EXPECT_FALSE(OverdoingLocked(test.state, 1, 6));
}

// The run carries what its record needs, whatever the shared state held
// before; what the completion screen shows of it is left there.
TEST_F(Tallies, TheRecordedRunIsWhatTheFileAndTheCompletionScreenGet)
{
    const struct {
        const char* what;
        bool timedOut;
        int recorded;
    } cases[] = {{"a completed run", false, 42}, {"a time-out", true, kNoTime}};
    for (const auto& c : cases) {
        // Shared state is preset to values unlike the run's, with the flag opposite to the case,
        // so each checked value has to come from the run itself.
        test.state.CurrentStudentNo = 99;
        test.state.CurrentLevel = 4;
        test.state.RecordedTime = 7;
        test.state.TimeOutFlag = !c.timedOut;
        const QDateTime endedAt = test.clock.now().addSecs(-90); // recorded after a wait for the file
        EvaluateRun(test.context,
                    {.student = 5, .level = 2, .timedOut = c.timedOut, .seconds = 42, .endedAt = endedAt});

        // The last record in the file is the one just appended. Its entry time comes from endedAt,
        // not from the clock's present time.
        const ResultRecord written = decodedRecords(test.files.contents(kTestResultsFile)).back();
        EXPECT_EQ(written.StudentNo, 5) << c.what;
        EXPECT_EQ(written.Level, 2) << c.what;
        EXPECT_EQ(written.Seconds, c.recorded) << c.what;
        EXPECT_EQ(written.EntryTime, entryTimeOf(endedAt.time())) << c.what;
        EXPECT_EQ(test.state.RecordedTime, c.recorded) << c.what;
        EXPECT_EQ(test.state.CurrentLevel, 2) << c.what;
        EXPECT_EQ(test.state.TimeOutFlag, c.timedOut) << c.what;
    }
}

TEST_F(Tallies, EvaluationComparesWithTheTalliesBeforeTheRunAndAppendsIt)
{
    CriteriaTable& criteria = test.state.Criteria;
    criteria.ClearPoints[1] = 10;
    criteria.ClearCount[1] = 2;
    // Before any evaluation, student 5 has one 60 s run worth 5 points, and student 6 holds the
    // level record with 45 s.
    recount({runRecord(day(), 5, 1, 60), runRecord(day(), 6, 1, 45)});
    const auto runOfStudent5 = [this](int seconds, bool timedOut = false) {
        return RecordedRun{.student = 5, .level = 1, .timedOut = timedOut, .seconds = seconds,
                           .endedAt = test.clock.now()};
    };

    EvaluateRun(test.context, runOfStudent5(50)); // this run passes: 5 + 5 points, two runs
    EXPECT_FALSE(test.state.AlreadyPassed);
    EXPECT_TRUE(test.state.NewBestFlag);
    EXPECT_EQ(test.state.BestTime(1, 5), 50);
    EXPECT_FALSE(test.state.NewLevelRecordFlag); // student 6 holds 45
    const auto records = decodedRecords(test.files.contents(kTestResultsFile));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.back().StudentNo, 5);
    EXPECT_EQ(records.back().Seconds, 50);

    // This recount takes in the appended 50 s run, so the next evaluation starts from a level
    // already passed.
    RecountTallies(test.context);
    test.state.NewBestFlag = false;
    // At 40 s, this run beats student 6's 45 s and becomes the level record.
    EvaluateRun(test.context, runOfStudent5(40));
    EXPECT_TRUE(test.state.AlreadyPassed);
    EXPECT_TRUE(test.state.NewLevelRecordFlag);
    EXPECT_EQ(test.state.LevelRecord[1], 40);

    // Both flags are cleared so the check below shows that the time-out sets neither one.
    test.state.NewBestFlag = test.state.NewLevelRecordFlag = false;
    EvaluateRun(test.context, runOfStudent5(300, true)); // a time-out is recorded but sets no record
    EXPECT_FALSE(test.state.NewBestFlag || test.state.NewLevelRecordFlag);
    EXPECT_EQ(decodedRecords(test.files.contents(kTestResultsFile)).back().Seconds, kNoTime);
}
} // namespace
