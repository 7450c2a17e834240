// The hard facts of a known small history.
#include "teacher_tool/HardFacts.h"

#include "platform/fakes/FakeFileSystem.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
const QDate kFrom(2026, 11, 2), kTo(2026, 11, 15); // two weeks: the halves end on the 8th and the 15th
const QDate kFirstHalf(2026, 11, 4), kSecondHalf(2026, 11, 12);

JudgedAnswer answer(int a, char sign, int b, bool right, std::uint32_t ms)
{
    const int value = sign == '+' ? a + b : a - b;
    return {a, b, sign, right, false, false, static_cast<double>(right ? value : value + 1), ms};
}

// Every fact of the level answered right in `ms`, twice in each half.
void answerEveryFact(HardFactsTally& tally, int level, std::uint32_t ms)
{
    const FactGrid grid = factGrid(level);
    for (const FactGrid::Cell& cell : grid.cells)
        if (cell.asked())
            for (const QDate& day : {kFirstHalf, kFirstHalf, kSecondHalf, kSecondHalf})
                tally.add(level, day, answer(cell.a, grid.sign, cell.b, true, ms));
}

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
    const struct {
        int level, rows, columns, facts;
    } cases[] = {{1, 6, 6, 21}, {2, 1, 5, 5}, {3, 8, 8, 36}, {4, 1, 4, 4}, {5, 4, 4, 16}};
    for (const auto& c : cases) {
        const FactGrid grid = factGrid(c.level);
        EXPECT_EQ(grid.rows(), c.rows) << c.level;
        EXPECT_EQ(grid.columns(), c.columns) << c.level;
        EXPECT_EQ(std::count_if(grid.cells.begin(), grid.cells.end(), [](auto& cell) { return cell.asked(); }), c.facts)
            << c.level;
    }
    EXPECT_FALSE(factGrid(3).at(0, 0).asked()); // 2 + 2 is no carry
    EXPECT_EQ(factGrid(3).at(6, 5).a, 8);       // 8 + 7
    EXPECT_EQ(factGrid(3).at(6, 5).b, 7);
    EXPECT_EQ(factGrid(2).at(0, 2).b, 7); // 10 − 7
}

TEST(HardFacts, AFactIsHardForItsMistakesOrItsTimeAgainstAnswersOfAsManyDigits)
{
    const struct {
        const char* what;
        std::vector<std::pair<QDate, JudgedAnswer>> extra; // besides every level-3 fact right in 2 s, four times
        int a, b;
        Hardness hardness;
        std::vector<QString> hardest;
    } cases[] = {
        {"all right and fast", {}, 8, 7, Hardness::Fine, {}},
        {"one fact often wrong",
         {{kFirstHalf, answer(8, '+', 7, false, 2000)}, {kSecondHalf, answer(8, '+', 7, false, 2000)}},
         8, 7, Hardness::Hard, {"8 + 7: 6回中2回まちがい, 平均 2.0秒, 前半と後半で変わらない"}},
        {"one fact slow",
         {{kFirstHalf, answer(9, '+', 6, true, 9000)}, {kFirstHalf, answer(9, '+', 6, true, 9000)},
          {kFirstHalf, answer(9, '+', 6, true, 9000)}, {kSecondHalf, answer(9, '+', 6, true, 9000)},
          {kSecondHalf, answer(9, '+', 6, true, 9000)}},
         9, 6, Hardness::Hard, {"9 + 6: 9回中0回まちがい, 平均 5.9秒, 前半と後半で変わらない"}},
        {"wrong at first, right later", {{kFirstHalf, answer(4, '+', 9, false, 2000)}, {kFirstHalf, answer(4, '+', 9, false, 2000)}},
         4, 9, Hardness::Hard, {"4 + 9: 6回中2回まちがい, 平均 2.0秒, 後半はよくなった"}},
        {"once wrong in five is shaky", {{kSecondHalf, answer(6, '+', 5, false, 2000)}}, 6, 5, Hardness::Shaky,
         {"6 + 5: 5回中1回まちがい, 平均 2.0秒, 後半はわるくなった"}},
    };
    for (const auto& c : cases) {
        HardFactsTally tally(kFrom, kTo);
        answerEveryFact(tally, 3, 2000);
        for (const auto& [day, extra] : c.extra)
            tally.add(3, day, extra);
        const HardFactsReport report = tally.report();
        ASSERT_EQ(report.levels.size(), 1u) << c.what;
        const LevelFacts& level = report.levels[0];
        EXPECT_EQ(factOf(report, 3, c.a, c.b).whole.hardness, c.hardness) << c.what;
        std::vector<QString> hardest;
        for (const int fact : level.hardest)
            hardest.push_back(factWords(level.grid, level.facts[static_cast<std::size_t>(fact)]));
        EXPECT_EQ(hardest, c.hardest) << c.what;
    }
}

