/*
 * Counts recorded runs, read from fixed-size little-endian records, into per-level tables of
 * ten-second classes, and renders those tables as lines of stars. DistributionCounter must be
 * driven as start, then add once per slice, then finish. finish folds each student's best time
 * into the best-run table. DistributionCache re-reads the store only when the file's stamp no
 * longer matches the last complete count. It keeps a pointer into its own counter's tables.
 */
#include "criteria_editor/Distribution.h"

#include "foundation/TextColumns.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Byte offsets of the student, level and time fields within each record of kRecordSize bytes.
constexpr int kStudentOffset = 16;
constexpr int kLevelOffset = 18;
constexpr int kSecondsOffset = 20;
// Marks a level and student with no counted run. Every real time compares below it, so the first
// std::min replaces it.
constexpr std::int32_t kNoBest = std::numeric_limits<std::int32_t>::max();

// Seconds are divided into ten-second classes and capped at the last class. For example, 125 s
// lands in class 12, and 5000 s with lastClass 100 lands in class 100.
int classOf(std::int32_t seconds, int lastClass) { return std::min<std::int32_t>(seconds / 10, lastClass); }

using ClassTable = std::array<std::array<int, kClassLevels>, kTimeClasses>;

// The header's unit: a tenth of the fullest class, at least 1.
int unitOf(const ClassTable& classes, int level)
{
    int fullest = 0;
    for (const auto& counts : classes)
        fullest = std::max(fullest, counts[static_cast<std::size_t>(level)]);
    // The fullest class sets the scale. With 37 runs at most, one star stands for 3 runs. With 5,
    // integer division gives 0, so the floor of 1 keeps the star count from dividing by zero.
    return std::max(1, fullest / 10);
}

template <typename Header>
QStringList classLines(const ClassTable& classes, int level, Header header)
{
    // A level outside 0..50 still gets a header, with unit 1, and every class line is left without
    // stars.
    const bool counted = level >= 0 && level < kClassLevels;
    const int unit = counted ? unitOf(classes, level) : 1;
    QStringList lines{header(unit)};
    for (int timeClass = 0; timeClass < kTimeClasses; ++timeClass) {
        const int count = counted ? classes[static_cast<std::size_t>(timeClass)][static_cast<std::size_t>(level)] : 0;
        // The star count is rounded to the nearest whole number: 8 runs at a unit of 3 give 2.67 +
        // 0.5, which truncates to 3 stars.
        const int stars = static_cast<int>(static_cast<double>(count) / unit + 0.5);
        lines << lastOf(4, 4, 10 * timeClass) + u'～' + QString(stars, u'★');
    }
    return lines;
}
} // namespace

void DistributionCounter::start()
{
    tables_ = {};
    best_.assign(static_cast<std::size_t>(kClassLevels) * kStudentSlots, kNoBest);
}

void DistributionCounter::add(const char* records, qint64 length)
{
    // A partial record at the end of a slice is not counted.
    for (qint64 offset = 0; offset + kRecordSize <= length; offset += kRecordSize) {
        const char* record = records + offset;
        const int level = getLittleEndian<std::int16_t>(record + kLevelOffset);
        if (level <= 0 || level >= kTotalLevels)
            continue;
        ++tables_.LevelRunTotal[static_cast<std::size_t>(level)];
        const std::int32_t seconds = getLittleEndian<std::int32_t>(record + kSecondsOffset);
        // Levels 51..100 still count toward their level's total but stay out of the class tables.
        // A negative time is left out of the classes as well.
        if (level >= kClassLevels || seconds < 0)
            continue;
        ++tables_.AllRunClasses[static_cast<std::size_t>(classOf(seconds, kLastAllRunClass))][static_cast<std::size_t>(level)];
        // Students outside the roster's numbers have no best here.
        const int student = getLittleEndian<std::int16_t>(record + kStudentOffset);
        if (student >= 0 && student < kStudentSlots) {
            // The slot index is level * kStudentSlots + student, and finish recovers the level as
            // slot / kStudentSlots.
            std::int32_t& best = best_[static_cast<std::size_t>(level) * kStudentSlots + static_cast<std::size_t>(student)];
            best = std::min(best, seconds);
        }
    }
}

const DistributionTables& DistributionCounter::finish()
{
    // Each student with a best time adds one count, in a class capped at 30 (300 s and above).
    for (std::size_t slot = 0; slot < best_.size(); ++slot)
        if (best_[slot] != kNoBest)
            ++tables_.BestRunClasses[static_cast<std::size_t>(classOf(best_[slot], kLastBestRunClass))][slot / kStudentSlots];
    return tables_;
}

DistributionTables countDistribution(const QByteArray& records)
{
    DistributionCounter counter;
    counter.start();
    counter.add(records.constData(), records.size());
    return counter.finish();
}

QStringList allRunLines(const DistributionTables& tables, int level)
{
    // The total comes from LevelRunTotal, which covers levels up to 100 even though the classes
    // stop at 50.
    const int total = level >= 0 && level < kTotalLevels ? tables.LevelRunTotal[static_cast<std::size_t>(level)] : 0;
    return classLines(tables.AllRunClasses, level,
                      [&](int unit) { return u"レベル%1 今まで%2回  （★=%3）"_s.arg(level).arg(total).arg(unit); });
}

QStringList bestRunLines(const DistributionTables& tables, int level)
{
    return classLines(tables.BestRunClasses, level, [&](int unit) { return u"レベル%1 （★=%2）"_s.arg(level).arg(unit); });
}

ResultsFailure DistributionCache::refresh(const ResultsStore& store)
{
    FileStamp now;
    const FileError error = store.stamp(now);
    // The count is reused only when the last count had no error, its stamp was settled, and the
    // current stamp matches it.
    if (!error && valid_ && counted_.settled && now.sameAs(counted_))
        return {};
    // Stamped before the reading: a change while reading shows at the next refresh.
    counter_.start();
    ResultsFailure failure = store.forEachSlice([&](const char* records, qint64 length) { counter_.add(records, length); });
    // tables_ points into counter_, so tables() stays good only while this cache lives. A failed
    // read still leaves whatever the completed slices counted, and valid_ set to false forces a
    // full recount next time.
    tables_ = &counter_.finish();
    counted_ = now;
    valid_ = !error && !failure;
    return failure;
}
