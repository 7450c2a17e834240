/*
 * Checks problem drawing for the five drill families and the make-ten and five-five hint plans.
 * familySet restates each family's membership rule independently, and the uniformity test compares
 * drawProblem's output against it with a chi-square statistic at a fixed seed. The other draw
 * tests script the random numbers with FakeRandomSource to pin the operands chosen, how many
 * numbers each draw consumes, and that level four never repeats its previous first operand. The
 * hint tests check counter colours, struck counters, captions and labels.
 */
#include "drill/ProblemGeneration.h"

#include "platform/SystemServices.h"
#include "platform/fakes/FakePlatform.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {
using Pair = std::pair<int, int>;

// All (a, b) of a family, by its rule.
QList<Pair> familySet(int level)
{
    QList<Pair> set;
    // Scans every a in 2..10 and b in 2..9; for example level 2 keeps (10,5) to (10,9), five
    // pairs, and level 5 keeps sixteen.
    for (int a = 2; a <= 10; ++a)
        for (int b = 2; b <= 9; ++b) {
            const bool member = (level == 1 && a <= 9 && a + b < 10) || (level == 2 && a == 10 && b >= 5) ||
                                (level == 3 && a <= 9 && a + b > 10) || (level == 4 && a >= 6 && a <= 9 && b == 5) ||
                                (level == 5 && a >= 5 && a <= 8 && b >= 5 && b <= 8);
            if (member)
                set << Pair{a, b};
        }
    return set;
}

// Each family draws exactly its set, each problem about equally often:
// a chi-square test at a fixed seed, far below its 0.1 % critical value.
TEST(ProblemDraws, EachFamilyDrawsItsWholeSetUniformly)
{
    // Each threshold matches one less degree of freedom than the family's set size: level 2 has
    // five pairs, so four. Level 4 has no entry here.
    const std::pair<int, double> families[] = {{1, 45.3}, {2, 18.5}, {3, 66.6}, {5, 37.7}};
    for (const auto& [level, critical] : families) {
        // A fresh source with the same seed per family makes each family's counts reproducible
        // whatever the loop order.
        StdRandomSource random;
        random.seed(1234.5);
        const QList<Pair> set = familySet(level);
        // Four hundred draws per pair makes the expected count of every pair exactly 400.
        const int draws = 400 * set.size();
        QMap<Pair, int> seen;
        for (int i = 0; i < draws; ++i) {
            const Problem problem = *drawProblem(level, 0, random);
            ASSERT_TRUE(set.contains(Pair{problem.DrawA, problem.DrawB})) << level << ": " << problem.DrawA << "," << problem.DrawB;
            ++seen[{problem.DrawA, problem.DrawB}];
        }
        // The chi-square loop only visits pairs that were seen, so this check is what catches a
        // pair that is never drawn.
        EXPECT_EQ(seen.size(), set.size()) << "level " << level;
        const double expected = 400;
        double chiSquare = 0;
        for (const int count : seen)
            chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, critical) << "level " << level;
    }
}

TEST(ProblemDraws, SignsAndAnswersFollowTheFamily)
{
    FakeRandomSource random;
    // Scripted numbers are consumed front to back across all three draws, so the order of the
    // calls below matters.
    random.values = {0.5, 0.1, 0.0, 0.99, 0.6};
    const Problem sum = *drawProblem(1, 0, random); // 6 + 2
    EXPECT_EQ(sum.sign, "＋");
    EXPECT_EQ(sum.answer, 8);
    const Problem complement = *drawProblem(2, 0, random); // 10 − 5
    EXPECT_EQ(complement.DrawA, 10);
    EXPECT_EQ(complement.sign, "－");
    EXPECT_EQ(complement.answer, 5);
    const Problem takeAway = *drawProblem(4, 0, random); // 9 − 5
    EXPECT_EQ(takeAway.answer, 4);
    // Levels outside 1 to 5 give an empty optional rather than a problem.
    EXPECT_FALSE(drawProblem(6, 0, random).has_value());
    EXPECT_FALSE(drawProblem(0, 0, random).has_value());
}

