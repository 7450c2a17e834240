// Opening the teacher's roster window on a roster of 5 000 students: the
// roster read, the table model, the sort by number and the first drawing
// of the window.
#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "platform/TextFile.h"
#include "school_files/Roster.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/windows/RosterWindow.h"
#include "teacher_tool/school/SchoolFiles.h"
#include "support/RealDisk.h"

#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int kStudents = 5'000;

// A school folder with its settings and a roster of realistic names,
// numbers in shuffled order as years of additions leave them.
struct BenchSchool {
    QTemporaryDir folder;
    QString dataRoot = folder.path() + u'/';

    BenchSchool()
    {
        SchoolSettings settings;
        settings.schoolName = u"ベンチ塾"_s;
        writeTextFile(realDisk(), dataRoot + kCommonSettingsFileName, commonSettingsLines(settings));
        const QStringList families = {u"山田"_s, u"井上"_s, u"髙橋"_s, u"佐々木"_s, u"渡辺"_s, u"小林"_s};
        const QStringList givens = {u"花子"_s, u"大和"_s, u"結衣"_s, u"翔太"_s, u"さくら"_s, u"陽向"_s};
        QStringList lines;
        for (int line = 0; line < kStudents; ++line) {
            const int number = 1 + (line * 7919) % kStudents;
            const RosterEntry entry{number, 2008 + number % 15, 0, 0,
                                    families[number % families.size()] + u'　' + givens[number % givens.size()],
                                    number % 9 == 0 ? RosterStatus::Hidden : RosterStatus::Listed, number % 3 == 0 ? u"兄弟あり"_s : QString(), {}};
            lines << rosterFileLine(entry);
        }
        writeBytes(realDisk(), dataRoot + kRosterFileName, encodeLines(lines));
    }
};

void BM_OpenRosterWindow(benchmark::State& run)
{
    BenchSchool school;
    RealTeacherContext teacher({}, {});
    int rows = 0;
    for (auto _ : run) {
        RosterWindow window(teacher.context(), school.dataRoot);
        window.show();
        const QPixmap drawn = window.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
        rows = window.findChild<QTableView*>(u"rosterTable"_s)->model()->rowCount();
    }
    run.counters["rows"] = rows; // the whole roster read, none lost
}
} // namespace

BENCHMARK(BM_OpenRosterWindow)->Unit(benchmark::kMillisecond);
