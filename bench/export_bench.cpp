// The teacher's exports for a spreadsheet, on a school of 2 000 students
// written to a temporary folder: the results CSV of 100 000 runs (from the
// school as read, and with the reading), and the answers CSV of 10 000 runs
// of 20 answers each (the answers file of 200 000 answers read and joined).
#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "platform/PosixFileSystem.h"
#include "teacher_tool/reports/ResultsExport.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {
constexpr int kStudents = 2'000;
constexpr int kLevels = 5;
constexpr int kAnswersPerRun = 20;
const QDate kToday(2026, 12, 11);

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Students 1..2000 over kindergarten to lower secondary; every tenth name
// holds a comma, which a spreadsheet needs quoted.
QStringList rosterLines()
{
    QStringList lines;
    for (int student = 1; student <= kStudents; ++student)
        lines << QStringLiteral("%1,%2,0,0,\"生徒%3　%1\",0,\"\",\"\"")
                     .arg(student)
                     .arg(2026 - 6 - (student % 11 - 1))
                     .arg(student % 10 == 0 ? QStringLiteral(",") : QString());
    return lines;
}

// A school of `runs` runs, about 500 a day up to today, one in twenty a
// time-out and one in fifty under another school's code; with the answers
// of every run when asked.
struct School {
    QTemporaryDir folder;
    QString dataRoot = folder.path() + QStringLiteral("/data/");

    School(int runs, bool withAnswers)
    {
        if (!writeNewSchool(realDisk(), dataRoot, {QStringLiteral("みなも塾"), QStringLiteral("12345"), QStringLiteral("pw"), 4})
                 .isEmpty() ||
            !writeTextFile(realDisk(), dataRoot + QStringLiteral("新名簿.txt"), rosterLines()).isEmpty())
            std::abort();
        std::mt19937 random(20261211);
        QByteArray results, answers;
        for (int i = 0; i < runs; ++i) {
            ResultRecord record;
            record.EntryDate = entryDateOf(kToday) - (runs - 1 - i) / 500;
            record.EntryTime = (i % 500) / 600.0;
            record.StudentNo = static_cast<std::int16_t>(1 + random() % kStudents);
            record.Level = static_cast<std::int16_t>(1 + random() % kLevels);
            record.Seconds = random() % 20 == 0 ? kNoTime : static_cast<int>(20 + random() % 100);
            record.ExtraA = recordText(random() % 50 == 0 ? QStringLiteral("54321") : QStringLiteral("12345"));
            RecordBytes bytes;
            encodeRecord(record, bytes.data());
            results.append(bytes.data(), kRecordSize);
            if (withAnswers)
                answers += encodeAnswerBlock(record.numbers(), answersOfRun(random));
        }
        const QString dataFolder = programDataFolderOf(dataRoot);
        if (!writeFile(dataFolder + kResultsFileName, results) || !writeFile(dataFolder + kAnswersFileName, answers))
            std::abort();
    }

    static std::vector<JudgedAnswer> answersOfRun(std::mt19937& random)
    {
        std::vector<JudgedAnswer> answers;
        for (int n = 0; n < kAnswersPerRun; ++n) {
            const int a = static_cast<int>(random() % 10), b = static_cast<int>(random() % 10);
            const bool right = random() % 5 != 0;
            answers.push_back({a, b, '+', right, random() % 4 == 0, false, right ? a + b : a + b + 1.5,
                               static_cast<std::uint32_t>(500 + random() % 4000)});
        }
        return answers;
    }

    SchoolHistory history() const
    {
        PosixFileSystem files;
        SchoolHistory read;
        if (!readSchoolHistory(files, dataRoot, read).isEmpty())
            std::abort();
        return read;
    }
};

const ReportScope kWholeSchool{ReportScope::Kind::School, 0, {}, kToday, std::nullopt, std::nullopt};

void BM_ExportResults(benchmark::State& run)
{
    static const School school(100'000, false);
    const SchoolHistory history = school.history();
    for (auto _ : run)
        benchmark::DoNotOptimize(exportResultsCsv(history, kWholeSchool));
    run.counters["runs"] = static_cast<double>(history.runs.size());
}

// What export-results does before it writes the file.
void BM_ReadSchoolAndExportResults(benchmark::State& run)
{
    static const School school(100'000, false);
    for (auto _ : run)
        benchmark::DoNotOptimize(exportResultsCsv(school.history(), kWholeSchool));
}

void BM_ExportResultsOfAGrade(benchmark::State& run)
{
    static const School school(100'000, false);
    const SchoolHistory history = school.history();
    ReportScope grade = kWholeSchool;
    grade.kind = ReportScope::Kind::Grade;
    grade.grade = QStringLiteral("小3");
    for (auto _ : run)
        benchmark::DoNotOptimize(exportResultsCsv(history, grade));
}

void BM_ExportAnswers(benchmark::State& run)
{
    static const School school(10'000, true);
    const SchoolHistory history = school.history();
    PosixFileSystem files;
    QByteArray csv;
    for (auto _ : run)
        if (!exportAnswersCsv(files, history, kWholeSchool, csv).isEmpty())
            run.SkipWithError("answers not read");
    run.counters["answers"] = static_cast<double>(csv.count("\r\n") - 1);
}
} // namespace

BENCHMARK(BM_ExportResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSchoolAndExportResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportResultsOfAGrade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAnswers)->Unit(benchmark::kMillisecond);
