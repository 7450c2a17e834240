#include "foundation/ResultsRoutines.h"

#include "foundation/FailurePolicy.h"

void LoadResults(AppContext& context) { EndOnFailure(context, context.resultsStore().load(context.state)); }

void RecountTallies(AppContext& context)
{
    LoadResults(context);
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

void EvaluateRun(AppContext& context, int level)
{
    SharedState& state = context.state;
    const RunEvaluation evaluation = EvaluateRun(state, level, state.CurrentStudentNo, state.RecordedTime);
    state.AlreadyPassed = evaluation.AlreadyPassed;
    state.NewBestFlag = state.NewBestFlag || evaluation.NewBest;
    state.NewLevelRecordFlag = state.NewLevelRecordFlag || evaluation.NewLevelRecord;
    AppendResult(context);
}

void AppendResult(AppContext& context)
{
    const SharedState& state = context.state;
    const QDateTime now = context.clock.now();
    ResultRecord record;
    record.EntryDate = entryDateOf(now.date());
    record.EntryTime = entryTimeOf(now.time());
    record.StudentNo = static_cast<std::int16_t>(state.CurrentStudentNo);
    record.Level = static_cast<std::int16_t>(state.CurrentLevel);
    record.Seconds = state.RecordedTime;
    record.ExtraA = recordText(state.SchoolCode);
    EndOnRecordFailure(context, context.resultsStore().append(record, state.Drill.answers()));
}
