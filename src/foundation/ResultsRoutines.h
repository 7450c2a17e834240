#pragma once
// The results routines of the screens: the results file and the rules
// over the shared state. A file that fails tells the user and ends the
// program (FailurePolicy.h).

#include "foundation/AppContext.h"
#include "results/Evaluation.h"
#include "results/ResultsStore.h"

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

// Appends the run just finished: today, now, the current student and
// level, RecordedTime and the school code, with the answers of the run.
// Answers that cannot be written are told of, once, and the child goes on.
void AppendResult(AppContext& context);

// Compares the run just finished (RecordedTime of the current student on
// `level`) with the student's best and the level record, sets the
// evaluation's flags, and appends it to the results file.
void EvaluateRun(AppContext& context, int level);
