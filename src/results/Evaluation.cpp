/*
 * Grades runs into points and recounts each student's per-level tallies from the loaded results:
 * all time, the judgement window, the overdoing window and today. CountTallies has to run before
 * LevelPassed, OverdoingLocked and TodayRunsUpTo, which only read the stored tallies. EvaluateRun
 * writes the best time and the level record in place, but leaves the tallies untouched until the
 * next recount.
 */
#include "results/Evaluation.h"

#include <utility>

namespace {
// floor() for the small values of the points rules, without the library
// call that dominates a recount on processors without a rounding instruction.
int floorToInt(double value)
{
    // Casting truncates toward zero, so a negative fraction ends up one too high and is stepped
    // down: -2.5 truncates to -2 and returns -3.
    const int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
}

// The number of the first three characters of a time's decimal text, as
// the original grading read it (1234 seconds grade as 123).
int firstThreeCharacters(int seconds)
{
    if (seconds < 0)
        return QString::number(seconds).left(3).toInt();
    while (seconds >= 1000)
        seconds /= 10;
    return seconds;
}

// The multiplier is typed as a decimal; take the product to that decimal
// so that 10 points × 0.7 are 7, not 6.999… rounded down.
constexpr double kMultiplierRounding = 1e-4;
} // namespace

int WeightedRunPoints(int seconds, const CriteriaTable& criteria, int level)
{
    // A failed run gets no points, whatever its level's target or multiplier.
    if (seconds >= kOnlyFailedRuns)
        return 0;
    const int points = RunPoints(seconds, criteria.TargetTime[level]);
    return floorToInt(points * static_cast<double>(criteria.PointMultiplier[level]) + kMultiplierRounding);
}

int TodayRunsUpTo(const ResultsState& results, int student, int lastLevel)
{
    int runs = 0;
    // Counting starts at level 1, so level 0 never counts. lastLevel must stay within the table's
    // levels.
    for (int level = 1; level <= lastLevel; ++level)
        runs += results.Tallies(level, student).TodayRunCount;
    return runs;
}

int RunPoints(int seconds, int targetTime)
{
    const int t = targetTime;
    // This guard also keeps the share below from dividing by zero.
    if (t == 0)
        return 0; // no target, no points
    // With t = 100: 0 s gives share 1 and 55 points, 40 s gives 0.216*50+5 = 15.8 and 15, 100 s
    // gives 5, 150 s gives 4, 500 s gives 1, and 1000 s gives 0.
    if (seconds <= t) {
        const double share = (static_cast<double>(t) - firstThreeCharacters(seconds)) / t;
        return floorToInt(share * share * share * 50 + 5);
    }
    if (seconds < 2.0 * t)
        return 4;
    if (seconds < 10.0 * t)
        return 1;
    return 0;
}

void CountTallies(ResultsState& results, const QDateTime& now)
{
    // The loop adds with +=, so without the reset each recount would double the tallies.
    results.Tallies.reset();
    const CriteriaTable& criteria = results.Criteria;
    const double nowSerial = serialMoment(now);
    const double today = entryDateOf(now.date());
    for (const LoadedResult& result : results.LoadedResults) {
        const int level = result.Level;
        const int seconds = result.Seconds;
        // A run at or above the uncounted threshold still adds its points, but not to the run
        // counts.
        const int counted = seconds < kUncountedRunSeconds ? 1 : 0;
        const int points = WeightedRunPoints(seconds, criteria, level);

        StudentTallies& tallies = results.Tallies(level, result.StudentNo);
        tallies.RunCount += counted;
        tallies.TotalPoints += points;
        // The comparison is strict. With JudgeDays 7 and now at day 45000.5, a run dated 44994
        // counts and one dated 44993 does not.
        if (result.EntryDate > nowSerial - criteria.JudgeDays[level]) {
            tallies.JudgeRunCount += counted;
            tallies.JudgePoints += points;
        }
        if (result.EntryDate > nowSerial - criteria.LimitDays[level]) {
            tallies.LimitRunCount += counted;
            tallies.LimitPointsSum += points;
        }
        // Only the whole-day date is compared here, not the time of day.
        if (result.EntryDate == today) {
            tallies.TodayRunCount += counted;
            tallies.TodayPoints += points;
        }
    }
}

bool LevelPassed(const ResultsState& results, int level, int student)
{
    const StudentTallies& tallies = results.Tallies(level, student);
    // Only the judgement-window tallies count here, and both thresholds must be met. A zero
    // threshold is always met.
    return tallies.JudgePoints >= results.Criteria.ClearPoints[level] &&
           tallies.JudgeRunCount >= results.Criteria.ClearCount[level];
}

bool OverdoingLocked(const ResultsState& results, int level, int student)
{
    const CriteriaTable& criteria = results.Criteria;
    const StudentTallies& tallies = results.Tallies(level, student);
    // A zero limit switches that test off.
    return (criteria.LimitCount[level] != 0 && tallies.LimitRunCount >= criteria.LimitCount[level]) ||
           (criteria.LimitPoints[level] != 0 && tallies.LimitPointsSum >= criteria.LimitPoints[level]);
}

RunEvaluation EvaluateRun(ResultsState& results, int level, int student, int seconds)
{
    RunEvaluation evaluation;
    // The const access keeps reset() from marking this level as written.
    const StudentTallies& before = std::as_const(results).Tallies(level, student);
    // This uses all-time counts, which do not yet include this run.
    evaluation.AlreadyPassed = before.RunCount >= results.Criteria.ClearCount[level] &&
                               before.TotalPoints >= results.Criteria.ClearPoints[level];
    // A tie does not count as a new best.
    if (seconds < results.BestTime(level, student)) {
        evaluation.NewBest = true;
        results.BestTime(level, student) = seconds;
    }
    if (seconds < results.LevelRecord[level]) {
        results.LevelRecord[level] = seconds;
        evaluation.NewLevelRecord = true;
    }
    return evaluation;
}
