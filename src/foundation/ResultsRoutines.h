#pragma once
// The results routines of the screens: the results file and the rules
// over the shared state. A file that fails tells the user and ends the
// program (FailurePolicy.h).

#include "foundation/AppContext.h"
#include "results/Evaluation.h"
#include "school_files/Limits.h"
#include "results/ResultsStore.h"
#include "results/RunAnswers.h"

#include <QDateTime>

#include <vector>

// Loads the newest records into the shared state (ResultsStore::load).
void LoadResults(AppContext& context);
// Loads the newest records and counts every tally afresh.
void RecountTallies(AppContext& context);

// ResultsStore's reads, for the screens.
std::vector<LoadedResult> ReadNewestRecords(AppContext& context, qint64 count);
qint64 countResultRecords(AppContext& context);
ResultRecord readResultRecord(AppContext& context, qint64 number);
QByteArray readAllResultBytes(AppContext& context);
void forEachResultSlice(AppContext& context, const ResultsStore::TakeSlice& take);

void appendRecord(AppContext& context, const ResultRecord& record);

// A finished run, as its record needs it.
struct RecordedRun {
    int student = 0;
    int level = 0;
    bool timedOut = false;
    int seconds = 0; // as the run's clock counted them
    std::vector<JudgedAnswer> answers{};
    QDateTime endedAt{}; // by the context's clock: the record's date and time

    // The seconds the record holds: kNoTime for a time-out.
    int recordedTime() const { return timedOut ? kNoTime : seconds; }
};

// Records a finished run: compares it with the student's best and the
// level record, appends it with its answers, and leaves what the
// completion screen shows in the shared state (RecordedTime, CurrentLevel,
// TimeOutFlag and the evaluation's flags).
void EvaluateRun(AppContext& context, const RecordedRun& run);

// Appends the run's record, stamped with the school code, and its answers.
// Answers that cannot be written are told of, once, and the child goes on.
void AppendResult(AppContext& context, const RecordedRun& run);
