// The hard facts of a known small history.
#include "teacher_tool/reports/HardFacts.h"
#include "teacher_tool/school/SchoolSetup.h"

#include "drill/ProblemGeneration.h"
#include "platform/SystemServices.h"
#include "platform/fakes/FakeFileSystem.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// The two days used for answers lie one in each half of the period, so answers added on kFirstHalf
// and kSecondHalf decide whether a fact's line says it got better, worse or stayed the same.
const QDate kFrom(2026, 11, 2), kTo(2026, 11, 15); // two weeks: the halves end on the 8th and the 15th
const QDate kFirstHalf(2026, 11, 4), kSecondHalf(2026, 11, 12);

// A wrong answer is typed as the right value plus one, so it never equals the right value: 8 + 7
// wrong is typed 16. The two flags passed as false include the empty-answer flag that the empty
// helper below sets.
JudgedAnswer answer(int a, char sign, int b, bool right, std::uint32_t ms)
{
    const int value = sign == '+' ? a + b : a - b;
    return {a, b, sign, right, false, false, static_cast<double>(right ? value : value + 1), ms};
}

// Every fact of the level answered right in `ms`, twice in each half.
void answerEveryFact(HardFactsTally& tally, int level, std::uint32_t ms)
{
    // Only asked cells get answers, four each, so level 3 with its 36 facts gives 144 answers.
    const FactGrid grid = factGrid(level);
    for (const FactGrid::Cell& cell : grid.cells)
        if (cell.asked())
            for (const QDate& day : {kFirstHalf, kFirstHalf, kSecondHalf, kSecondHalf})
                tally.add(level, day, answer(cell.a, grid.sign, cell.b, true, ms));
}

// Searches every level of the report by level number and both operands. A fact that is missing
// throws rather than returning a reference to nothing, so the test stops there.
const FactReport& factOf(const HardFactsReport& report, int level, int a, int b)
{
    for (const LevelFacts& facts : report.levels)
        if (facts.grid.level == level)
            for (const FactReport& fact : facts.facts)
                if (fact.a == a && fact.b == b)
                    return fact;
    throw std::runtime_error("no such fact in the report");
}

TEST(HardFacts, EachLevelsGridHoldsTheFactsItAsks)
{
    // Each row gives a level, its grid's size, and how many of its cells are asked. A grid can
    // hold more cells than facts: level 1 has 36 cells but asks only 21.
    const struct {
        int level, rows, columns, facts;
    } cases[] = {{1, 6, 6, 21}, {2, 1, 5, 5}, {3, 8, 8, 36}, {4, 4, 1, 4}, {5, 4, 4, 16}};
    for (const auto& c : cases) {
        const FactGrid grid = factGrid(c.level);
        EXPECT_EQ(grid.rows(), c.rows) << c.level;
        EXPECT_EQ(grid.columns(), c.columns) << c.level;
        EXPECT_EQ(std::count_if(grid.cells.begin(), grid.cells.end(), [](auto& cell) { return cell.asked(); }), c.facts)
            << c.level;
    }
    // Level 3's labels start at 2, so row 6 is 8 and column 5 is 7, which the next two checks
    // confirm.
    EXPECT_FALSE(factGrid(3).at(0, 0).asked()); // 2 + 2 is no carry
    EXPECT_EQ(factGrid(3).at(6, 5).a, 8);       // 8 + 7
    EXPECT_EQ(factGrid(3).at(6, 5).b, 7);
    EXPECT_EQ(factGrid(2).at(0, 2).b, 7); // 10 − 7
    // Every grid reads first number down, second across, as the child reads the problem.
    for (int level = 1; level <= 5; ++level) {
        const FactGrid grid = factGrid(level);
        // Each asked cell's operands must match its row and column labels. Unasked cells are
        // skipped, since their operands are never read.
        for (int row = 0; row < grid.rows(); ++row)
            for (int column = 0; column < grid.columns(); ++column)
                if (const FactGrid::Cell& cell = grid.at(row, column); cell.asked()) {
                    EXPECT_EQ(cell.a, grid.rowLabels[static_cast<std::size_t>(row)]) << level;
                    EXPECT_EQ(cell.b, grid.columnLabels[static_cast<std::size_t>(column)]) << level;
                }
    }
    EXPECT_EQ(factGrid(4).rowLabels, (std::vector<int>{6, 7, 8, 9})); // 6 − 5 … 9 − 5
    EXPECT_EQ(factGrid(4).columnLabels, std::vector<int>{5});
}

