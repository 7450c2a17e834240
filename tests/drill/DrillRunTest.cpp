// The run's rules as sequences of events, handed to the run the way the
// drill screen hands them on, without the screen.

#include "drill/AnswerInput.h"
#include "drill/DrillRun.h"
#include "platform/fakes/FakePlatform.h"
#include "support/AnswerPrinter.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <deque>

namespace {
// Level 1 draws 2 + 2 from a random source that always gives 0.
constexpr char kRight[] = "4 ";
// Each answer ends in a space, which the script plays as the Space key together with its
// character, so either string fills the box and then has it judged; 5 is one more than the 4 that
// level 1 expects.
constexpr char kWrong[] = "5 ";

// Options for one scripted run, handed to setUp and to the tick counter before the first problem
// is drawn; the cases override single fields with designated initialisers.
struct Setting {
    int minimumTime = 60; // a limit of 300 s
    bool practice = false;
    std::uint32_t startTick = 0; // the millisecond tick counter at the start
};

// Plays a script of events into a run and does what each reaction says,
// as the drill screen does. A script is a sequence of:
//   a character      typed (a space is the Space key and its character)
//   [R] [W] [R19]    a right or a wrong answer, once or n times
//   [Del] [Up] [Bs]  the Delete key, the Up arrow, Backspace
//   [T300]           a tick of the run clock at 300 s
//   [~1500]          1500 ms pass
//   [Aid]            the problem's picture aid begins to show
//   { ... }          right after an event that plays a cue: what arrives
//                    while it plays, before it has ended
class RunScript {
public:
    // The run is set up before the first problem is drawn, and that problem is drawn at the start
    // tick, so every answer's time counts from there.
    explicit RunScript(Setting setting = {}) : now(setting.startTick)
    {
        run.setUp(1, setting.minimumTime, true, setting.practice);
        run.nextProblem(random, now);
    }

    // The whole script is split first because perform reads ahead in the same queue: after a cue
    // it takes the braced events straight from tokens_.
    void play(const QString& script)
    {
        tokens_ = tokenize(script);
        while (!tokens_.empty())
            dispatch(take());
    }

    // The text of the run's first answer box, which is where every typed character in these
    // scripts lands.
    QString box() const { return run.problem().BoxTexts[0]; }

    // Unsigned 32-bit, so adding to it wraps past zero; the wrapping case starts it at 0xFFFFFF00,
    // 256 ms before the wrap.
    std::uint32_t now; // the tick counter
    DrillRun run;
    FakeRandomSource random; // always 0
    QString cues;            // R, W and ! (the warning) as they were played
    // Filled only through finish, so it holds only the endings that claimRunEnd lets through.
    std::vector<FinishedRun> endings;

private:
    // Every character other than '[' becomes a token of its own, braces and spaces included, while
    // a '[' takes everything up to the next ']'; for example "4 {[T300]}" gives "4", " ", "{",
    // "[T300]" and "}".
    static std::deque<QString> tokenize(const QString& script)
    {
        std::deque<QString> tokens;
        for (qsizetype i = 0; i < script.size(); ++i) {
            if (script[i] != u'[') {
                tokens.push_back(script[i]);
                continue;
            }
            const qsizetype end = script.indexOf(u']', i);
            tokens.push_back(script.mid(i, end - i + 1));
            i = end;
        }
        return tokens;
    }

    QString take()
    {
        const QString token = tokens_.front();
        tokens_.pop_front();
        return token;
    }

