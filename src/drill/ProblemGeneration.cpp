/*
 * Draws drill problems for the offered levels and lays out the two picture aids for a drawn pair.
 * drawProblem keeps drawing operand pairs until one meets the level's condition and, on a level
 * that asks for it, has a first number that differs from the previous one. The hint plans place
 * counters in 20 slots: 1..10 make the first frame and 11..20 the second.
 */
#include "drill/ProblemGeneration.h"

#include "drill/Levels.h"

namespace {
int drawOperand(RandomSource& random, OperandRange range)
{
    return range.isFixed() ? range.low : uniformInt(random, range.low, range.high);
}
} // namespace

int uniformInt(RandomSource& random, int lo, int hi)
{
    // Scales next() over the hi - lo + 1 values and truncates. For example, with lo 2, hi 9 and
    // next() at 0.5, the result is 0.5 * 8 + 2 = 6. The result stays within lo..hi only while
    // next() is below 1.
    return static_cast<int>(random.next() * (hi - lo + 1) + lo);
}

std::optional<Problem> drawProblem(int level, int lastOperandA, RandomSource& random)
{
    if (!isOfferedLevel(level))
        return std::nullopt;
    const OfferedLevel& asks = offeredLevel(level);
    // Each pass draws a fresh pair; the loop ends only when a pair passes both checks.
    for (;;) {
        const int a = drawOperand(random, asks.first);
        const int b = drawOperand(random, asks.second);
        const bool repeated = asks.newFirstNumberEachTime && a == lastOperandA;
        if (asks.condition(a, b) && !repeated)
            return Problem{a, b, shownSign(asks.operation), applyOperation(asks.operation, a, b)};
    }
}

MakeTenHintPlan makeTenHintPlan(int a, int b)
{
    MakeTenHintPlan plan;
    // On a tie the first number is the one completed to ten.
    const bool firstCompleted = a >= b;
    const int completed = firstCompleted ? a : b;
    const int other = firstCompleted ? b : a;
    const int completedBase = firstCompleted ? 0 : 10; // counter offset of each frame
    const int otherBase = firstCompleted ? 10 : 0;
    const int missing = 10 - completed;

    plan.completedFrame = firstCompleted ? 0 : 1;
    plan.caption = QStringLiteral("あと ") + QString::number(missing) + QStringLiteral(" で　１０");
    plan.moveText = QStringLiteral(" ") + QString::number(missing) + QStringLiteral(" いどう");
    plan.arrow = firstCompleted ? QStringLiteral("←") : QStringLiteral("→");
    for (int i = 1; i <= 10; ++i)
        plan.counters[completedBase + i] = i <= completed ? Counter::Blue : Counter::Red;
    for (int i = 1; i <= other; ++i)
        plan.counters[otherBase + i] = Counter::Green;
    // For 8 + 5, completed is 8, other is 5 and missing is 2. i then runs 4..5, which strikes
    // slots 14 and 15.
    for (int i = a + b - 9; i <= other; ++i) // the last `missing` counters of the other number
        plan.struck[otherBase + i] = true;
    // For 8 + 5 the completed frame's slots 9..10 are the ones filled in the second stage.
    plan.filledFrom = completedBase + completed + 1;
    plan.filledTo = completedBase + 10;
    return plan;
}

FiveFiveHintPlan fiveFiveHintPlan(int a, int b)
{
    FiveFiveHintPlan plan;
    for (int i = 1; i <= a; ++i)
        plan.shown[i] = true;
    for (int i = 1; i <= b; ++i)
        plan.shown[10 + i] = true;
    plan.firstLabel = QString::number(a) + u'=';
    plan.secondLabel = QString::number(b) + u'=';
    return plan;
}