// The grid is the teacher's picture of what the drill asks: every problem a
// level's draw gives is a cell of its grid, with the grid's sign, and every
// cell is drawn. Levels not offered have neither problems nor a grid.
TEST(HardFacts, EachLevelsGridHoldsExactlyTheProblemsItsDrawGives)
{
    StdRandomSource random;
    // A fixed seed makes every run draw the same problems.
    random.seed(4321.5);
    for (int level = 1; level <= kLevelCount; ++level) {
        const FactGrid grid = factGrid(level);
        std::set<std::pair<int, int>> cells, drawn;
        for (const FactGrid::Cell& cell : grid.cells)
            if (cell.asked())
                cells.insert({cell.a, cell.b});
        // Each draw is given the previous draw's first operand, as the drill passes it on. It
        // starts at 0 before any draw.
        int lastOperandA = 0;
        // 2000 draws per level are enough for the check at the end to expect every asked cell to
        // have come up.
        for (int i = 0; i < 2000; ++i) {
            // Offered levels always yield a problem, so the optional is dereferenced without a
            // check.
            const Problem problem = *drawProblem(level, lastOperandA, random);
            ASSERT_TRUE(cells.count({problem.DrawA, problem.DrawB}))
                << "level " << level << ": " << problem.DrawA << ", " << problem.DrawB;
            // The problem's sign is a full-width character, while the grid holds the ASCII sign.
            EXPECT_EQ(problem.sign, grid.sign == '+' ? u"＋" : u"－") << "level " << level;
            drawn.insert({problem.DrawA, problem.DrawB});
            lastOperandA = problem.DrawA;
        }
        EXPECT_EQ(drawn, cells) << "level " << level;
    }
    // The levels just below and just above the offered range give no problem and an empty grid.
    for (const int level : {0, kLevelCount + 1}) {
        EXPECT_FALSE(drawProblem(level, 0, random).has_value()) << level;
        EXPECT_TRUE(factGrid(level).cells.empty()) << level;
    }
}

TEST(HardFacts, AFactIsHardForItsMistakesOrItsTimeAgainstAnswersOfAsManyDigits)
{
    const struct {
        const char* what;
        // Each case's extra answers come on top of the base history, so the fact's counts include
        // the base's four right answers.
        std::vector<std::pair<QDate, JudgedAnswer>> extra; // besides every level-3 fact right in 2 s, four times
        int a, b;
        Hardness hardness;
        std::vector<QString> hardest;
    } cases[] = {
        {"all right and fast", {}, 8, 7, Hardness::Fine, {}},
        {"one fact often wrong",
         {{kFirstHalf, answer(8, '+', 7, false, 2000)}, {kSecondHalf, answer(8, '+', 7, false, 2000)}},
         8, 7, Hardness::Hard, {"8 + 7: 苦手, 6回中2回まちがい, 平均 2.0秒, 前半と後半で変わらない"}},
        {"one fact slow",
         {{kFirstHalf, answer(9, '+', 6, true, 9000)}, {kFirstHalf, answer(9, '+', 6, true, 9000)},
          {kFirstHalf, answer(9, '+', 6, true, 9000)}, {kSecondHalf, answer(9, '+', 6, true, 9000)},
          {kSecondHalf, answer(9, '+', 6, true, 9000)}, {kSecondHalf, answer(9, '+', 6, true, 9000)}},
         9, 6, Hardness::Hard, {"9 + 6: 苦手, 10回中0回まちがい, 平均 6.2秒, 前半と後半で変わらない"}},
        {"wrong at first, right later", {{kFirstHalf, answer(4, '+', 9, false, 2000)}, {kFirstHalf, answer(4, '+', 9, false, 2000)}},
         4, 9, Hardness::Hard, {"4 + 9: 苦手, 6回中2回まちがい, 平均 2.0秒, 後半はよくなった"}},
        {"once wrong in five is shaky", {{kSecondHalf, answer(6, '+', 5, false, 2000)}}, 6, 5, Hardness::Shaky,
         {"6 + 5: あやしい, 5回中1回まちがい, 平均 2.0秒, 後半はわるくなった"}},
    };
    // In "one fact slow", 9 + 6 has four answers at 2000 ms and six at 9000 ms: 10 answers with
    // mean 62000 / 10 = 6.2 s. In "wrong at first", 4 + 9 has two wrong of four in the first half
    // and two right in the second half, so it got better.
    for (const auto& c : cases) {
        HardFactsTally tally(kFrom, kTo);
        answerEveryFact(tally, 3, 2000);
        for (const auto& [day, extra] : c.extra)
            tally.add(3, day, extra);
        const HardFactsReport report = tally.report();
        // Only level 3 has answers, so the report holds exactly one level.
        ASSERT_EQ(report.levels.size(), 1u) << c.what;
        const LevelFacts& level = report.levels[0];
        EXPECT_EQ(factOf(report, 3, c.a, c.b).whole.hardness, c.hardness) << c.what;
        std::vector<QString> hardest;
        // level.hardest holds indices into level.facts. Fine facts are not listed, as the empty
        // first case shows, while Shaky facts are.
        for (const int fact : level.hardest)
            hardest.push_back(factWords(level.grid, level.facts[static_cast<std::size_t>(fact)]));
        EXPECT_EQ(hardest, c.hardest) << c.what;
    }
}