    // Bracketed names are matched exactly, while [~, [T, [R and [W carry a number cut out between
    // the prefix and the closing bracket; anything else is one typed character.
    void dispatch(const QString& token)
    {
        if (token == "[Del]")
            return perform(run.keyDown(DeleteKey, false, now));
        if (token == "[Up]")
            return perform(run.keyDown(UpKey, false, now));
        if (token == "[Aid]")
            return run.aidShown();
        if (token.startsWith("[~")) {
            // "[~1500]" becomes "1500]", then "1500", and the tick counter moves on by 1500 ms.
            now += token.mid(2).chopped(1).toUInt();
            return;
        }
        if (token == "[Bs]")
            return perform(run.keyPress(kBackspace));
        if (token.startsWith("[T"))
            return tick(token.mid(2).chopped(1).toInt());
        if (token.startsWith("[R") || token.startsWith("[W")) {
            // "[R]" has three characters and counts once, while "[R19]" yields 19; each repetition
            // feeds the characters of kRight or kWrong back through dispatch one by one, so they
            // take the same path as typed keys.
            const int times = token.size() > 3 ? token.mid(2).chopped(1).toInt() : 1;
            for (int i = 0; i < times; ++i)
                for (const QChar key : QString(token[1] == u'R' ? kRight : kWrong))
                    dispatch(key);
            return;
        }
        // A space is first a key-down and then, falling through, a character, and both reactions
        // are carried out in that order.
        if (token == " ")
            perform(run.keyDown(SpaceKey, false, now));
        perform(run.keyPress(token[0].unicode()));
    }

    // The run is asked for a time-out only when clockTicked returns false; any ending it gives
    // goes through finish, as an answer's ending does.
    void tick(int seconds)
    {
        if (!run.clockTicked(seconds))
            if (const std::optional<FinishedRun> finished = run.timeOut())
                finish(*finished);
    }

    // Reactions are carried out in a fixed order: the cue with whatever arrives while it plays,
    // then the end of a correction or the next problem, then the ending, and last the end of the
    // submission.
    void perform(const DrillReaction& reaction)
    {
        if (reaction.cue) {
            cues += *reaction.cue == Cue::Correct ? u'R' : *reaction.cue == Cue::Wrong ? u'W' : u'!';
            // A brace right after the event that played this cue holds the events that arrive
            // during it; they are played up to the first closing brace, so braces do not nest, and
            // only then is the cue ended.
            if (!tokens_.empty() && tokens_.front() == "{") {
                take();
                for (QString token = take(); token != "}"; token = take())
                    dispatch(token);
            }
            // Ending a cue returns a reaction of its own, which is carried out in turn and may
            // itself play a further cue.
            perform(run.cueEnded(*reaction.cue));
        }
        if (reaction.correctionConfirmed) {
            // The correction is ended before the next problem is drawn, so the new problem comes
            // up with no correction pending.
            run.endCorrection();
            run.nextProblem(random, now);
        }
        if (reaction.nextProblem)
            run.nextProblem(random, now);
        if (reaction.finished)
            finish(*reaction.finished);
        // The submission is ended last, after any new problem or ending it led to has been
        // handled.
        if (reaction.submitted)
            run.submissionEnded();
    }

    // As the end of the run does: once per run.
    void finish(const FinishedRun& finished)
    {
        // Only a claim that claimRunEnd grants is kept, so an answer and a time-out that both end
        // the run leave a single ending.
        if (run.claimRunEnd())
            endings.push_back(finished);
    }

