// "Back up now" on a data root whose results file holds 1 000 000 records
// (44 MB): the dated folder made, every file copied and flushed to disk,
// the results file under the appends' lock.
#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/QtPlatform.h"
#include "platform/SystemServices.h"
#include "results/ResultRecord.h"
#include "teacher_tool/school/Backup.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr qint64 kRecords = 1'000'000;

void BM_BackUpSchool(benchmark::State& run)
{
    QTemporaryDir folder;
    const QString root = folder.filePath(QStringLiteral("data"));
    if (!writeNewSchool(realDisk(), root, {QStringLiteral("みなも塾"), {}, QStringLiteral("pw"), 4}).isEmpty()) {
        run.SkipWithError("no school");
        return;
    }
    QFile results(QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName));
    // The file is filled with 'r' bytes rather than encoded records, so only its size weighs on
    // the copy.
    if (!results.open(QIODevice::WriteOnly) || results.write(QByteArray(kRecords * kRecordSize, 'r')) < 0) {
        run.SkipWithError("no results file");
        return;
    }
    results.close();
    QDateTime moment(QDate(2026, 12, 11), QTime(18, 0));
    PosixFileSystem files;
    SystemClock clock;
    ProgramHold hold;
    QtProgramControl program;
    for (auto _ : run) {
        // Advancing one second each iteration means no two backups are given the same moment.
        moment = moment.addSecs(1);
        const BackupResult backup =
            backUpSchool(files, {hold, clock, program}, root, folder.filePath(QStringLiteral("backups")), moment);
        if (!backup.error.isEmpty())
            run.SkipWithError(qPrintable(backup.error));
        // Removing the copy is left out of the timing. It also keeps the backups folder from
        // growing across iterations.
        run.PauseTiming();
        QDir(backup.folder).removeRecursively();
        run.ResumeTiming();
    }
    run.counters["records"] = static_cast<double>(kRecords);
}
} // namespace

// Five iterations are enough, since each one copies the whole 1 000 000-record file.
BENCHMARK(BM_BackUpSchool)->Unit(benchmark::kMillisecond)->Iterations(5);