TEST(HardFacts, UsualTimesAreTakenPerDigitsAndFactsNeverAskedStayEmpty)
{
    HardFactsTally tally(kFrom, kTo);
    answerEveryFact(tally, 1, 1500); // one-digit answers
    answerEveryFact(tally, 3, 3000); // two-digit ones, a key more
    tally.add(2, kFirstHalf, answer(10, '-', 7, true, 3000));
    tally.add(2, kFirstHalf, answer(10, '+', 7, false, 1000)); // not a fact of level 2's sign: a foreign write
    tally.add(2, kFirstHalf, answer(3, '-', 7, true, 1000));   // nor one of its facts
    const HardFactsReport report = tally.report();
    EXPECT_DOUBLE_EQ(report.usualSeconds[1], 1.5);
    EXPECT_DOUBLE_EQ(report.usualSeconds[2], 3.0);
    EXPECT_EQ(factOf(report, 3, 8, 7).whole.hardness, Hardness::Fine); // twice a one-digit answer's time, as usual
    EXPECT_EQ(factOf(report, 2, 10, 7).whole.hardness, Hardness::Hard); // two seconds for a one-digit answer
    EXPECT_EQ(factOf(report, 2, 10, 7).whole.answered, 1);
    EXPECT_EQ(factOf(report, 2, 10, 5).whole.hardness, Hardness::NotAsked);
    tally.add(2, kSecondHalf, answer(10, '-', 6, false, 1500));
    EXPECT_EQ(factOf(tally.report(), 2, 10, 6).whole.hardness, Hardness::Shaky); // one slip is never hard by itself
    EXPECT_EQ(report.levels.size(), 3u); // levels 4 and 5 had no answers
    EXPECT_EQ(tally.report(3).levels.size(), 1u);
}

TEST(HardFacts, OnlyTheAnswersOfRecordedRunsOfTheScopeCount)
{
    SchoolHistory history;
    history.dataRoot = QStringLiteral("/school/");
    for (const int student : {1, 2}) {
        RosterEntry& entry = history.roster.emplace_back();
        entry.StudentNo = student;
        entry.BirthYear = 2017; // 小3 in 2026
    }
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
    history.runs = {kept, otherChild, beforePeriod};
    FakeFileSystem files;
    const std::vector<JudgedAnswer> right{answer(8, '+', 7, true, 2000)}, wrong{answer(8, '+', 7, false, 2000)};
    files.put(programDataFolderOf(history.dataRoot) + kAnswersFileName,
              encodeAnswerBlock(kept.numbers(), right) +
                  encodeAnswerBlock(otherChild.numbers(), wrong) + encodeAnswerBlock(deleted.numbers(), wrong) +
                  encodeAnswerBlock(beforePeriod.numbers(), wrong));

    const ScopedReport child = hardFactsOf(files, history,
                                           {.kind = ReportScope::Kind::Student, .studentNo = 1, .grade = {}, .today = kTo,
                                            .from = kFrom, .to = kTo});
    ASSERT_EQ(child.error, QString());
    EXPECT_EQ(child.report.answers, 1);
    EXPECT_EQ(factOf(child.report, 3, 8, 7).whole.wrong, 0);

    std::vector<ChildReport> pages;
    ASSERT_TRUE(hardFactsPerChild(files, history, {.kind = ReportScope::Kind::Grade, .studentNo = 0, .grade = "小3", .today = kTo,
                                                  .from = {}, .to = {}},
                                  pages).isEmpty());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].report.answers, 2); // its run before the period counts without one
    EXPECT_EQ(pages[1].report.answers, 1);
    EXPECT_EQ(factOf(pages[1].report, 3, 8, 7).whole.wrong, 1);
}
} // namespace
