// The teacher's roster import: a spreadsheet CSV of 5 000 students, read,
// decoded and checked line by line, in UTF-8 and in code page 932; and
// the same with one line in ten refused, so that the report is built too.
#include "platform/TextFile.h"
#include "teacher_tool/roster/RosterImport.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int kStudents = 5'000;
const RosterImportOptions kOptions{QDate(2026, 6, 1), 4, {}};

// Names of realistic length from a few family and given names; every
// tenth line breaks a rule when `withFaults` is set.
QString csvText(bool withFaults)
{
    const QStringList families = {u"山田"_s, u"井上"_s, u"髙橋"_s, u"佐々木"_s, u"渡辺"_s, u"小林"_s};
    const QStringList givens = {u"花子"_s, u"大和"_s, u"結衣"_s, u"翔太"_s, u"さくら"_s, u"陽向"_s, u"①"_s};
    const QStringList grades = {u"幼3"_s, u"小1"_s, u"小４"_s, u"小6"_s, u"中2"_s, u"高1"_s};
    QString text = u"番号,名前,学年,状態,メモ1,メモ2\r\n"_s;
    for (int number = 1; number <= kStudents; ++number) {
        QString name = families[number % families.size()] + u'　' + givens[number % givens.size()];
        if (withFaults && number % 10 == 0)
            name += u"*𠮷"_s;
        text += u"%1,\"%2\",%3,%4,\"%5\",\r\n"_s.arg(number)
                    .arg(name, grades[number % grades.size()], number % 7 == 0 ? u"非表示"_s : u"表示"_s,
                         number % 3 == 0 ? u"兄弟あり"_s : QString());
    }
    return text;
}

void runImport(benchmark::State& run, const QByteArray& bytes)
{
    RosterImport import;
    for (auto _ : run) {
        import = importRosterCsv(bytes, kOptions);
        benchmark::DoNotOptimize(import.entries.data());
    }
    run.counters["taken"] = static_cast<double>(import.entries.size());
    run.counters["report_lines"] = import.report.size();
}

void BM_ImportUtf8(benchmark::State& run) { runImport(run, "\xEF\xBB\xBF" + csvText(false).toUtf8()); }
void BM_ImportCp932(benchmark::State& run) { runImport(run, encodeCp932(csvText(false))); }
void BM_ImportWithRefusals(benchmark::State& run) { runImport(run, csvText(true).toUtf8()); }
} // namespace

BENCHMARK(BM_ImportUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWithRefusals)->Unit(benchmark::kMillisecond);
