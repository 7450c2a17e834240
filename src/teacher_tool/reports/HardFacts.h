#pragma once
// Which facts a child (or a class, or the school) finds hard: every kept
// answer of a period tallied by level and fact, each fact judged by how
// often it is answered wrong and how long it takes against the same
// children's usual time for answers of as many digits (a two-digit answer
// takes one key more, and small children type slowly).

#include "drill/Levels.h"
#include "teacher_tool/reports/SchoolHistory.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// A level's facts as its picture lays them out: the first number of the
// problem down, the second across, each spanning the numbers of the facts
// the level asks (10 − 5 … 10 − 9 one row, 6 − 5 … 9 − 5 one column). A
// cell that the level never asks holds no fact.
struct FactGrid {
    int level = 0;
    char sign = '+';
    std::vector<int> rowLabels, columnLabels; // the operand each row and column stands for
    struct Cell {
        int a = 0, b = 0; // the fact; both 0 where the level asks none
        bool asked() const { return a != 0; }
    };
    std::vector<Cell> cells; // row by row

    int rows() const { return static_cast<int>(rowLabels.size()); }
    int columns() const { return static_cast<int>(columnLabels.size()); }
    const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns() + column)]; }
};
// The grid of an offered level; an empty one for any other level.
FactGrid factGrid(int level);

enum class Hardness { NotAsked, Fine, Shaky, Hard };

// The bounds of the colours, as the legend says them; a fact at a bound
// takes the stricter colour.
inline constexpr int kHardWrongOnceIn = 4;       // wrong at least once in four
inline constexpr int kHardMistakes = 2;          // and at least twice
inline constexpr int kShakyWrongOnceIn = 10;     // wrong at least once in ten
inline constexpr int kHardSlownessTenths = 20;   // twice the usual time or more
inline constexpr int kShakySlownessTenths = 14;  // 1.4 times the usual time or more

// The period the picture and the command line take when none is chosen:
// the last 30 days up to today, both included.
inline constexpr int kDefaultPeriodDays = 30;
inline QDate defaultPeriodStart(const QDate& lastDay) { return lastDay.addDays(1 - kDefaultPeriodDays); }

// How one fact went in some answers (empty ones left out: a second Space
// during the sound of a right answer judges the next problem unseen).
struct FactResult {
    int answered = 0;
    int wrong = 0;
    double meanSeconds = 0;
    double medianMilliseconds = 0; // the mean of the two middle times of an even count
    double slowness = 1; // the median against the usual time for answers of as many digits
    // For ordering and trends: 1 at the bounds of Hard (a wrong rate of a
    // quarter, or twice the usual time), 0 for always right at the usual
    // time or faster. The colour is judged on the counts and times themselves.
    double score = 0;
    Hardness hardness = Hardness::NotAsked;
};

enum class Trend { Unknown, Better, Same, Worse };

inline constexpr std::size_t kHardestFactsShown = 5;

struct FactReport {
    int a = 0, b = 0;
    FactResult whole, firstHalf, secondHalf;
    Trend trend = Trend::Unknown; // second half against the first
};

struct LevelFacts {
    FactGrid grid;
    std::vector<FactReport> facts; // one per cell of the grid, asked or not
    std::vector<int> hardest;      // of `facts`: the up to five hardest, Shaky or Hard, hardest first
};

struct HardFactsReport {
    QDate from, to;   // the period the answers came from
    QDate halfway;    // the last day of the first half
    // The median time of [1] one-digit answers, [2] two-digit ones; 0: none.
    std::array<double, 3> usualMilliseconds{};
    int answers = 0;      // of the levels reported, empty ones left out
    int emptyAnswers = 0; // nothing typed, not counted as any fact's answer
    std::vector<LevelFacts> levels; // the levels with answers, in order
};

// Tallies answers and makes the report. The period decides the halves:
// `from` and `to` as given, else the first and last day of the runs.
class HardFactsTally {
public:
    HardFactsTally(QDate from, QDate to);
    void add(int level, const QDate& day, const JudgedAnswer& answer);
    HardFactsReport report(std::optional<int> onlyLevel = std::nullopt) const;

private:
    struct Entry {
        std::uint32_t milliseconds;
        bool wrong;
        bool secondHalf;
    };
    static constexpr int kOperandSlots = kLargestOperand + 1;
    QDate from_, to_, halfway_;
    // [level][a][b], operands 0..kLargestOperand as the levels ask them
    std::array<std::array<std::array<std::vector<Entry>, kOperandSlots>, kOperandSlots>, kLevelCount + 1> entries_;
    std::array<std::vector<std::uint32_t>, 3> digitTimes_; // by the digits of the right answer
    std::array<int, kLevelCount + 1> emptyAnswers_{};      // by level
};

// The report of a scope: its runs' kept answers. Empty error on success.
struct ScopedReport {
    HardFactsReport report;
    QString error;
};
ScopedReport hardFactsOf(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                         std::optional<int> onlyLevel = std::nullopt);
// One report per child of the scope, in student-number order, from one
// reading of the answers: a class's pages.
struct ChildReport {
    int studentNo = 0;
    HardFactsReport report;
};
QString hardFactsPerChild(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                          std::vector<ChildReport>& reports, std::optional<int> onlyLevel = std::nullopt);

// "苦手な問題  3 山田 花子 (小3)", "苦手な問題  小3", "苦手な問題  塾全体"
QString reportTitle(const SchoolHistory& history, const ReportScope& scope);
// Whose usual times a report judges by: "この子", "小3", "塾全体".
QString usualTimesOf(const ReportScope& scope);
// The period and the number of answers, or that there were none.
QString periodLine(const HardFactsReport& report);
// A level's heading: "レベル3  繰り上がり１".
QString levelHeading(const std::array<QString, kLevelSlots>& levelNames, int level);
// The hardest facts of a level in words, one a line; a line saying so when none is.
QStringList hardestLines(const LevelFacts& facts);

// "8 + 7: 苦手, 4回中2回まちがい, 平均 6.1秒, 後半はよくなった"
QString factWords(const FactGrid& grid, const FactReport& fact);
// "苦手" (red), "あやしい" (yellow); empty for the other colours.
QString verdictWord(Hardness hardness);
// What the colours mean, one line each, with the usual times in seconds
// of `whose` answers ("この子", "小3", "塾全体").
QStringList legendLines(const HardFactsReport& report, const QString& whose);