    // The events still to play, shared between play, which drains it, and perform, which pulls
    // braced events out of it early.
    std::deque<QString> tokens_;
};

// A box filled with kInputLimit zeros, which the cases take to be the 23 characters that fit.
const QString k23 = QString(kInputLimit, u'0');

TEST(DrillRun, TypingFillsTheBoxAndSpaceJudgesItsLeadingNumber)
{
    // In "[R] " the right answer moves on to the next problem and the extra Space judges its empty
    // box: the cues are R then W, and the wrong answer takes the one right answer back, leaving a
    // count of 0. In "4 { }" the same Space arrives while the right-answer cue plays, so it is no
    // answer.
    const struct {
        const char* what;
        QString script;
        QString box; // what the answer box shows afterwards
        int correctCount;
        QString cues;
    } cases[] = {
        {"digits go into the box", "12", "12", 0, ""},
        {"Backspace takes the last one back", "12[Bs]", "1", 0, ""},
        {"Delete empties the box", "12[Del]", "", 0, ""},
        {"letters, + and = type nothing", "1a+=", "1", 0, ""},
        {"23 characters fit", k23, k23, 0, ""},
        {"a 24th is refused with the warning, whatever it is", k23 + "5+", k23, 0, "!!"},
        {"Backspace still works at the limit", k23 + "5[Bs]1", k23.chopped(1) + "1", 0, "!"},
        {"a right answer counts and the next problem waits", "[R]", "", 1, "R"},
        {"a leading zero reads as the number", "04 ", "", 1, "R"},
        {"so do a trailing point", "4. ", "", 1, "R"},
        {"and a trailing minus", "4- ", "", 1, "R"},
        {"a minus in front is minus four", "-4 ", "-4", 0, "W"},
        {"an empty box is wrong", " ", "", 0, "W"},
        {"a star in front reads as no number", "*4 ", "*4", 0, "W"},
        {"a Space right after a right answer judges the next, empty box", "[R] ", "", 0, "RW"},
        {"a Space while the right-answer cue plays is no answer", "4 { }", "", 1, "R"},
    };
    // Each case plays into a fresh RunScript, so no count, cue or box carries over from one case
    // to the next.
    for (const auto& c : cases) {
        RunScript script;
        script.play(c.script);
        EXPECT_EQ(script.box(), c.box) << c.what;
        EXPECT_EQ(script.run.status().CorrectCount, c.correctCount) << c.what;
        EXPECT_EQ(script.cues, c.cues) << c.what;
    }
}

TEST(DrillRun, AWrongAnswerWaitsForPlusTwiceInARow)
{
    // In "[W]+5+" the first "+" moves to AwaitingSecondPlus, the 5 types nothing but sends the
    // count back to AwaitingFirstPlus, and the last "+" moves it on again, leaving the wrong 5 in
    // the box.
    const struct {
        const char* what;
        QString script;
        Confirmation plus;
        QString box;
        int correctCount;
    } cases[] = {
        {"the wrong answer stays in the box", "[W]", Confirmation::AwaitingFirstPlus, "5", 0},
        {"one \"+\"", "[W]+", Confirmation::AwaitingSecondPlus, "5", 0},
        {"two in a row end the correction: the next problem waits", "[W]++", Confirmation::Idle, "", 0},
        {"another character starts the count again", "[W]+5+", Confirmation::AwaitingSecondPlus, "5", 0},
        {"\"+\" then Space is no confirmation", "[W]+ ", Confirmation::AwaitingFirstPlus, "5", 0},
        {"typing, Delete and Up do nothing meanwhile", "[W]7[Del][Up]", Confirmation::AwaitingFirstPlus, "5", 0},
        {"three wrong answers at the start leave nothing to take back", "[W]++[W]++[W]++", Confirmation::Idle, "", 0},
        {"a wrong answer takes one right answer back", "[R][R][W]++", Confirmation::Idle, "", 1},
    };
    for (const auto& c : cases) {
        RunScript script;
        script.play(c.script);
        EXPECT_EQ(script.run.status().PlusState, c.plus) << c.what;
        EXPECT_EQ(script.box(), c.box) << c.what;
        EXPECT_EQ(script.run.status().CorrectCount, c.correctCount) << c.what;
        EXPECT_TRUE(script.endings.empty()) << c.what;
    }
}

TEST(DrillRun, ARunEndsOnceByItsLastAnswerOrItsTimeOut)
{
    // The ending both completed cases expect: 39 s is the last tick played before the twentieth
    // net right answer.
    const FinishedRun completed{.level = 1, .seconds = 39};
    // "[R19][W]++[T39][R][R]" counts 19, drops to 18 once the wrong answer is confirmed, and
    // reaches 20 with the last two right answers. With a minimum time of 60 the limit is 300 s, so
    // "[T300]" is the first tick that can time the run out.
    const struct {
        const char* what;
        Setting setting;
        QString script;
        std::optional<FinishedRun> ending; // the one ending of the run, if any
        int correctCount;
    } cases[] = {
        {"twenty right answers, timed by the last tick", {}, "[T10][R19][T39][R]", completed, 20},
        {"twenty more right than wrong", {}, "[R19][W]++[T39][R][R]", completed, 20},
        {"nineteen are not enough", {}, "[R19][T39]", std::nullopt, 19},
        {"time-out while a problem waits", {}, "[R3][T299][T300]", FinishedRun{.level = 1, .timedOut = true, .seconds = 300}, 3},
        {"time-out during a correction", {}, "[W][T300]", FinishedRun{.level = 1, .timedOut = true, .seconds = 300}, 0},
        {"a time-out tick while an answer is judged waits for the next tick", {}, "5 {[T300]}[T301]",
         FinishedRun{.level = 1, .timedOut = true, .seconds = 301}, 0},
        {"a time-out during the last right-answer cue: the answer ends the run", {}, "[R19]4 {[T300]}[T301]",
         FinishedRun{.level = 1, .seconds = 300}, 20},
        {"after a time-out no key counts", {}, "[T300]4 [R]++[T301]",
         FinishedRun{.level = 1, .timedOut = true, .seconds = 300}, 0},
        {"a practice level ends as practice", {.practice = true}, "[T39][R20]",
         FinishedRun{.level = 1, .practice = true, .seconds = 39}, 20},
        {"without a minimum time the run has no limit", {.minimumTime = 0}, "[T2000][R20]",
         FinishedRun{.level = 1, .seconds = 2000}, 20},
    };
    for (const auto& c : cases) {
        RunScript script(c.setting);
        script.play(c.script);
        // Asserted rather than expected, so that endings[0] is read only when an ending is there.
        ASSERT_EQ(script.endings.size(), c.ending ? 1u : 0u) << c.what;
        if (c.ending) {
            EXPECT_EQ(script.endings[0], *c.ending) << c.what;
        }
        EXPECT_EQ(script.run.status().CorrectCount, c.correctCount) << c.what;
    }
}

TEST(DrillRun, EveryJudgedAnswerIsKeptWithItsTimeFromTheProblemToTheSpace)
{
    // Both build the judged record of level 1's 2 + 2 with the typed value and the time to its
    // Space; only right takes the aid flag and only wrong takes the empty flag.
    const auto right = [](std::uint32_t ms, bool aid = false) { return JudgedAnswer{2, 2, '+', true, aid, false, 4, ms}; };
    const auto wrong = [](double typed, std::uint32_t ms, bool empty = false) {
        return JudgedAnswer{2, 2, '+', false, false, empty, typed, ms};
    };
    // In "[~2000]5 [~4000]+[~1000]+[~700]4 " the wrong answer takes 2000 ms. The 5000 ms spent on
    // the correction belong to no answer, because the next problem is drawn when the second "+"
    // confirms it, so the right answer takes 700 ms. The wrapping case starts at 0xFFFFFF00 and
    // still measures 1000 ms across the wrap.
    const struct {
        const char* what;
        Setting setting;
        QString script;
        std::vector<JudgedAnswer> answers;
    } cases[] = {
        {"a right answer, timed to its Space", {}, "[~1500]4[~300] ", {right(1800)}},
        {"the time on the correction is not the next answer's", {}, "[~2000]5 [~4000]+[~1000]+[~700]4 ",
         {wrong(5, 2000), right(700)}},
        {"the double Space judges the next, empty box", {}, "[~900]4 [~60] ", {right(900), wrong(0, 60, true)}},
        {"a Space while the cue plays is no answer", {}, "[~900]4 {[~10] }", {right(900)}},
        {"the number judged, not the characters", {}, "[~400]-4.50 ", {wrong(-4.5, 400)}},
        {"the aid showing, for that problem only", {}, "[~3000][Aid][~1200]4 [~500]4 ", {right(4200, true), right(500)}},
        {"the tick counter wrapping round", {.startTick = 0xFFFFFF00}, "[~1000]4 ", {right(1000)}},
        {"a time-out keeps the answers it had, and no later Space adds one", {}, "[R2][W][T300]++4 ",
         {right(0), right(0), wrong(5, 0)}},
    };
    for (const auto& c : cases) {
        RunScript script(c.setting);
        script.play(c.script);
        EXPECT_EQ(script.run.answers(), c.answers) << c.what;
    }
}

TEST(DrillRun, EachActivationStartsTheClockAgainAndKeepsTheCount)
{
    RunScript script;
    script.play("[R5][T50]");
    // The run is set up again, as an activation does, without a new problem; the count of 5 stays,
    // and the limit is again 300 s, five times the minimum of 60.
    script.run.setUp(1, 60, true, false);
    EXPECT_EQ(script.run.status().CorrectCount, 5);
    EXPECT_EQ(script.run.status().ProblemsPerRun, kProblemsPerRun);
    EXPECT_EQ(script.run.status().TimeLimit, 300);
}
} // namespace