// A draw takes one random number per operand drawn, first then second, a
// fixed operand none, and a rejected draw all of them again: the same
// numbers give the same problems, as the demo school's history relies on.
TEST(ProblemDraws, EachDrawTakesTheRandomNumbersItNeedsAndNoMore)
{
    const struct {
        const char* what;
        int level, lastOperandA;
        std::deque<double> values;
        int a, b;
        // How many scripted numbers remain after the draw; a count of one proves no extra number
        // was taken.
        std::size_t left;
    } cases[] = {
        {"9 + 9 carries: both drawn again", 1, 0, {0.99, 0.99, 0.5, 0.1, 0.7}, 6, 2, 1},
        {"the ten is fixed: one number", 2, 0, {0.5, 0.7}, 10, 7, 1},
        {"2 + 2 carries nothing: both drawn again", 3, 0, {0.0, 0.0, 0.99, 0.5, 0.7}, 9, 6, 1},
        {"the five is fixed; 9 again, then 2, are drawn again", 4, 9, {0.99, 0.1, 0.6, 0.7}, 6, 5, 1},
        {"two numbers from 5 to 8", 5, 0, {0.0, 0.99, 0.7}, 5, 8, 1},
    };
    for (const auto& c : cases) {
        FakeRandomSource random;
        random.values = c.values;
        const Problem problem = *drawProblem(c.level, c.lastOperandA, random);
        EXPECT_EQ(Pair(problem.DrawA, problem.DrawB), Pair(c.a, c.b)) << c.what;
        // In the first case, 0.99 and 0.99 give 9 + 9, which is rejected, then 0.5 and 0.1 give 6
        // + 2, leaving only 0.7.
        EXPECT_EQ(random.values.size(), c.left) << c.what;
    }
}

TEST(ProblemDraws, LevelFourNeverRepeatsItsFirstNumber)
{
    StdRandomSource random;
    random.seed(99.25);
    // Zero equals no level-four first operand, so the first draw is unconstrained.
    int last = 0;
    QMap<int, int> afterNine;
    for (int i = 0; i < 4000; ++i) {
        const Problem problem = *drawProblem(4, last, random);
        ASSERT_NE(problem.DrawA, last);
        ASSERT_TRUE(problem.DrawA >= 6 && problem.DrawA <= 9);
        if (last == 9)
            ++afterNine[problem.DrawA];
        last = problem.DrawA;
    }
    // After a 9, only 6, 7 and 8 may follow, and all three must appear over 4000 draws.
    EXPECT_EQ(afterNine.keys(), QList<int>({6, 7, 8}));
}

TEST(MakeTenHint, TheNumberNearerToTenIsCompleted)
{
    // At equal distance from ten, the first number's frame is completed and the arrow points left.
    const MakeTenHintPlan equal = makeTenHintPlan(7, 7);
    EXPECT_EQ(equal.completedFrame, 0);
    EXPECT_EQ(equal.caption, "あと 3 で　１０");
    EXPECT_EQ(equal.arrow, "←");

    // For 8 + 5, counters 9 and 10 fill the first frame, and the two counters they came from, 14
    // and 15, are struck.
    const MakeTenHintPlan plan = makeTenHintPlan(8, 5);
    EXPECT_EQ(plan.moveText, " 2 いどう");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(plan.counters[i], i <= 8 ? Counter::Blue : Counter::Red) << i;
    for (int i = 11; i <= 20; ++i) {
        EXPECT_EQ(plan.counters[i], i <= 15 ? Counter::Green : Counter::Hidden) << i;
        EXPECT_EQ(plan.struck[i], i == 14 || i == 15) << i;
    }
    EXPECT_EQ(plan.filledFrom, 9);
    EXPECT_EQ(plan.filledTo, 10);

    // Here 9 is nearer ten, so the second frame is completed and the first operand's counter 3 is
    // the one struck.
    const MakeTenHintPlan second = makeTenHintPlan(3, 9);
    EXPECT_EQ(second.completedFrame, 1);
    EXPECT_EQ(second.caption, "あと 1 で　１０");
    EXPECT_EQ(second.arrow, "→");
    EXPECT_EQ(second.counters[19], Counter::Blue);
    EXPECT_EQ(second.counters[20], Counter::Red);
    EXPECT_EQ(second.counters[3], Counter::Green);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(second.struck[i], i == 3) << i;
    EXPECT_EQ(second.filledFrom, 20);
    EXPECT_EQ(second.filledTo, 20);
}

TEST(FiveFiveHint, ShowsEachNumberAsItsCountersAndLabels)
{
    // The first number takes counters from 1 and the second from 11, one frame each.
    const FiveFiveHintPlan plan = fiveFiveHintPlan(7, 6);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(plan.shown[i], i <= 7 || (i >= 11 && i <= 16)) << i;
    EXPECT_EQ(plan.firstLabel, "7=");
    EXPECT_EQ(plan.secondLabel, "6=");
}
} // namespace
