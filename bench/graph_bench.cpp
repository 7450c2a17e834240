// The result graphs on a roster of 2 000 students and a results file of
// 100 000 records, of which the newest 20 000 are read: one drawing of
// three levels on the screen, and the graphs of five levels for 40
// students printed to PDF files.
#include "BenchSchool.h"
#include "foundation/ResultsRoutines.h"
#include "platform/QtPrinting.h"
#include "student_menu/GraphPrinting.h"
#include "student_menu/GraphSurfaceView.h"
#include "student_menu/seisekitime1.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace {
using bench::school;

// The lambda runs once: it signs in student 7 and recounts the tallies. All four graph benchmarks
// then share that context.
AppContext& preparedContext()
{
    static AppContext& context = [] () -> AppContext& {
        AppContext& signedIn = bench::signedIn(7);
        RecountTallies(signedIn);
        return signedIn;
    }();
    return context;
}

// The panel in sight, drawn and painted, as a teacher clicks "表示".
void BM_GraphScreenThreeLevels(benchmark::State& run)
{
    // The screen is made and set up with its clicks once, before timing starts. Only the later
    // clicks are measured.
    static seisekitime1* screen = [] {
        auto* menu = new seisekitime1(preparedContext());
        menu->show();
        menu->activate();
        menu->Option2[2]->click();
        menu->Command17->click();
        return menu;
    }();
    for (auto _ : run) {
        screen->Command24[0]->click();
        // repaint paints at once instead of queueing, so the drawing falls inside the timed
        // iteration.
        screen->Picture12->repaint();
    }
    // Reports the item count of the page left by the last iteration.
    run.counters["items"] = static_cast<double>(screen->Picture12->page().size());
}

// The shares of a drawing: the records, then the pages.
void BM_GraphPagesThreeLevels(benchmark::State& run)
{
    AppContext& context = preparedContext();
    const ListingInputs inputs{context.state, QStringLiteral("全学年"), 5, context.clock.today()};
    // The records are read once, outside the loop, so only graphPages is timed here. The PDF
    // benchmark reads them on every iteration.
    const std::vector<LoadedResult> records = ReadNewestRecords(context, kGraphRecordCount);
    for (auto _ : run)
        benchmark::DoNotOptimize(
            graphPages(GraphRequest{inputs, records, 7, RankingOrder::TotalPoints, {1, 2, 3}}, screenSurface(11520, 9540, 6)));
}

void BM_GraphSchoolFiguresThreeLevels(benchmark::State& run)
{
    AppContext& context = preparedContext();
    const ListingInputs inputs{context.state, QStringLiteral("全学年"), 5, context.clock.today()};
    // One iteration computes the figures of levels 1, 2 and 3 in turn.
    for (auto _ : run)
        for (int level = 1; level <= 3; ++level)
            benchmark::DoNotOptimize(schoolFigures(inputs, level, RankingOrder::TotalPoints, 7));
}

void BM_GraphPdfFortyStudentsFiveLevels(benchmark::State& run)
{
    AppContext& context = preparedContext();
    QtPrinting pdfOnly; // the PDF files, whatever printer the machine has
    // This printing object has no default printer and answers any print with "none". Only writePdf
    // reaches QtPrinting, so nothing is sent to a real printer.
    struct NoPrinter final : Printing {
        QtPrinting& files;
        explicit NoPrinter(QtPrinting& f) : files(f) {}
        QString defaultPrinterName() override { return {}; }
        QString printOnDefaultPrinter(const PrintDocument&) override { return QStringLiteral("none"); }
        QString writePdf(const PrintDocument& document, const QString& path) override
        {
            return files.writePdf(document, path);
        }
    } printing(pdfOnly);
    const ListingInputs inputs{context.state, QStringLiteral("全学年"), 5, context.clock.today()};
    std::vector<int> students;
    for (int student = 1; student <= 40; ++student)
        students.push_back(student);
    const QString folder = context.state.ProgramDataFolder + QStringLiteral("グラフ印刷/bench/");
    for (auto _ : run) {
        // Reading the newest records is part of each timed print job.
        const std::vector<LoadedResult> records = ReadNewestRecords(context, kGraphRecordCount);
        const GraphPrintJob job{GraphRequest{inputs, records, 0, RankingOrder::TotalPoints, {1, 2, 3, 4, 5}}, students,
                                QStringLiteral("IPAGothic"), folder};
        benchmark::DoNotOptimize(printGraphs(printing, job, {}));
    }
    // Counts the files found in the folder after the last iteration.
    run.counters["files"] = static_cast<double>(QDir(folder).entryList(QDir::Files).size());
}

BENCHMARK(BM_GraphScreenThreeLevels)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GraphPagesThreeLevels)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GraphSchoolFiguresThreeLevels)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// One iteration prints 40 students × 5 levels, so three single runs are measured.
BENCHMARK(BM_GraphPdfFortyStudentsFiveLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
} // namespace
