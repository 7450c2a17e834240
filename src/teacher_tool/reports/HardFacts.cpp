/*
 * Tallies the answers to the arithmetic facts each level asks, then judges each fact Hard, Shaky
 * or Fine from its wrong answers and from its median time against the usual time for answers with
 * as many digits. hardFactsOf and hardFactsPerChild pick the scope's runs and period and feed
 * every answer to a HardFactsTally (one per child in the second). Then report() builds each
 * level's FactGrid, a result for the whole period and for each half, a trend between the halves
 * and the hardest facts in order. The remaining functions turn a report into the lines the tool
 * shows.
 */
#include "teacher_tool/reports/HardFacts.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <ranges>

using namespace Qt::StringLiterals;

namespace {
constexpr double kTrendStep = 0.3;      // a change of the score that a teacher would call one
// While wrong answers are fewer than kHardMistakes, the mistakes part of the score is capped here,
// so it stays under 1.
constexpr double kOneSlipAtMost = 0.99; // below Hard

// Both ends are included, and the list is empty when low > high.
std::vector<int> numbersFrom(int low, int high)
{
    std::vector<int> numbers;
    for (int number = low; number <= high; ++number)
        numbers.push_back(number);
    return numbers;
}

// The pairs of the level's operand ranges that it asks.
std::vector<FactGrid::Cell> factsAskedBy(const OfferedLevel& asks)
{
    // Every (a, b) in the two ranges that passes the level's condition, in row-major order.
    std::vector<FactGrid::Cell> facts;
    for (int a = asks.first.low; a <= asks.first.high; ++a)
        for (int b = asks.second.low; b <= asks.second.high; ++b)
            if (asks.condition(a, b))
                facts.push_back({a, b});
    return facts;
}

// Only '+' adds; any other sign subtracts.
int answerOf(int a, char sign, int b) { return sign == '+' ? a + b : a - b; }
// Answers of 10 and up count as two digits, so 9 + 1 = 10 is timed against the two-digit answers.
int digitsOf(int value) { return value >= 10 ? 2 : 1; }

// In whole milliseconds, or halfway between two: the mean of the two middle
// times of an even count.
double medianOf(std::vector<std::uint32_t> times)
{
    // No times give 0, which the callers read as having no usual time.
    if (times.empty())
        return 0;
    const auto upper = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    // nth_element puts the element at index size/2 in place, with no larger one before it. For an
    // even count, the other middle is the largest of the lower part: 300, 100, 400, 200 give 200
    // and 300, so the median is 250.
    std::nth_element(times.begin(), upper, times.end());
    if (times.size() % 2 == 1)
        return *upper;
    const std::uint32_t lower = *std::max_element(times.begin(), upper);
    return (static_cast<double>(lower) + *upper) / 2;
}

// Medians are whole or half milliseconds, so the products compare exactly:
// a median of exactly 1.4 or 2 times the usual time is at the bound.
bool atLeastTimesUsual(double medianMilliseconds, double usualMilliseconds, int tenths)
{
    // Compares median ≥ usual × tenths / 10 without dividing: with tenths 14, 1400 ms against 1000
    // ms gives 14000 ≥ 14000, which counts. A usual time of 0 never makes a fact slow.
    return usualMilliseconds > 0 && medianMilliseconds * 10 >= usualMilliseconds * tenths;
}

Hardness hardnessOf(const FactResult& result, double usualMilliseconds)
{
    // One slip is never Hard by itself: a fact asked twice and missed once is shaky at most.
    const bool oftenWrong = result.wrong >= kHardMistakes && result.wrong * kHardWrongOnceIn >= result.answered;
    if (oftenWrong || atLeastTimesUsual(result.medianMilliseconds, usualMilliseconds, kHardSlownessTenths))
        return Hardness::Hard;
    // Any wrong answer counts toward Shaky once the wrong answers make up at least one in
    // kShakyWrongOnceIn.
    const bool sometimesWrong = result.wrong > 0 && result.wrong * kShakyWrongOnceIn >= result.answered;
    if (sometimesWrong || atLeastTimesUsual(result.medianMilliseconds, usualMilliseconds, kShakySlownessTenths))
        return Hardness::Shaky;
    return Hardness::Fine;
}

// Takes any range of pointers to entries. An empty range returns a default FactResult with
// answered 0, which trendOf reads as Unknown.
template <typename Entries>
FactResult resultOf(const Entries& entries, double usualMilliseconds)
{
    FactResult result;
    std::vector<std::uint32_t> times;
    times.reserve(entries.size());
    for (const auto* entry : entries) {
        ++result.answered;
        result.wrong += entry->wrong ? 1 : 0;
        times.push_back(entry->milliseconds);
    }
    if (result.answered == 0)
        return result;
    result.meanSeconds = std::accumulate(times.begin(), times.end(), 0.0) / result.answered / 1000;
    result.medianMilliseconds = medianOf(std::move(times));
    // With no usual time, the slowness is 1, that is, as usual.
    result.slowness = usualMilliseconds > 0 ? result.medianMilliseconds / usualMilliseconds : 1;
    const double wrongRate = static_cast<double>(result.wrong) / result.answered;
    // The mistakes part reaches 1 when one answer in kHardWrongOnceIn is wrong.
    const double mistakes = result.wrong >= kHardMistakes ? wrongRate * kHardWrongOnceIn
                                                          : std::min(wrongRate * kHardWrongOnceIn, kOneSlipAtMost);
    // The slowness part is 0 at the usual time and 1 at the Hard bound: with tenths 20, a slowness
    // of 1.5 gives 0.5 / 1.0 = 0.5.
    const double slowness = (result.slowness - 1) / (kHardSlownessTenths / 10.0 - 1);
    // The score is the worse of the two parts, never below 0. Trends and the order of the hardest
    // facts both go by it.
    result.score = std::max({0.0, mistakes, slowness});
    result.hardness = hardnessOf(result, usualMilliseconds);
    return result;
}

Trend trendOf(const FactResult& first, const FactResult& second)
{
    // A half without answers leaves the trend Unknown, and factWords then adds no trend words.
    if (first.answered == 0 || second.answered == 0)
        return Trend::Unknown;
    const double change = second.score - first.score;
    return change <= -kTrendStep ? Trend::Better : change >= kTrendStep ? Trend::Worse : Trend::Same;
}

// One decimal place: 2.36 shows as "2.4".
QString seconds(double value) { return QString::number(value, 'f', 1); }

// The scope's runs and the period they span.
struct ScopeRuns {
    std::vector<const ResultRecord*> runs;
    QDate from, to;
};
// The period is --from and --to where given, or else the first and last days of the chosen runs.
// With no --to and no runs, it ends on scope.today while `from` stays invalid. The tally then has
// no halfway, and periodLine shows no dates.
ScopeRuns runsOf(const SchoolHistory& history, const ReportScope& scope)
{
    ScopeRuns chosen{scope.takenRuns(history), {}, {}};
    for (const ResultRecord* run : chosen.runs) {
        const QDate day = dateOfEntry(run->EntryDate);
        chosen.from = chosen.from.isValid() ? std::min(chosen.from, day) : day;
        chosen.to = chosen.to.isValid() ? std::max(chosen.to, day) : day;
    }
    chosen.from = scope.from.value_or(chosen.from);
    chosen.to = scope.to.value_or(chosen.to.isValid() ? chosen.to : scope.today);
    return chosen;
}
} // namespace