TEST(HardFacts, UsualTimesAreTakenPerDigitsAndFactsNeverAskedStayEmpty)
{
    HardFactsTally tally(kFrom, kTo);
    // Usual times are kept per digit count of the answer, indexed 1 and 2 by usualMilliseconds.
    answerEveryFact(tally, 1, 1500); // one-digit answers
    answerEveryFact(tally, 3, 3000); // two-digit ones, a key more
    tally.add(2, kFirstHalf, answer(10, '-', 7, true, 3000));
    // Level 2's sign is '-', so this 10 + 7 matches no fact and is not counted, as the answered
    // count of 1 below shows.
    tally.add(2, kFirstHalf, answer(10, '+', 7, false, 1000)); // not a fact of level 2's sign: a foreign write
    tally.add(2, kFirstHalf, answer(3, '-', 7, true, 1000));   // nor one of its facts
    const HardFactsReport report = tally.report();
    // Level 2's one 3000 ms answer, 10 − 7 = 3, is one of 85 one-digit answers against 84 at 1500
    // ms, so the median stays 1500.
    EXPECT_DOUBLE_EQ(report.usualMilliseconds[1], 1500);
    EXPECT_DOUBLE_EQ(report.usualMilliseconds[2], 3000);
    // 8 + 7 at 3000 ms is compared with the two-digit usual time of 3000, not with the one-digit
    // 1500, so it is Fine.
    EXPECT_EQ(factOf(report, 3, 8, 7).whole.hardness, Hardness::Fine); // twice a one-digit answer's time, as usual
    // 3000 ms is exactly twice the one-digit usual time of 1500, and the bound counts as Hard.
    EXPECT_EQ(factOf(report, 2, 10, 7).whole.hardness, Hardness::Hard); // two seconds for a one-digit answer
    EXPECT_EQ(factOf(report, 2, 10, 7).whole.answered, 1);
    EXPECT_EQ(factOf(report, 2, 10, 5).whole.hardness, Hardness::NotAsked);
    // Adding to the tally after the report has been taken leaves the earlier report as it was. A
    // new report is taken for this fact.
    tally.add(2, kSecondHalf, answer(10, '-', 6, false, 1500));
    EXPECT_EQ(factOf(tally.report(), 2, 10, 6).whole.hardness, Hardness::Shaky); // one slip is never hard by itself
    // Levels 1, 2 and 3 had answers, and the foreign writes create no extra level.
    EXPECT_EQ(report.levels.size(), 3u); // levels 4 and 5 had no answers
    // report(3) keeps only level 3.
    EXPECT_EQ(tally.report(3).levels.size(), 1u);
}

