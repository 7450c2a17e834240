#pragma once
// The results part of the shared state: the criteria, the newest records
// of the results file and what is recounted from them. The rules and the
// store of this layer work on it; the screens reach it as part of the
// shared state.

#include "school_files/CriteriaTable.h"
#include "results/LevelStudentTable.h"
#include "school_files/Limits.h"
#include "results/ResultRecord.h"

#include <array>
#include <cstdint>
#include <vector>

// What a student has done on a level, recounted from the results file.
// Run counts leave out runs of 6000 seconds and more.
struct StudentTallies {
    std::int32_t RunCount = 0;       // all time
    std::int32_t TotalPoints = 0;    // all time
    std::int32_t JudgeRunCount = 0;  // within the level's judgement period
    std::int32_t JudgePoints = 0;
    std::int32_t LimitRunCount = 0;  // within the level's overdoing period
    std::int32_t LimitPointsSum = 0;
    std::int32_t TodayRunCount = 0;  // dated today
    std::int32_t TodayPoints = 0;
};

struct ResultsState {
    CriteriaTable Criteria;
    std::vector<LoadedResult> LoadedResults; // LoadedCount = size(), at most kLoadedResultsCapacity
    LevelStudentTable<std::int32_t> BestTime{kNoTime};
    std::array<std::int32_t, kLevelSlots> LevelRecord{};
    LevelStudentTable<StudentTallies> Tallies;

    ResultsState() { LevelRecord.fill(kNoTime); }
};