// An unoffered level gives an empty grid. Rows and columns span the smallest to the largest
// operand asked, and cells are laid row by row, so the cell for rowLabels[i] and columnLabels[j]
// sits at i × columnLabels.size() + j. Pairs the level does not ask stay a default Cell{}.
FactGrid factGrid(int level)
{
    if (!isOfferedLevel(level))
        return {};
    const OfferedLevel& asks = offeredLevel(level);
    // The rows and the columns span the numbers of the facts the level asks.
    const std::vector<FactGrid::Cell> facts = factsAskedBy(asks);
    const auto rows = std::ranges::minmax(facts | std::views::transform(&FactGrid::Cell::a));
    const auto columns = std::ranges::minmax(facts | std::views::transform(&FactGrid::Cell::b));
    FactGrid grid{level, asciiSign(asks.operation), numbersFrom(rows.min, rows.max),
                  numbersFrom(columns.min, columns.max), {}};
    for (const int a : grid.rowLabels)
        for (const int b : grid.columnLabels)
            grid.cells.push_back(asks.condition(a, b) ? FactGrid::Cell{a, b} : FactGrid::Cell{});
    return grid;
}

HardFactsTally::HardFactsTally(QDate from, QDate to)
    : from_(from), to_(to), halfway_(from.isValid() ? from.addDays(from.daysTo(to) / 2) : QDate())
{
}

