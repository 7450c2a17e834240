/*
 * Wraps each ResultsStore call made through the context, so that a failure ends the program
 * through EndOnFailure and the caller gets its value directly. EvaluateRun is the path of a
 * finished run. It puts the run's level, time and time-out into the shared state, compares the run
 * with the results already held, and appends its record and answers. There, only an answers
 * failure lets the program go on.
 */
#include "foundation/ResultsRoutines.h"

#include "foundation/FailurePolicy.h"

void LoadResults(AppContext& context) { EndOnFailure(context, context.resultsStore().load(context.state)); }

void RecountTallies(AppContext& context)
{
    LoadResults(context);
    // Tallies are counted from the records just loaded, as of the clock's current time.
    CountTallies(context.state, context.clock.now());
}

std::vector<LoadedResult> ReadNewestRecords(AppContext& context, qint64 count)
{
    std::vector<LoadedResult> records;
    EndOnFailure(context, context.resultsStore().readNewest(count, records));
    return records;
}

qint64 countResultRecords(AppContext& context)
{
    qint64 count = 0;
    EndOnFailure(context, context.resultsStore().countRecords(count));
    return count;
}

ResultRecord readResultRecord(AppContext& context, qint64 number)
{
    ResultRecord record;
    EndOnFailure(context, context.resultsStore().readRecord(number, record));
    return record;
}

QByteArray readAllResultBytes(AppContext& context)
{
    QByteArray bytes;
    EndOnFailure(context, context.resultsStore().readAll(bytes));
    return bytes;
}

void forEachResultSlice(AppContext& context, const ResultsStore::TakeSlice& take)
{
    EndOnFailure(context, context.resultsStore().forEachSlice(take));
}

void appendRecord(AppContext& context, const ResultRecord& record)
{
    EndOnFailure(context, context.resultsStore().append(record));
}

void EvaluateRun(AppContext& context, const RecordedRun& run)
{
    SharedState& state = context.state;
    state.CurrentLevel = run.level;
    state.RecordedTime = run.recordedTime();
    state.TimeOutFlag = run.timedOut;
    // The comparison is made from the shared state before the append below.
    const RunEvaluation evaluation = EvaluateRun(state, run.level, run.student, run.recordedTime());
    state.AlreadyPassed = evaluation.AlreadyPassed;
    // The flags are or-ed in, so a flag set by an earlier run stays set here.
    state.NewBestFlag = state.NewBestFlag || evaluation.NewBest;
    state.NewLevelRecordFlag = state.NewLevelRecordFlag || evaluation.NewLevelRecord;
    AppendResult(context, run);
}

void AppendResult(AppContext& context, const RecordedRun& run)
{
    ResultRecord record;
    record.EntryDate = entryDateOf(run.endedAt.date());
    record.EntryTime = entryTimeOf(run.endedAt.time());
    record.StudentNo = static_cast<std::int16_t>(run.student);
    record.Level = static_cast<std::int16_t>(run.level);
    // A time-out is stored as kNoTime, not as the counted seconds.
    record.Seconds = run.recordedTime();
    record.ExtraA = recordText(context.state.SchoolCode);
    // A record failure ends the program. An answers failure is told once, and the child goes on.
    EndOnRecordFailure(context, context.resultsStore().append(record, run.answers));
}
