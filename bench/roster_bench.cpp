// The name list, redrawn at each load, option change and class change of
// the name selection: recount, roster read, rows, sort and list, for a
// roster of 2 000 students and a results file of 100 000 records.
#include "BenchSchool.h"
#include "foundation/ResultsRoutines.h"
#include "roster/NameList.h"
#include "roster/namesel.h"

#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {
using bench::school;

// A function-local static built once on first use against the shared school context. Every
// benchmark here reuses the same screen, so building it stays outside the timed loops.
namesel& nameSelection()
{
    static namesel screen(school().program.context());
    return screen;
}

// Each iteration runs a whole `名簿表示`. The rows counter is read after the loop from what the last
// redraw left in `List1`.
void BM_NameListRedraw(benchmark::State& run)
{
    namesel& screen = nameSelection();
    for (auto _ : run) {
        screen.名簿表示();
        benchmark::DoNotOptimize(screen.List1->count());
    }
    run.counters["rows"] = screen.List1->count();
}

// The shares of one redraw.
void BM_RosterRead(benchmark::State& run)
{
    AppContext& context = school().program.context();
    // The vector lives outside the loop and is refilled on each read.
    std::vector<RosterEntry> roster;
    for (auto _ : run) {
        bench::mustSucceed(readRosterFile(context.files, context.state.DataRoot, roster));
        benchmark::DoNotOptimize(roster.data());
    }
}

void BM_NameListRows(benchmark::State& run)
{
    AppContext& context = school().program.context();
    std::vector<RosterEntry> roster;
    bench::mustSucceed(readRosterFile(context.files, context.state.DataRoot, roster));
    // Fixed outside the loop, so every iteration builds its rows against the same school year.
    context.state.SchoolYear = 2026;
    for (auto _ : run)
        benchmark::DoNotOptimize(buildNameList(context.state, roster, 1, QStringLiteral("全学年"), false));
}

void BM_ListWidgetFill(benchmark::State& run)
{
    AppContext& context = school().program.context();
    std::vector<RosterEntry> roster;
    bench::mustSucceed(readRosterFile(context.files, context.state.DataRoot, roster));
    // The rows are built once, so only the widget work is timed. `List1` belongs to the shared
    // screen and keeps these rows after the run.
    const NameList list = buildNameList(context.state, roster, 1, QStringLiteral("全学年"), false);
    QListWidget& widget = *nameSelection().List1;
    for (auto _ : run) {
        // `addItems` appends, so without the clear each iteration would grow the list.
        widget.clear();
        widget.addItems(list.rows);
        widget.setCurrentRow(0);
    }
}

// Each benchmark runs nine repetitions, reports only their aggregates and measures in
// milliseconds.
BENCHMARK(BM_NameListRedraw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RosterRead)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_NameListRows)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListWidgetFill)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
} // namespace