// The colour of 10 − 7 (a one-digit answer) from its answers, against the
// usual time of the level-1 answers given: the true median, empty answers
// left out, and a bound belonging to the stricter colour.
TEST(HardFacts, TheColourIsJudgedOnTheTrueMedianAndTheBoundsAsTheLegendSaysThem)
{
    const auto right = [](std::uint32_t ms) { return answer(10, '-', 7, true, ms); };
    // The sixth field set to true marks an empty answer, typed 0, which is also counted as not
    // right.
    const auto empty = [](std::uint32_t ms) { return JudgedAnswer{10, 7, '-', false, false, true, 0, ms}; };
    const struct {
        const char* what;
        // Level-1 answers that, with the fact's own, set the usual time: so many of a time.
        std::vector<std::pair<std::uint32_t, int>> usual;
        std::vector<JudgedAnswer> answers;
        double median;
        Hardness hardness;
        int answered, wrong;
    } cases[] = {
        {"even count: the mean of the middle two", {{2000, 20}}, {right(2000), right(4600)}, 3300, Hardness::Shaky, 2, 0},
        {"a usual time between two milliseconds", {{2000, 21}, {2001, 20}}, {right(2801)}, 2801, Hardness::Shaky, 1, 0},
        {"exactly 1.4 times", {{1000, 20}}, {right(1400)}, 1400, Hardness::Shaky, 1, 0},
        {"a millisecond under 1.4 times", {{1000, 20}}, {right(1399)}, 1399, Hardness::Fine, 1, 0},
        {"exactly twice, usual 1.1 s", {{1100, 20}}, {right(2200)}, 2200, Hardness::Hard, 1, 0},
        {"exactly twice, usual 2.007 s", {{2007, 20}}, {right(4014)}, 4014, Hardness::Hard, 1, 0}, // lost through seconds
        {"exactly twice a usual time between two", {{1000, 21}, {1001, 20}}, {right(2001)}, 2001, Hardness::Hard, 1, 0},
        {"a millisecond under twice", {{2007, 20}}, {right(4013)}, 4013, Hardness::Shaky, 1, 0},
        {"one wrong in ten", {{2000, 20}}, {answer(10, '-', 7, false, 2000), right(2000), right(2000), right(2000), right(2000),
                                     right(2000), right(2000), right(2000), right(2000), right(2000)},
         2000, Hardness::Shaky, 10, 1},
        {"two wrong in eight", {{2000, 20}}, {answer(10, '-', 7, false, 2000), answer(10, '-', 7, false, 2000), right(2000),
                                       right(2000), right(2000), right(2000), right(2000), right(2000)},
         2000, Hardness::Hard, 8, 2},
        {"empty answers are no mistakes and take no time", {{2000, 20}},
         {right(2000), empty(40), empty(30), empty(20)}, 2000, Hardness::Fine, 1, 0},
        {"only empty answers: not asked", {{2000, 20}}, {empty(40)}, 0, Hardness::NotAsked, 0, 0},
    };
    // The fact's own answers (10 − 7 = 3) are one-digit, so they join the usual time. In "even
    // count": 20 answers at 2000 ms plus 2000 and 4600 give a usual time of 2000. The fact's
    // median is 3300, which is 1.65 times that, so it is Shaky. In "between two": 21 at 2000 and
    // 20 at 2001 plus 2801 give a median of (2000 + 2001) / 2 = 2000.5. Since 1.4 × 2000.5 =
    // 2800.7, 2801 is Shaky.
    for (const auto& c : cases) {
        HardFactsTally tally(kFrom, kTo);
        int usualAnswers = 0;
        // usualAnswers counts these level-1 answers, so the total answers can be checked at the
        // end.
        for (const auto& [ms, count] : c.usual)
            for (int i = 0; i < count; ++i, ++usualAnswers)
                tally.add(1, kFirstHalf, answer(2, '+', 3, true, ms));
        for (const JudgedAnswer& given : c.answers)
            tally.add(2, kSecondHalf, given);
        const HardFactsReport report = tally.report();
        const FactResult& fact = factOf(report, 2, 10, 7).whole;
        EXPECT_DOUBLE_EQ(fact.medianMilliseconds, c.median) << c.what;
        EXPECT_EQ(fact.hardness, c.hardness) << c.what;
        EXPECT_EQ(fact.answered, c.answered) << c.what;
        EXPECT_EQ(fact.wrong, c.wrong) << c.what;
        const int empties = static_cast<int>(std::count_if(c.answers.begin(), c.answers.end(), [](auto& a) { return a.Empty; }));
        EXPECT_EQ(report.emptyAnswers, empties) << c.what;
        // Empty answers count neither toward answers nor toward answered.
        EXPECT_EQ(report.answers, usualAnswers + c.answered) << c.what;
        // The period line mentions the empty answers only when there were any.
        EXPECT_EQ(periodLine(report).contains(QStringLiteral("何も入れない答え %1回は数えていません").arg(empties)), empties > 0) << c.what;
    }
    // Empty answers never set the usual time: a double-tapping child's quick Spaces would make every fact slow.
    HardFactsTally tally(kFrom, kTo);
    tally.add(1, kFirstHalf, answer(2, '+', 3, true, 2000));
    for (int i = 0; i < 5; ++i)
        tally.add(1, kFirstHalf, JudgedAnswer{2, 4, '+', false, false, true, 0, 30});
    EXPECT_DOUBLE_EQ(tally.report().usualMilliseconds[1], 2000);
}

