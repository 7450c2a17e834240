// The answers kept for every run: what recording them adds to the end of a
// run, and the picture of hard facts over a school's year of them: 40
// children × 5 runs × 250 days × 20 answers = 1 000 000 answers.
#include "foundation/ProgramContext.h"
#include "results/ResultsStore.h"
#include "teacher_tool/reports/HardFacts.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {
// The year written below holds 40 × 5 × 250 = 50 000 level-3 runs, each with one block of 20
// answers.
constexpr int kChildren = 40, kRunsADay = 5, kDays = 250, kAnswersARun = 20;

// Draws operands from 2 to 9 and keeps only pairs whose sum is 11 or more, so 4 + 5 is dropped and
// 4 + 7 kept, until 20 answers stand. The fourth field is true unless random() % 10 is 0, about
// nine answers in ten. Each time lies between 900 and 6000 ms. A braced initializer evaluates left
// to right, so the draws come in a fixed order for a given seed.
std::vector<JudgedAnswer> runAnswers(std::mt19937& random)
{
    std::vector<JudgedAnswer> answers;
    std::uniform_int_distribution<int> operand(2, 9), milliseconds(900, 6000);
    while (static_cast<int>(answers.size()) < kAnswersARun) {
        const int a = operand(random), b = operand(random);
        if (a + b < 11)
            continue; // level 3's facts
        answers.push_back({a, b, '+', random() % 10 != 0, false, false, static_cast<double>(a + b),
                           static_cast<std::uint32_t>(milliseconds(random))});
    }
    return answers;
}

// A school tree with a year of level-3 runs and their answers, written once.
struct YearOfAnswers {
    QTemporaryDir folder;
    QString dataRoot = dataRootItem(folder.path());
    PosixFileSystem files;

    // Steps run in order: the school tree, then the roster, then the results and answers files.
    // The constructor aborts on any failure, because a half-written year would give meaningless
    // timings.
    YearOfAnswers()
    {
        // writeNewSchool returns error text, and empty text means it succeeded.
        if (!writeNewSchool(realDisk(), dataRoot, {QStringLiteral("みなも塾"), {}, QStringLiteral("pw"), 4, false}).isEmpty())
            std::abort();
        std::vector<RosterEntry> roster;
        for (int child = 1; child <= kChildren; ++child) {
            RosterEntry& entry = roster.emplace_back();
            entry.StudentNo = child;
            entry.BirthYear = 2016 + child % 3;
            entry.Name = QStringLiteral("生徒%1").arg(child);
        }
        if (!saveRoster(files, dataRoot, roster, QDateTime(QDate(2026, 12, 1), QTime(9, 0))).saved())
            std::abort();
        // With a fixed seed, every build writes the same answers, so timings compare across
        // machines and builds.
        std::mt19937 random(24);
        QByteArray results, answers;
        const QDate first(2025, 12, 1);
        for (int day = 0; day < kDays; ++day)
            for (int child = 1; child <= kChildren; ++child)
                for (int run = 0; run < kRunsADay; ++run) {
                    ResultRecord record;
                    record.EntryDate = entryDateOf(first.addDays(day));
                    // EntryTime is a fraction of a day from 15:00 (54000 s). Child 1, run 0 gives
                    // 54060 / 86400 ≈ 0.626 (15:01). Child 40, run 4 gives 70800 s (19:40). Every
                    // time stays inside the day and differs by child and run.
                    record.EntryTime = (54000 + child * 60 + run * 3600) / 86400.0;
                    record.StudentNo = static_cast<std::int16_t>(child);
                    record.Level = 3;
                    record.Seconds = 50;
                    RecordBytes bytes;
                    encodeRecord(record, bytes.data());
                    results.append(bytes.data(), kRecordSize);
                    // One answer block per record, keyed by that record's numbers and appended in
                    // the same order as the results.
                    answers += encodeAnswerBlock(record.numbers(), runAnswers(random));
                }
        const QString data = programDataFolderOf(dataRoot);
        // replaceFile's result is true on failure, as mustSucceed in BenchSchool.h reads it. If
        // the results write fails, the answers are never written.
        if (files.replaceFile(data + kResultsFileName, results) || files.replaceFile(data + kAnswersFileName, answers))
            std::abort();
    }
};

// The static is built once, on the first call and before a timed loop begins. Both hard-facts
// benchmarks share it.
YearOfAnswers& year()
{
    static YearOfAnswers school;
    return school;
}

// From the files, as the window shows it: the school read, then its answers.
void hardFactsOfScope(benchmark::State& run, const ReportScope& scope)
{
    YearOfAnswers& school = year();
    // Each iteration reads the school history again, so the reading is timed together with the
    // report.
    for (auto _ : run) {
        SchoolHistory history;
        if (!readSchoolHistory(school.files, school.dataRoot, history).isEmpty())
            run.SkipWithError("the school does not read");
        const ScopedReport report = hardFactsOf(school.files, history, scope);
        // A report that counts no answers means the scope matched nothing, and the timing would
        // not be worth reporting.
        if (report.report.answers == 0)
            run.SkipWithError("no answers");
        benchmark::DoNotOptimize(report.report.levels.size());
    }
}

// The whole school's picture for the year, the answers file in the page cache.
void BM_HardFactsOfTheSchool(benchmark::State& run)
{
    // The data runs from 2025-12-01 to 2026-08-07, which is 250 days, all before this today.
    ReportScope school;
    school.today = QDate(2026, 12, 1);
    hardFactsOfScope(run, school);
}

void BM_HardFactsOfOneChild(benchmark::State& run)
{
    // Student 7 is one of children 1 to 40, so this scope picks 6 250 of the 50 000 runs.
    ReportScope child;
    child.kind = ReportScope::Kind::Student;
    child.studentNo = 7;
    child.today = QDate(2026, 12, 1);
    hardFactsOfScope(run, child);
}

// The end of a run on the disk: its record alone, or with its answers.
void appendRuns(benchmark::State& run, bool withAnswers)
{
    QTemporaryDir folder;
    ProgramContext program;
    program.state().ProgramDataFolder = folder.path() + u'/';
    const ResultsStore store = program.context().resultsStore();
    std::mt19937 random(7);
    // The answers are drawn once, outside the loop, so every append writes the same 20 answers.
    const std::vector<JudgedAnswer> answers = runAnswers(random);
    ResultRecord record;
    record.StudentNo = 1;
    record.Level = 3;
    for (auto _ : run) {
        // Each iteration moves the date on by one, so successive records differ. The file grows
        // through the whole run.
        record.EntryDate += 1;
        if (store.append(record, withAnswers ? answers : std::vector<JudgedAnswer>{}))
            run.SkipWithError("the append failed");
    }
}
// The two benchmarks differ only in the answers passed, so their gap is the cost of an answer
// block.
void BM_AppendRecord(benchmark::State& run) { appendRuns(run, false); }
void BM_AppendRecordWithAnswers(benchmark::State& run) { appendRuns(run, true); }
} // namespace

BENCHMARK(BM_HardFactsOfTheSchool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardFactsOfOneChild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRecordWithAnswers)->Unit(benchmark::kMillisecond);