void HardFactsTally::add(int level, const QDate& day, const JudgedAnswer& answer)
{
    // The sign of each fact that a level asks, 0 for those it does not.
    static const auto asked = [] {
        std::array<std::array<std::array<char, kOperandSlots>, kOperandSlots>, kLevelCount + 1> signs{};
        for (int level = 1; level <= kLevelCount; ++level) {
            const FactGrid grid = factGrid(level);
            for (const FactGrid::Cell& cell : grid.cells)
                if (cell.asked())
                    signs[level][cell.a][cell.b] = grid.sign;
        }
        return signs;
    }();
    const int a = answer.OperandA, b = answer.OperandB;
    // The operand range check comes before the table lookup, so the lookup's indexes stay in
    // range.
    if (!isOfferedLevel(level) || a < 0 || a > kLargestOperand || b < 0 || b > kLargestOperand ||
        asked[level][a][b] != answer.Sign)
        return; // not a fact of the level: a foreign write
    // Empty answers are counted per level only; they add neither times nor mistakes.
    if (answer.Empty) {
        ++emptyAnswers_[level];
        return;
    }
    entries_[level][a][b].push_back({answer.Milliseconds, !answer.Right, day > halfway_});
    // Times are pooled across all levels by answer digits, and these pools give the usual times.
    digitTimes_[digitsOf(answerOf(a, answer.Sign, b))].push_back(answer.Milliseconds);
}

HardFactsReport HardFactsTally::report(std::optional<int> onlyLevel) const
{
    // The usual times come from every level's answers, even when onlyLevel narrows the levels
    // reported.
    HardFactsReport report{from_, to_, halfway_, {}, 0, 0, {}};
    for (int digits = 1; digits <= 2; ++digits)
        report.usualMilliseconds[digits] = medianOf(digitTimes_[digits]);
    for (int level = 1; level <= kLevelCount; ++level) {
        if (onlyLevel && level != *onlyLevel)
            continue;
        LevelFacts facts{factGrid(level), {}, {}};
        int levelAnswers = 0;
        for (const FactGrid::Cell& cell : facts.grid.cells) {
            // Every cell, asked or not, gets a FactReport, so `facts` keeps the same indexes as
            // grid.cells; the indexes in `hardest` point into it.
            FactReport& fact = facts.facts.emplace_back();
            if (!cell.asked())
                continue;
            fact.a = cell.a;
            fact.b = cell.b;
            const double usual = report.usualMilliseconds[digitsOf(answerOf(cell.a, facts.grid.sign, cell.b))];
            std::vector<const Entry*> all, first, second;
            for (const Entry& entry : entries_[level][cell.a][cell.b]) {
                all.push_back(&entry);
                (entry.secondHalf ? second : first).push_back(&entry);
            }
            fact.whole = resultOf(all, usual);
            fact.firstHalf = resultOf(first, usual);
            fact.secondHalf = resultOf(second, usual);
            fact.trend = trendOf(fact.firstHalf, fact.secondHalf);
            levelAnswers += fact.whole.answered;
        }
        // A level with neither answers nor empty answers is left out of the report and of its
        // totals.
        if (levelAnswers == 0 && emptyAnswers_[level] == 0)
            continue;
        // Only facts at Shaky or beyond, in Hardness's order, are candidates for the hardest list.
        for (int i = 0; i < static_cast<int>(facts.facts.size()); ++i)
            if (facts.facts[static_cast<std::size_t>(i)].whole.hardness >= Hardness::Shaky)
                facts.hardest.push_back(i);
        // This compares q < p, so the sort runs from hardest down: first by hardness, then score,
        // then wrong answers, then answers given. stable_sort keeps grid order among full ties.
        const auto harder = [&](int x, int y) {
            const FactResult& p = facts.facts[static_cast<std::size_t>(x)].whole;
            const FactResult& q = facts.facts[static_cast<std::size_t>(y)].whole;
            return std::tie(q.hardness, q.score, q.wrong, q.answered) < std::tie(p.hardness, p.score, p.wrong, p.answered);
        };
        std::stable_sort(facts.hardest.begin(), facts.hardest.end(), harder);
        if (facts.hardest.size() > kHardestFactsShown)
            facts.hardest.resize(kHardestFactsShown);
        report.answers += levelAnswers;
        report.emptyAnswers += emptyAnswers_[level];
        report.levels.push_back(std::move(facts));
    }
    return report;
}

