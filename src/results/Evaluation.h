#pragma once
// Points, run counts, passes and overdoing locks. None of them is stored:
// they are recounted from the results file with the current criteria.

#include "results/ResultsState.h"

#include <QDateTime>

// The points of one run against the level's target time T.
int RunPoints(int seconds, int targetTime);

// The points a run counts for in the tallies: graded by the target time,
// then scaled by the level's multiplier; a failed run counts none.
int WeightedRunPoints(int seconds, const CriteriaTable& criteria, int level);

// Today's runs of a student, summed over levels 1..lastLevel.
int TodayRunsUpTo(const ResultsState& results, int student, int lastLevel);

// Counts every tally afresh from the loaded results, as of `now`.
void CountTallies(ResultsState& results, const QDateTime& now);

// Enough points and runs within the judgement period.
bool LevelPassed(const ResultsState& results, int level, int student);

// Too many runs or points within the overdoing period.
bool OverdoingLocked(const ResultsState& results, int level, int student);

// What a finished run was, measured against what came before it.
struct RunEvaluation {
    bool AlreadyPassed = false; // the level was passed before this run, by all its runs
    bool NewBest = false;       // the student's best time on the level
    bool NewLevelRecord = false; // the best time of all students on the level
};

// Compares a run with the student's best and the level record, and takes
// it into both. The tallies of the last recount do not hold this run yet.
RunEvaluation EvaluateRun(ResultsState& results, int level, int student, int seconds);