// Four runs with answers in the file, of which only one belongs to student 1, is recorded and lies
// in the period.
TEST(HardFacts, OnlyTheAnswersOfRecordedRunsOfTheScopeCount)
{
    SchoolHistory history;
    history.dataRoot = QStringLiteral("/school/");
    for (const int student : {1, 2}) {
        RosterEntry& entry = history.roster.emplace_back();
        entry.StudentNo = student;
        entry.BirthYear = 2017; // 小3 in 2026
    }
    // EntryTime is a fraction of a day: 36000 s is 0.41666…, 10:00. Each run gets its own second,
    // so their keys differ.
    const auto run = [](int student, const QDate& day, int second) {
        ResultRecord record;
        record.EntryDate = entryDateOf(day);
        record.EntryTime = second / 86400.0;
        record.StudentNo = static_cast<std::int16_t>(student);
        record.Level = 3;
        record.Seconds = 40;
        return record;
    };
    const ResultRecord kept = run(1, kFirstHalf, 36000), otherChild = run(2, kFirstHalf, 36100),
                       deleted = run(1, kFirstHalf, 36200), beforePeriod = run(1, kFrom.addDays(-1), 36300);
    // The deleted run is left out of history.runs, though its answers stay in the file below.
    history.runs = {kept, otherChild, beforePeriod};
    FakeFileSystem files;
    const std::vector<JudgedAnswer> right{answer(8, '+', 7, true, 2000)}, wrong{answer(8, '+', 7, false, 2000)};
    // All the answers are kept in one file, in blocks keyed by each run's numbers. Only the kept
    // run's block is right, so any other run counted shows up as a wrong answer.
    files.put(programDataFolderOf(history.dataRoot) + kAnswersFileName,
              encodeAnswerBlock(kept.numbers(), right) +
                  encodeAnswerBlock(otherChild.numbers(), wrong) + encodeAnswerBlock(deleted.numbers(), wrong) +
                  encodeAnswerBlock(beforePeriod.numbers(), wrong));

    // The other child, the deleted run and the run before kFrom are all excluded, so one right
    // answer is left.
    const ScopedReport child = hardFactsOf(files, history,
                                           {.kind = ReportScope::Kind::Student, .studentNo = 1, .grade = {}, .today = kTo,
                                            .from = kFrom, .to = kTo});
    ASSERT_EQ(child.error, QString());
    EXPECT_EQ(child.report.answers, 1);
    EXPECT_EQ(factOf(child.report, 3, 8, 7).whole.wrong, 0);

    std::vector<ChildReport> pages;
    // A grade scope with no period yields one page per child in the roster, all born in 2017.
    ASSERT_TRUE(hardFactsPerChild(files, history, {.kind = ReportScope::Kind::Grade, .studentNo = 0, .grade = "小3", .today = kTo,
                                                  .from = {}, .to = {}},
                                  pages).isEmpty());
    ASSERT_EQ(pages.size(), 2u);
    // Child 1's two runs both count because this scope has no period. The deleted run is still
    // excluded.
    EXPECT_EQ(pages[0].report.answers, 2); // its run before the period counts without one
    EXPECT_EQ(pages[1].report.answers, 1);
    // Child 2's page holds only its own single answer, which was wrong.
    EXPECT_EQ(factOf(pages[1].report, 3, 8, 7).whole.wrong, 1);
}
} // namespace