ScopedReport hardFactsOf(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                         std::optional<int> onlyLevel)
{
    // One tally covers every run in scope. An error from reading answers is returned alongside
    // whatever had been tallied by then.
    const ScopeRuns chosen = runsOf(history, scope);
    HardFactsTally tally(chosen.from, chosen.to);
    const QString error = readAnswersOf(files, history.dataRoot, chosen.runs,
                                        [&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
                                            const QDate day = dateOfEntry(run.EntryDate);
                                            for (const JudgedAnswer& answer : answers)
                                                tally.add(run.Level, day, answer);
                                        });
    return {tally.report(onlyLevel), error};
}

QString hardFactsPerChild(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                          std::vector<ChildReport>& reports, std::optional<int> onlyLevel)
{
    const ScopeRuns chosen = runsOf(history, scope);
    // The std::map keeps children in number order. Listed children in the scope get a tally even
    // without runs, so they appear with no answers.
    std::map<int, HardFactsTally> tallies;
    for (const RosterEntry& entry : history.roster)
        if (isListed(entry) && scope.takesStudent(history, entry.StudentNo))
            tallies.try_emplace(entry.StudentNo, chosen.from, chosen.to);
    // try_emplace leaves an existing tally alone; this adds only children with runs in scope who
    // had no tally yet.
    for (const ResultRecord* run : chosen.runs)
        tallies.try_emplace(run->StudentNo, chosen.from, chosen.to); // a hidden child with runs
    const QString error = readAnswersOf(files, history.dataRoot, chosen.runs,
                                        [&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
                                            HardFactsTally& tally = tallies.at(run.StudentNo);
                                            const QDate day = dateOfEntry(run.EntryDate);
                                            for (const JudgedAnswer& answer : answers)
                                                tally.add(run.Level, day, answer);
                                        });
    // `reports` is replaced, not appended to, and ends up in student-number order.
    reports.clear();
    for (const auto& [student, tally] : tallies)
        reports.push_back({student, tally.report(onlyLevel)});
    return error;
}

QString factWords(const FactGrid& grid, const FactReport& fact)
{
    // Gives the operands, sign, verdict, answers given, wrong answers and mean seconds over the
    // whole period, followed by trend words when both halves have answers.
    QString words = u"%1 %2 %3: %4, %5回中%6回まちがい, 平均 %7秒"_s.arg(fact.a)
                        .arg(QChar::fromLatin1(grid.sign))
                        .arg(fact.b)
                        .arg(verdictWord(fact.whole.hardness))
                        .arg(fact.whole.answered)
                        .arg(fact.whole.wrong)
                        .arg(seconds(fact.whole.meanSeconds));
    switch (fact.trend) {
    case Trend::Better:
        return words + u", 後半はよくなった"_s;
    case Trend::Worse:
        return words + u", 後半はわるくなった"_s;
    case Trend::Same:
        return words + u", 前半と後半で変わらない"_s;
    case Trend::Unknown:
        break;
    }
    return words;
}

