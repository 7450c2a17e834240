#pragma once
// The levels this program offers, in one table: what each one asks (its
// two operands, its operation and the condition a problem meets) and its
// name. The drill's draw and the teacher's grid of facts both read it, and
// the number of levels is its length. Below it, the whole level catalogue
// as plain data: the offered levels and the names kept after them.

#include "school_files/Limits.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>

enum class Operation { Addition, Subtraction };

// The values low..high of an operand; a single value is fixed, never drawn.
struct OperandRange {
    int low = 0;
    int high = 0;
    constexpr bool isFixed() const { return low == high; }
};

struct OfferedLevel {
    const char16_t* name;
    OperandRange first, second;
    Operation operation;
    bool (*condition)(int a, int b); // which pairs of the ranges the level asks
    // A rule of the draw, not of the facts: the first number is never the
    // same in two problems in a row.
    bool newFirstNumberEachTime = false;
};

inline constexpr std::array<OfferedLevel, 5> kOfferedLevels{{
    {u"繰り上がりなし", {2, 9}, {2, 9}, Operation::Addition, [](int a, int b) { return a + b < 10; }},
    {u"１０－＊", {10, 10}, {5, 9}, Operation::Subtraction, [](int, int) { return true; }},
    // Never a sum of exactly 10, such as 8 + 2.
    {u"繰り上がり１", {2, 9}, {2, 9}, Operation::Addition, [](int a, int b) { return a + b > 10; }},
    {u"＊－５", {2, 9}, {5, 5}, Operation::Subtraction, [](int a, int) { return a > 5; }, true},
    {u"繰り上がり２", {5, 8}, {5, 8}, Operation::Addition, [](int a, int b) { return a + b >= 10; }},
}};

inline constexpr int kLevelCount = static_cast<int>(kOfferedLevels.size()); // levels 1..kLevelCount
inline constexpr int kFinalLevelNo = kLevelCount; // the goal: the last level offered

// The largest number any level asks.
inline constexpr int kLargestOperand = [] {
    int largest = 0;
    for (const OfferedLevel& level : kOfferedLevels)
        largest = std::max({largest, level.first.high, level.second.high});
    return largest;
}();

constexpr bool isOfferedLevel(int level) { return level >= 1 && level <= kLevelCount; }
constexpr const OfferedLevel& offeredLevel(int level) { return kOfferedLevels[static_cast<std::size_t>(level - 1)]; }

constexpr int applyOperation(Operation operation, int a, int b)
{
    return operation == Operation::Addition ? a + b : a - b;
}
// The sign as the drill screen shows it: "＋" or "－".
QString shownSign(Operation operation);
// The sign as the answers file and the reports write it: '+' or '-'.
constexpr char asciiSign(Operation operation) { return operation == Operation::Addition ? '+' : '-'; }

// The catalogue by level index: the offered levels, then the names it keeps
// for levels that are not offered; every named level is timed, every other
// slot empty. The offered levels hide the practice button, the kept names
// leave it unset.
struct LevelCatalogue {
    std::array<QString, kLevelSlots> names{};
    std::array<bool, kLevelSlots> timed{};
    std::array<std::optional<bool>, kLevelSlots> practiceButtonShown{};
};
const LevelCatalogue& levelCatalogue();