QString verdictWord(Hardness hardness)
{
    // Fine and NotAsked both give an empty word.
    switch (hardness) {
    case Hardness::Hard:
        return u"苦手"_s;
    case Hardness::Shaky:
        return u"あやしい"_s;
    case Hardness::Fine:
    case Hardness::NotAsked:
        break;
    }
    return {};
}

QStringList legendLines(const HardFactsReport& report, const QString& whose)
{
    const auto usual = [&](int digits) {
        const double milliseconds = report.usualMilliseconds[digits];
        // A usual time of 0, meaning no answers of that digit count, shows as a dash.
        return milliseconds > 0 ? seconds(milliseconds / 1000) + u"秒"_s : u"—"_s;
    };
    // The thresholds are written out here, not read from the constants, so changing those
    // constants means changing this text too.
    return {u"赤 苦手: 4回に1回以上まちがう (2回以上), または いつもの2倍以上かかる"_s,
            u"黄 あやしい: 10回に1回以上まちがう, または いつもの1.4倍以上かかる"_s,
            u"緑 できている    灰色 この期間に出ていない    数字は答えた回数"_s,
            u"いつもの時間 = %1の同じけた数の答えにかかった時間の中央値 (1けた %2, 2けた %3)"_s.arg(whose, usual(1),
                                                                                          usual(2))};
}

QString reportTitle(const SchoolHistory& history, const ReportScope& scope)
{
    switch (scope.kind) {
    case ReportScope::Kind::Student: {
        // A number missing from the roster gives an empty name, and the title keeps its number and
        // grade.
        const RosterEntry* entry = history.student(scope.studentNo);
        return u"苦手な問題  %1 %2 (%3)"_s.arg(scope.studentNo)
            .arg(entry ? entry->Name.trimmed() : QString(), history.gradeOn(scope.studentNo, scope.today));
    }
    case ReportScope::Kind::Grade:
        return u"苦手な問題  %1"_s.arg(scope.grade);
    case ReportScope::Kind::School:
        break;
    }
    return u"苦手な問題  塾全体"_s;
}

QString usualTimesOf(const ReportScope& scope)
{
    switch (scope.kind) {
    case ReportScope::Kind::Student:
        return u"この子"_s;
    case ReportScope::Kind::Grade:
        return scope.grade;
    case ReportScope::Kind::School:
        break;
    }
    return u"塾全体"_s;
}

QString periodLine(const HardFactsReport& report)
{
    QString answers = report.answers > 0 ? u"答え %1回"_s.arg(report.answers) : u"答えはありません"_s;
    // Empty answers are not counted in the answer total, and this note says how many were left
    // out.
    if (report.emptyAnswers > 0)
        answers += u" (何も入れない答え %1回は数えていません)"_s.arg(report.emptyAnswers);
    // Without a valid start day, only the answer count is shown.
    if (!report.from.isValid())
        return answers;
    return u"%1 〜 %2   %3"_s.arg(report.from.toString(Qt::ISODate), report.to.toString(Qt::ISODate), answers);
}

QString levelHeading(const std::array<QString, kLevelSlots>& levelNames, int level)
{
    // levelNames is indexed by the level number itself.
    return u"レベル%1  %2"_s.arg(level).arg(levelNames[static_cast<std::size_t>(level)]);
}

QStringList hardestLines(const LevelFacts& facts)
{
    QStringList lines;
    for (const int index : facts.hardest)
        lines << factWords(facts.grid, facts.facts[static_cast<std::size_t>(index)]);
    // A level with answers but nothing Shaky or Hard still gets a line under its heading.
    if (lines.isEmpty())
        lines << u"苦手な問題はありません"_s;
    return lines;
}
