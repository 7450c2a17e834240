// Whole runs on the drill screen, played the way a child plays them: the
// problem is read from the screen and the answer typed key by key.

#include "drill/AnswerInput.h"
#include "drill/MainFrm.h"
#include "drill/RunEnd.h"
#include "drill/Shapes.h"
#include "foundation/BASEFRM.h"
#include "foundation/LevelCatalogue.h"
#include "foundation/RunStart.h"
#include "foundation/ScreenNames.h"
#include "results/ResultsTestSupport.h"
#include "support/AnswerPrinter.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace {
constexpr int kStudent = 3;
// Prefix of every played sound's path; soundsPlayed filters on it plus a file name.
const QString kSounds = QStringLiteral("/data/音フォルダ/");

class DrillScreen : public ::testing::Test {
protected:
    // Five levels share a target of 40 s and a minimum of 60 s, which the tests read as a limit of
    // 300 s per run. The sound tables name one right-answer file and one wrong-answer file, each
    // with its count row set to 1.
    void SetUp() override
    {
        SharedState& state = test.state;
        fillLevelCatalogue(state);
        state.ProgramTitle = QStringLiteral("ミナモドリル");
        state.SchoolName = QStringLiteral("みなも塾");
        state.CurrentStudentNo = kStudent;
        state.CurrentStudentName = QStringLiteral("  山田　花子 ");
        state.LoginTime = 10 * 3600 - 330;
        state.SoundFolder = kSounds;
        state.Sounds[1][CorrectSound2] = "seikai1";
        state.Sounds[kSoundCountRow][CorrectSound2] = "1";
        state.Sounds[1][WrongSound2] = "batu1";
        state.Sounds[kSoundCountRow][WrongSound2] = "1";
        for (int level = 1; level <= 5; ++level) {
            state.Criteria.TargetTime[level] = 40;
            state.Criteria.MinimumTime[level] = 60;
            state.Criteria.PointMultiplier[level] = 1;
        }
        // A fixed seed fills the random source with the same 5000 values in [0, 1) every time, so
        // the drawn problems repeat from test to test.
        std::mt19937 engine(7);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        for (int i = 0; i < 5000; ++i)
            test.random.values.push_back(uniform(engine));

        // Each new drill screen replaces the pointer in drill, so after a second start the tests
        // talk to the newest screen.
        test.navigator.registerScreen(ScreenNames::MainFrm, [this] {
            auto screen = std::make_unique<MainFrm>(test.context);
            drill = screen.get();
            return screen;
        });
        test.navigator.registerScreen(ScreenNames::BASEFRM, [this] { return std::make_unique<BASEFRM>(test.context); });
        // The menu and the completion screen only count how often they are activated.
        test.navigator.registerScreen(ScreenNames::seisekitime1,
                                      [this] { return std::make_unique<RecordingScreen>(&menuActivations); });
        test.navigator.registerScreen(ScreenNames::FrmSyuuryou, [this] {
            return std::make_unique<RecordingScreen>(&completionActivations);
        });
    }

    // Closed screens are deleted once events run; here that is now.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // startedAt is read after StartRun returns, so advanceTo and sinceStart count from there; the
    // first problem can come up a little earlier, as the 2010 ms of the first answer shows.
    void start(int level)
    {
        test.state.CurrentLevel = level;
        StartRun(test.context);
        startedAt = test.clock.elapsedMilliseconds();
    }

    // Reads the problem back off the screen: the two number labels are added when the operator
    // label is the full-width plus and subtracted otherwise, so "8", "＋", "5" gives 13.
    int shownAnswer() const
    {
        const int a = drill->Keisan2Lbl2[0]->text().toInt();
        const int b = drill->Keisan2Lbl2[1]->text().toInt();
        return drill->Keisan2Lbl3[0]->text() == QStringLiteral("＋") ? a + b : a - b;
    }
    // Each key's handler returns to the event loop before the next key.
    void type(const QString& keys)
    {
        for (const QChar key : keys) {
            QTest::keyClick(drill, key.toLatin1());
            test.returnToEventLoop();
        }
    }
    // The Space after the digits has the box judged.
    void answer(int value) { type(QString::number(value) + u' '); }
    void answerCorrectly(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            answer(shownAnswer());
    }
    // One more than the right answer is never the right answer.
    void answerWrongly() { answer(shownAnswer() + 1); }

    // The results file decoded into its records; each call reads the file afresh.
    std::vector<ResultRecord> records() const { return decodedRecords(test.files.contents(kTestResultsFile)); }
    // The whole blocks of the answers file, with the run each belongs to.
    std::vector<std::pair<LoadedResult, std::vector<JudgedAnswer>>> answerBlocks() const
    {
        std::vector<std::pair<LoadedResult, std::vector<JudgedAnswer>>> blocks;
        AnswerBlockReader reader([&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
            blocks.emplace_back(run, std::vector<JudgedAnswer>(answers.begin(), answers.end()));
        });
        const QByteArray bytes = test.files.contents(kTestDataFolder + kAnswersFileName);
        reader.read(bytes.constData(), bytes.size());
        reader.finish();
        return blocks;
    }
    QStringList soundsPlayed(const QString& file) const { return test.sound.played.filter(kSounds + file); }
    // Moves virtual time to the given milliseconds since the run started.
    void advanceTo(qint64 milliseconds) { test.clock.advance(startedAt + milliseconds - test.clock.elapsedMilliseconds()); }
    qint64 sinceStart() const { return test.clock.elapsedMilliseconds() - startedAt; }

    ResultsTest test;
    MainFrm* drill = nullptr;
    qint64 startedAt = 0;
    int menuActivations = 0;
    int completionActivations = 0;
};

// Visibility is taken relative to Keisan2BasePic, so the check holds whether or not the window
// itself is shown; all three widgets must be visible.
bool correctionShown(const MainFrm& screen)
{
    return screen.Keisan2Lbl4[0]->isVisibleTo(screen.Keisan2BasePic) &&
           screen.Line1->isVisibleTo(screen.Keisan2BasePic) && screen.Label1->isVisibleTo(screen.Keisan2BasePic);
}

// 19 right answers, then a wrong one takes the count back to 18, leaving 2 to go. A right answer
// after the correction makes 19 and the last makes 20, so the run plays 21 right-answer sounds and
// one wrong-answer sound.
TEST_F(DrillScreen, TwentyNetCorrectAnswersRecordOneRunAndOpenTheCompletionScreen)
{
    start(1);
    EXPECT_EQ(drill->sLabel9->text(), "20");
    std::vector<JudgedAnswer> expected;
    // Records the problem as it stands before it is answered, so expected follows the answers file
    // in order.
    const auto shown = [&](bool right, int typed, std::uint32_t ms) {
        expected.push_back({drill->Keisan2Lbl2[0]->text().toInt(), drill->Keisan2Lbl2[1]->text().toInt(), '+', right,
                            false, false, static_cast<double>(typed), ms});
    };
    for (int i = 0; i < 19; ++i) {
        test.clock.advance(2000);
        shown(true, shownAnswer(), i == 0 ? 2010 : 2000); // the first came up before the start's last events ran
        answerCorrectly();
    }
    EXPECT_EQ(drill->sLabel9->text(), "1");
    test.clock.advance(700);
    shown(false, shownAnswer() + 1, 700);
    answerWrongly(); // 19 → 18
    EXPECT_EQ(drill->sLabel9->text(), "2");
    test.clock.advance(5000); // on the correction: no answer's time
    type("++");
    shown(true, shownAnswer(), 0);
    answerCorrectly();
    EXPECT_EQ(completionActivations, 0);
    test.clock.advance(1500);
    // The answer is read off the screen before it is typed, since typing it ends the run and the
    // screen then keeps showing it.
    const QString lastAnswer = QString::number(shownAnswer());
    const qint64 endedAt = test.clock.elapsedMilliseconds();
    shown(true, shownAnswer(), 1500);
    type(lastAnswer + u' ');

    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), lastAnswer); // no further problem was drawn
    EXPECT_TRUE(drill->sPicture2->isVisibleTo(drill));
    EXPECT_TRUE(drill->lblsss1->isVisibleTo(drill));
    EXPECT_FALSE(drill->lblsss2->isVisibleTo(drill));
    EXPECT_EQ(drill->sLabel9->text(), "0");
    EXPECT_EQ(completionActivations, 1);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::MainFrm));
    EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::FrmSyuuryou);
    EXPECT_GE(test.clock.elapsedMilliseconds() - endedAt, 1000); // a second under the please-wait screen

    // The answers take 19 × 2000 + 700 + 5000 + 1500 = 45 200 ms, so the last whole-second tick
    // before the last answer is 45.
    ASSERT_EQ(records().size(), 1u);
    const ResultRecord run = records()[0];
    EXPECT_EQ(run.StudentNo, kStudent);
    EXPECT_EQ(run.Level, 1);
    EXPECT_EQ(run.Seconds, 45); // as the last tick before the last answer counted it
    EXPECT_EQ(test.state.RecordedTime, 45);
    const auto blocks = answerBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    // The block in the answers file belongs to the same run as the record, matched by their run
    // keys.
    EXPECT_EQ(runKeyOf(blocks[0].first), runKeyOf(run.numbers()));
    EXPECT_EQ(blocks[0].second, expected);
    EXPECT_TRUE(test.state.NewBestFlag);
    EXPECT_EQ(soundsPlayed("seikai1.wav").size(), 21);
    EXPECT_EQ(soundsPlayed("batu1.wav").size(), 1);
}

// The sounds take their time, as real ones do, and a child may press Space
// once more while the right-answer sound plays (a double tap).
class DrillWithSounds : public DrillScreen {
protected:
    static constexpr int kSoundMs = 1200; // longer than a tick of the run clock

    void SetUp() override
    {
        DrillScreen::SetUp();
        // Each right-answer sound gets one extra Space while secondSpace is set, sent at the point
        // where the callback reports 40 for it; the flag is cleared first, so the Space is sent
        // only once.
        test.soundsTake(kSoundMs, [this](const QString& wavPath, int played) {
            if (secondSpace && played == 40 && wavPath.endsWith(QStringLiteral("seikai1.wav"))) {
                secondSpace = false;
                QTest::keyClick(drill, Qt::Key_Space);
            }
        });
    }

    // Set by a test just before an answer that should get a double tap.
    bool secondSpace = false;
};

// On level 3 the right answer counts 1, and the extra Space judges the next problem's empty box,
// which is wrong and takes that 1 back. The count is then 0, the label still shows 20, and the
// correction shows the new problem's answer.
TEST_F(DrillWithSounds, ASecondSpaceDuringTheRightAnswerSoundIsAnEmptyAnswerToTheNextProblem)
{
    start(3);
    test.clock.advance(2000);
    secondSpace = true;
    answerCorrectly();

    EXPECT_EQ(drill->run().status().CorrectCount, 0); // one right, then one wrong
    EXPECT_EQ(drill->sLabel9->text(), "20");
    EXPECT_TRUE(correctionShown(*drill));
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), ""); // the next problem, answered with nothing
    EXPECT_EQ(drill->Keisan2Lbl4[0]->text(), QString::number(shownAnswer()));
    EXPECT_EQ(soundsPlayed("seikai1.wav").size(), 1);
    EXPECT_EQ(soundsPlayed("batu1.wav").size(), 1);
    type("++");
    EXPECT_FALSE(correctionShown(*drill));
    answerCorrectly();
    EXPECT_EQ(drill->sLabel9->text(), "19");
}

// Every other right answer gets a double tap, and each double tap adds a wrong answer that takes
// one back, so 39 right and 19 wrong answers are needed for 20 net. The loop stops at 60 right
// answers if the run does not end.
TEST_F(DrillWithSounds, ARunWithDoubleTapsNeedsTwentyMoreRightThanWrongAnswersAndRecordsTheLastTick)
{
    start(3);
    int right = 0, wrong = 0, lastTick = -1;
    while (completionActivations == 0 && right < 60) {
        test.clock.advance(800);
        secondSpace = right % 2 == 0; // every other answer
        const int before = drill->run().status().CorrectCount;
        // The elapsed seconds just before the answer that makes 20 are the ones the record must
        // carry.
        if (before == 19)
            lastTick = drill->run().status().ElapsedSeconds;
        answerCorrectly();
        ++right;
        // A correction after an answer means the double tap was judged; the count must be
        // unchanged, and two "+" confirm the correction.
        if (completionActivations == 0 && correctionShown(*drill)) {
            ++wrong;
            EXPECT_EQ(drill->run().status().CorrectCount, before);
            type("++");
        }
    }
    EXPECT_EQ(completionActivations, 1);
    EXPECT_EQ(right, 39); // the 20th comes with a double tap, which finds the run over
    EXPECT_EQ(wrong, 19);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_GT(lastTick, 0);
    EXPECT_EQ(records()[0].Seconds, lastTick); // no tick ran during the last sound
}

TEST_F(DrillScreen, AKeyThatComesWhileTheLastAnswerIsRecordedIsIgnored)
{
    start(1);
    answerCorrectly(19);
    bool keyCame = false, stillJudging = false;
    // While the last answer is being recorded, the hook lets 10 ms of events run and sends one
    // Space as soon as the run is finished, noting whether judging is still busy at that moment.
    test.program.onProcessEvents = [&] {
        test.letEventsRun(10);
        if (drill->run().status().RunFinished && !keyCame) {
            keyCame = true;
            QTest::keyClick(drill, Qt::Key_Space);
            stillJudging = drill->run().status().JudgingBusy;
        }
    };
    answerCorrectly();
    // The Space came while the run was busy, and the run is still recorded only once.
    EXPECT_TRUE(keyCame);
    EXPECT_TRUE(stillJudging);
    EXPECT_EQ(records().size(), 1u);
}

// Counts the keys and clicks that reach a widget.
class InputCounter final : public QObject {
public:
    int count = 0;

protected:
    // Counts only; returning false lets every event go on to the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            ++count;
        return false;
    }
};

TEST_F(DrillScreen, WhileAnotherComputerHoldsTheFileTheRunWaitsAndKeysAndClicksComeAfterIt)
{
    start(1);
    answerCorrectly(19);
    test.clock.advance(2500);
    InputCounter reachedTheDrill;
    drill->installEventFilter(&reachedTheDrill);
    // The lock is held by another computer for three tries, so recording the last answer has to
    // wait.
    test.files.lockHeldByOtherTries = 3;
    int beforeTheWait = -1, atTheEndOfTheWait = -1;
    // On the first wait a key and a click are sent to the drill; the counts taken before and at
    // the end of the wait show whether either reached it during the wait.
    test.program.onWait = [&](int milliseconds) {
        if (beforeTheWait < 0) {
            beforeTheWait = reachedTheDrill.count;
            QTest::keyClick(drill, Qt::Key_5);
            QTest::mouseClick(drill, Qt::LeftButton);
        }
        test.letEventsRun(milliseconds);
        if (test.files.lockHeldByOtherTries == 0 && atTheEndOfTheWait < 0)
            atTheEndOfTheWait = reachedTheDrill.count;
    };
    const qint64 answeredAt = test.clock.elapsedMilliseconds();
    answerCorrectly();
    EXPECT_EQ(atTheEndOfTheWait, beforeTheWait);
    EXPECT_EQ(reachedTheDrill.count, beforeTheWait + 2); // after the wait
    EXPECT_GE(test.clock.elapsedMilliseconds() - answeredAt, 3000);
    // The last answer came 2500 ms after the nineteen instant ones, so it counts 2 whole seconds.
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].Seconds, 2); // the time of the last answer, not of the wait
    EXPECT_EQ(completionActivations, 1);
}

TEST_F(DrillScreen, WrongAnswerShowsTheCorrectionUntilPlusIsPressedTwiceInARow)
{
    start(1);
    for (int i = 0; i < 3; ++i) { // three wrong answers at the start: nothing to take back
        answerWrongly();
        type("++");
    }
    // With no right answers yet, the three wrong ones take nothing back and 20 remain.
    EXPECT_EQ(drill->sLabel9->text(), "20");

    // The right answer is kept to check the correction's text and to type one more than it.
    const int correct = shownAnswer();
    answer(correct + 1);
    EXPECT_TRUE(correctionShown(*drill));
    EXPECT_EQ(drill->Keisan2Lbl4[0]->text(), QString::number(correct));
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), QString::number(correct + 1)); // stays visible under the cross
    EXPECT_TRUE(drill->Keisan2Lbl5[0]->isVisibleTo(drill));

    // Nothing but "+" counts: no typing, clearing or submitting meanwhile.
    type("7");
    QTest::keyClick(drill, Qt::Key_Delete);
    QTest::keyClick(drill, Qt::Key_Up);
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), QString::number(correct + 1));
    type("+5+");
    EXPECT_TRUE(correctionShown(*drill));
    type("+ ");  // "+" then Space starts the count again
    EXPECT_TRUE(correctionShown(*drill));
    EXPECT_EQ(drill->run().status().PlusState, Confirmation::AwaitingFirstPlus);
    type("+");
    EXPECT_TRUE(correctionShown(*drill));
    type("+");
    EXPECT_FALSE(correctionShown(*drill));
    EXPECT_FALSE(drill->Keisan2Lbl5[0]->isVisibleTo(drill));
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), ""); // the next problem waits
    EXPECT_EQ(drill->run().status().PlusState, Confirmation::Idle);
    answerCorrectly();
    EXPECT_EQ(drill->sLabel9->text(), "19");
}

TEST_F(DrillScreen, EnterAndEscTypeNothingYetRestartThePlusCountAndMeetTheLimit)
{
    start(1);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> controls[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Escape, Qt::NoModifier}};
    int warnings = 0;
    // Return, keypad Enter and Escape each get the same three checks, and the warning count grows
    // by one per key.
    for (const auto& [key, modifiers] : controls) {
        type("1");
        QTest::keyClick(drill, key, modifiers);
        EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "1") << "key " << std::hex << key;
        // Down empties the box before the wrong answer is typed.
        QTest::keyClick(drill, Qt::Key_Down);

        answerWrongly();
        type("+");
        QTest::keyClick(drill, key, modifiers); // the two "+" must come in a row
        type("+");
        EXPECT_TRUE(correctionShown(*drill)) << "key " << std::hex << key;
        type("+");
        EXPECT_FALSE(correctionShown(*drill)) << "key " << std::hex << key;

        // With the box full, the key plays the warning, as any character past the limit does, and
        // the box is unchanged.
        type(QString(kInputLimit, u'0'));
        QTest::keyClick(drill, key, modifiers);
        EXPECT_EQ(soundsPlayed("警告1.wav").size(), ++warnings) << "key " << std::hex << key;
        EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), QString(kInputLimit, u'0'));
        QTest::keyClick(drill, Qt::Key_Down);
    }
}

TEST_F(DrillScreen, TypingEditsTheAnswerBoxAndRefusesATwentyFourthCharacter)
{
    start(1);
    type("12");
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "12");
    QTest::keyClick(drill, Qt::Key_Backspace);
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "1");
    QTest::keyClick(drill, Qt::Key_Right); // one box: stays, keeps its text
    type("a+=");                            // not answer characters
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "1");
    // Shift with Right empties the box, as the check after it shows.
    QTest::keyClick(drill, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "");
    // A keypad digit types like a digit on the main keyboard.
    QTest::keyClick(drill, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "4");
    // Down empties the box before the limit is tried.
    QTest::keyClick(drill, Qt::Key_Down);
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "");

    type("0000000000000000000000*"); // 23 characters
    EXPECT_TRUE(soundsPlayed("警告1.wav").isEmpty());
    // Both the 5 and the "+" past the limit play the warning, two in all, and the box stays at 23
    // characters.
    type("5+");
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text().size(), 23);
    EXPECT_EQ(soundsPlayed("警告1.wav").size(), 2);
    // Backspace frees one place, so the "1" takes the place of the "*".
    QTest::keyClick(drill, Qt::Key_Backspace);
    type("1");
    EXPECT_EQ(drill->Keisan2Lbl1[0]->text(), "0000000000000000000000" "1");
}

// The name also serves as the instance's suffix; inCorrection leaves a wrong answer unconfirmed
// before the limit.
struct TimeOutCase {
    const char* name;
    bool inCorrection;
};

class DrillTimeOut : public DrillScreen, public ::testing::WithParamInterface<TimeOutCase> {};

// Level 2 has a minimum of 60 s like the others, so the limit is 300 s: nothing is recorded at
// 299.5 s, and the tick at 300 s records a time-out with kNoTime.
TEST_P(DrillTimeOut, TheFirstTickAtFiveTimesTheMinimumTimeRecordsATimeOut)
{
    start(2);
    answerCorrectly(3);
    advanceTo(290'000);
    if (GetParam().inCorrection)
        answerWrongly();
    advanceTo(299'500);
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(drill->sPicture2->isVisibleTo(drill));

    // A QPointer becomes null if the screen is deleted, so the checks below first show that the
    // screen still exists.
    QPointer<MainFrm> screen = drill;
    advanceTo(300'000);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].Seconds, kNoTime);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->run().status().TimeOutFlag);
    EXPECT_TRUE(screen->lblsss2->isVisibleTo(screen));
    EXPECT_FALSE(screen->lblsss1->isVisibleTo(screen));
    // At the limit the elapsed bar is as wide as the whole bar.
    EXPECT_EQ(screen->sShape2->width(), screen->sShape5->width());
    EXPECT_EQ(completionActivations, 1);

    // Keys after the end change nothing.
    screen->KeyDown(SpaceKey, false);
    screen->KeyPress(u'+');
    // 5000 ms of further ticks record nothing more.
    test.clock.advance(5000);
    EXPECT_EQ(records().size(), 1u);
}

// Each instance is named by its case's name.
INSTANTIATE_TEST_SUITE_P(AnyState, DrillTimeOut,
                         ::testing::Values(TimeOutCase{"WhileAProblemWaits", false},
                                           TimeOutCase{"DuringACorrection", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillScreen, ATimeOutFallingDuringAJudgementIsTakenAtTheNextTick)
{
    start(1);
    // 299 995 ms leaves 5 ms before the 300 s tick.
    advanceTo(299'995);
    answerWrongly(); // lets events run for 10 ms while judging: the 300 s tick falls inside
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(correctionShown(*drill));
    // The first tick after the judgement records the time-out.
    advanceTo(301'000);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].Seconds, kNoTime);
    const auto blocks = answerBlocks(); // a timed-out run keeps the answers it had
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].second.size(), 1u);
    EXPECT_FALSE(blocks[0].second[0].Right);
    // The wrong answer's time runs the full 299 995 ms from the first problem.
    EXPECT_EQ(blocks[0].second[0].Milliseconds, 299'995u);
}

// The last answer and the time-out tick meet: whichever comes first ends
// the run, and it is recorded once.
TEST_F(DrillScreen, TheLastAnswerAndTheTimeOutTickMeetAndTheRunIsRecordedOnce)
{
    const std::pair<int, int> cases[] = {{1, 300}, {2, kNoTime}}; // answer in the tick's events, or in the end's
    // In round 1 the last answer comes in the first round of events after 300 s and ends the run
    // with 300 s; in round 2 the time-out has already ended the run, so kNoTime is recorded.
    for (const auto& [eventRound, recorded] : cases) {
        // Empties the results file so each case counts only its own record.
        test.files.put(kTestResultsFile, {});
        start(1);
        answerCorrectly(19);
        const QString last = QString::number(shownAnswer()) + u' ';
        int roundsAtTimeLimit = 0;
        // Each round of events moves the clock 10 ms; once past 300 s, the last answer is typed in
        // the chosen round.
        test.program.onProcessEvents = [&] {
            test.clock.advance(10);
            if (sinceStart() > 300'000 && ++roundsAtTimeLimit == eventRound)
                type(last);
        };
        advanceTo(305'000);
        // The hook is replaced because the one above refers to locals of this iteration.
        test.program.onProcessEvents = [this] { test.clock.advance(10); };
        ASSERT_EQ(records().size(), 1u) << "answer in round " << eventRound;
        EXPECT_EQ(records()[0].Seconds, recorded);
        FinishRun(test.context, *drill, {.level = 1, .seconds = 300}); // a late call of the same run records nothing more
        EXPECT_EQ(records().size(), 1u);
    }
}

TEST_F(DrillScreen, PracticeRunsGoBackToTheMenuUnrecorded)
{
    // With this level name the run is practice: the header shows dashes and nothing is written.
    test.state.LevelNames[1] = QStringLiteral("レベル１練習");
    start(1);
    EXPECT_EQ(drill->sLabel12->text(), "－");
    EXPECT_EQ(drill->sLabel11->text(), "－");
    answerCorrectly(20);
    EXPECT_TRUE(test.files.contents(kTestResultsFile).isEmpty());
    EXPECT_TRUE(answerBlocks().empty());
    EXPECT_EQ(menuActivations, 1);
    EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::seisekitime1);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::MainFrm));
    EXPECT_EQ(completionActivations, 0);
}

// Another computer made the answers file and this one may not write it:
// the child's runs are recorded and go on to the completion screen, and
// whoever is at the computer is told once, not after every run.
TEST_F(DrillScreen, AnswersThatCannotBeWrittenAreToldOfOnceAndTheRunsGoOn)
{
    const QString answersFile = kTestDataFolder + kAnswersFileName;
    // Every write to the answers file fails with this error, while the results file is still
    // written.
    test.files.failures.insert(answersFile, {FileError::Kind::Other, QStringLiteral("Permission denied"), 13});
    // Two runs are played so that the second failure can be seen to bring no second message.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start(1);
        answerCorrectly(20);
        EXPECT_EQ(records().size(), static_cast<size_t>(run));
        EXPECT_EQ(completionActivations, run);
        EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::FrmSyuuryou);
        // A minute passes between the runs.
        test.clock.advance(60'000);
    }
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_EQ(test.dialogs.messages[0].title, "ミナモドリル");
    EXPECT_EQ(test.dialogs.messages[0].text,
              "解答の記録を書けませんでした。成績は記録されています。先生に知らせてください。\n" + answersFile +
                  "\nPermission denied");
}

TEST_F(DrillScreen, TheFourthFailedAnswerSoundEndsTheProgram)
{
    start(1);
    // Every sound fails from here on; the first three failed answer sounds bring no message.
    test.sound.failAll = true;
    answerCorrectly(3);
    EXPECT_TRUE(test.dialogs.messages.isEmpty());
    // One digit of the answer is typed; right or wrong, the Space that follows is judged and plays
    // a sound, the fourth to fail.
    drill->KeyPress(static_cast<char16_t>(u'0' + shownAnswer() % 10));
    // The fourth failure shows the message and ends the program by throwing ProgramEnded out of
    // KeyDown.
    EXPECT_THROW(drill->KeyDown(SpaceKey, false), ProgramEnded);
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_EQ(test.dialogs.messages[0].title, "音声エラー");
    EXPECT_TRUE(test.dialogs.messages[0].text.startsWith("音声がでません。先生を呼びなさい。\r\n"));
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::MainFrm));
}

TEST_F(DrillScreen, HeaderShowsTheStudentTheDayAndTheTimeBar)
{
    // Today's runs on levels 1 and 4 add up to 3, which sLabel11 shows; the 5 runs on level 16 are
    // left out.
    test.state.Tallies(1, kStudent).TodayRunCount = 2;
    test.state.Tallies(4, kStudent).TodayRunCount = 1;
    test.state.Tallies(16, kStudent).TodayRunCount = 5; // above level 15: not in today's count here
    // A title of nine full-width characters gets a 16.8-point font; with a tenth added, the next
    // screen uses 14 points.
    test.state.ProgramTitle = QStringLiteral("１２３４５６７８９");
    start(1);
    EXPECT_EQ(drill->windowTitle(), "楠野塾");
    EXPECT_DOUBLE_EQ(drill->sLabel2->font().pointSizeF(), 16.8);
    EXPECT_EQ(drill->sLabel7->text(), QStringLiteral("山田　花子"));
    EXPECT_EQ(drill->sLabel8->text(), QStringLiteral("繰り上がりなし"));
    EXPECT_EQ(drill->sLabel14->text(), QStringLiteral("みなも塾"));
    EXPECT_EQ(drill->sLabel12->text(), "4");
    EXPECT_EQ(drill->sLabel11->text(), "3");
    EXPECT_EQ(drill->sLabel13->text(), "5");
    EXPECT_EQ(drill->sLabel10->text(), "0");
    EXPECT_EQ(drill->run().status().TimeLimit, 300);
    const int bar = drill->sShape5->width();
    // The target (40 s) and minimum (60 s) marks sit at their share of the 300 s bar.
    EXPECT_EQ(drill->sShape3->width(), bar * 40 / 300);
    EXPECT_EQ(drill->sShape4->width(), bar * 60 / 300);
    EXPECT_EQ(drill->sShape2->width(), 0);
    test.clock.advance(30'000);
    EXPECT_EQ(drill->sLabel13->text(), "6"); // refreshed every ten seconds
    EXPECT_EQ(drill->sLabel10->text(), "30");
    // After 30 s the elapsed bar is 30/300 of the whole.
    EXPECT_EQ(drill->sShape2->width(), bar * 30 / 300);

    // Closing the screen and starting again builds a new screen with the longer title.
    test.navigator.close(ScreenNames::MainFrm);
    test.state.ProgramTitle += u'０';
    StartRun(test.context);
    EXPECT_DOUBLE_EQ(drill->sLabel2->font().pointSizeF(), 14);
}

TEST_F(DrillScreen, RowsOfTheHeaderEmptyAsTheRunNearsItsTimes)
{
    // The level record is 35 s and the student has no best time.
    test.state.LevelRecord[1] = 35;
    test.state.BestTime(1, kStudent) = kNoTime;
    start(1);
    const auto shown = [this](int first) {
        int count = 0;
        for (int i = first; i < first + 10; ++i)
            count += drill->sPicture3[i]->isVisibleTo(drill);
        return count;
    };
    // Each row of ten empties one place a second as its time nears. At 31 s the best row shows 35
    // − 31 = 4 and the pass row 40 − 31 = 9, while the student's own row stays full, as there is
    // no best time.
    const struct {
        int second, best, yourBest, pass;
    } moments[] = {{25, 10, 10, 10}, {26, 9, 10, 10}, {31, 4, 10, 9}, {35, 0, 10, 5},
                   {40, 0, 10, 0},   {52, 0, 10, 0},  {80, 0, 10, 0}};
    for (const auto& moment : moments) {
        advanceTo(moment.second * 1000);
        EXPECT_EQ(shown(10), moment.best) << moment.second << " s";
        EXPECT_EQ(shown(20), moment.yourBest) << moment.second << " s";
        EXPECT_EQ(shown(30), moment.pass) << moment.second << " s";
    }
    EXPECT_TRUE(records().empty());
}

TEST_F(DrillScreen, WithoutAMinimumTimeTheRunHasNoLimit)
{
    // With a minimum of 0 there are no marks, and the elapsed bar stays empty; even 2000 s brings
    // no time-out, and the record carries 2000.
    test.state.Criteria.MinimumTime[1] = 0;
    start(1);
    EXPECT_EQ(drill->sShape3->width(), 0);
    EXPECT_EQ(drill->sShape4->width(), 0);
    test.clock.advance(2000 * 1000);
    EXPECT_EQ(drill->sLabel10->text(), "2000");
    EXPECT_EQ(drill->sShape2->width(), 0);
    EXPECT_TRUE(records().empty());
    answerCorrectly(20);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].Seconds, 2000);
}

TEST_F(DrillScreen, ActivatingTheScreenAgainRestartsTheClockAndKeepsTheCount)
{
    start(1);
    answerCorrectly(5);
    test.clock.advance(50'000);
    // Showing the menu and then the drill again activates the drill anew: the menu is unloaded,
    // the clock starts again at 0, and the count of 5 stays, leaving 15.
    test.navigator.show(ScreenNames::seisekitime1);
    test.navigator.show(ScreenNames::MainFrm);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::seisekitime1));
    EXPECT_EQ(drill->sLabel10->text(), "0");
    EXPECT_EQ(drill->sLabel9->text(), "15");
    test.clock.advance(3000);
    // 3000 ms after the new activation the clock reads 3 s, not 53.
    EXPECT_EQ(drill->run().status().ElapsedSeconds, 3);
}

// The drill screen holds its run: the run after one that ended starts from
// nothing on a screen of its own.
TEST_F(DrillScreen, TheRunAfterAnEndedOneStartsFromNothing)
{
    start(1);
    answerCorrectly(3);
    answerWrongly(); // waits for "+" twice
    advanceTo(300'000);
    // The first run ended by time-out with a correction still pending.
    ASSERT_TRUE(drill->run().status().RunEndedGuard && drill->run().status().TimeOutFlag);

    // The new start gives a screen whose run has none of the old flags, count, plus state or
    // answers.
    start(1);
    const DrillRunState& run = drill->run().status();
    EXPECT_FALSE(run.RunEndedGuard || run.TimeOutFlag || run.RunFinished || run.JudgingBusy);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(run.PlusState, Confirmation::Idle);
    EXPECT_TRUE(drill->run().answers().empty());
    EXPECT_EQ(drill->sLabel9->text(), "20");
}

// ---- Picture aids ----

class PictureAids : public DrillScreen {
protected:
    // Draws a + b on levels 3 and 5 (uniform in lo..hi: r × (hi − lo + 1) + lo).
    void draw(int level, int a, int b)
    {
        // Level 3 draws from 2 to 9 and level 5 from 5 to 8. A value in the middle of a number's
        // slot lands the draw on it: for a = 8 on level 3, (8 − 2 + 0.5) / 8 = 0.8125, and 0.8125
        // × 8 + 2 = 8.5, inside the slot of 8.
        const int lo = level == 3 ? 2 : 5, span = level == 3 ? 8 : 4;
        // b is pushed first and a in front of it, so a is drawn first.
        test.random.values.push_front((b - lo + 0.5) / span);
        test.random.values.push_front((a - lo + 0.5) / span);
        start(level);
        // The asserts stop the test if the draw did not give the intended problem.
        ASSERT_EQ(drill->Keisan2Lbl2[0]->text().toInt(), a);
        ASSERT_EQ(drill->Keisan2Lbl2[1]->text().toInt(), b);
    }
    bool visible(QWidget* widget) const { return widget->isVisibleTo(drill); }
};

TEST_F(PictureAids, TenFramesAppearAtThreeAndSixSeconds)
{
    // With 8 + 5, no part of the aid shows before 3 s.
    draw(3, 8, 5);
    test.clock.advance(2990);
    EXPECT_FALSE(visible(drill->Picture1[0]) || visible(drill->Picture1[1]) || visible(drill->Label5[0]));

    test.clock.advance(10);
    EXPECT_TRUE(visible(drill->Picture1[0]));
    EXPECT_TRUE(visible(drill->Label5[0]));
    EXPECT_EQ(drill->Label5[0]->text(), QStringLiteral("あと 2 で　１０"));
    EXPECT_FALSE(visible(drill->Picture1[1]) || visible(drill->Label6) || visible(drill->Label7));
    // Eight blue counters for the 8, and two red places left to make ten.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(drill->Shape1[i]->fillColour(), i <= 8 ? QColor(Qt::blue) : QColor(Qt::red)) << i;

    test.clock.advance(3000);
    EXPECT_TRUE(visible(drill->Picture1[1]));
    EXPECT_TRUE(visible(drill->Label8[0]));
    EXPECT_FALSE(visible(drill->Label8[1]));
    EXPECT_EQ(drill->Label6->text(), QStringLiteral("←"));
    EXPECT_EQ(drill->Label7->text(), QStringLiteral(" 2 いどう"));
    EXPECT_TRUE(visible(drill->Label6) && visible(drill->Label7));
    // At 6 s the two places are filled green, the 5 shows its five counters from 11 to 15, and
    // lines mark 14 and 15, the two that moved.
    for (int i = 9; i <= 10; ++i)
        EXPECT_EQ(drill->Shape1[i]->fillColour(), QColor(Qt::green)) << i;
    for (int i = 11; i <= 20; ++i) {
        EXPECT_EQ(visible(drill->Shape1[i]), i <= 15) << i;
        EXPECT_EQ(visible(drill->Line3[i]), i == 14 || i == 15) << i;
    }
}

TEST_F(PictureAids, TheSecondNumberIsCompletedWhenItIsNearerToTen)
{
    // 9 needs only 1 to make ten, so its frame comes first, and the first frame follows at 6 s.
    draw(3, 3, 9);
    test.clock.advance(3000);
    EXPECT_TRUE(visible(drill->Picture1[1]));
    EXPECT_FALSE(visible(drill->Picture1[0]));
    EXPECT_EQ(drill->Label5[1]->text(), QStringLiteral("あと 1 で　１０"));
    test.clock.advance(3000);
    EXPECT_TRUE(visible(drill->Picture1[0]));
    EXPECT_TRUE(visible(drill->Line3[3]));
    EXPECT_EQ(drill->Shape1[20]->fillColour(), QColor(Qt::green));
    EXPECT_EQ(drill->Label6->text(), QStringLiteral("→"));
}

TEST_F(PictureAids, AnAnswerStopsTheAidWhereItStands)
{
    const std::pair<int, bool> answeredAt[] = {{2000, false}, {4000, true}}; // ms, first stage shown
    for (const auto& [milliseconds, firstStage] : answeredAt) {
        draw(3, 7, 7);
        test.clock.advance(milliseconds);
        answerWrongly(); // the correction keeps the problem, and its aid, on the screen
        // The answer's record notes whether the first stage had appeared before the Space.
        EXPECT_EQ(drill->run().answers().back().AidShown, firstStage) << milliseconds;
        test.clock.advance(10'000);
        // Ten seconds later the aid has not moved on: only the stage reached before the answer is
        // shown.
        EXPECT_EQ(visible(drill->Picture1[0]), firstStage) << milliseconds;
        EXPECT_FALSE(visible(drill->Picture1[1])) << milliseconds;
        EXPECT_FALSE(visible(drill->Label6)) << milliseconds;
        type("++");
        EXPECT_FALSE(visible(drill->Picture1[0])); // the next problem starts without it
        // Closing the screen lets the next case's draw start a fresh one.
        test.navigator.close(ScreenNames::MainFrm);
    }
}

TEST_F(PictureAids, FiveAndFiveRowsAppearAtThreeSecondsAndTheirFrameAtSix)
{
    // With 7 + 6, shapes 1 to 7 and 11 to 16 show the two numbers in rows of ten.
    draw(5, 7, 6);
    EXPECT_FALSE(visible(drill->Picture2));
    test.clock.advance(3000);
    EXPECT_TRUE(visible(drill->Picture2));
    EXPECT_EQ(drill->Label9[0]->text(), "7=");
    EXPECT_EQ(drill->Label9[1]->text(), "6=");
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(visible(drill->Shape2[i]), i <= 7 || (i >= 11 && i <= 16)) << i;
    EXPECT_FALSE(visible(drill->Shape3) || visible(drill->Label9[2]));
    test.clock.advance(3000);
    // Only at 6 s do Shape3 and the third label appear.
    EXPECT_TRUE(visible(drill->Shape3) && visible(drill->Label9[2]));
}

// What the child sees: the aids drawn on the screen image at 0, 3 and 6 s.
// Set DRILL_SCREENSHOT_DIR to keep the images.
class DrawnAids : public PictureAids {
protected:
    // Moves the clock to the given time since the start and grabs the drill as an image, which is
    // saved only when the variable names a folder.
    QImage grabAt(qint64 milliseconds, const QString& name)
    {
        advanceTo(milliseconds);
        const QImage image = drill->grab().toImage();
        if (const QString folder = qEnvironmentVariable("DRILL_SCREENSHOT_DIR"); !folder.isEmpty())
            image.save(folder + u'/' + name + QStringLiteral(".png"));
        return image;
    }
    // How many pixels of the widget's area in the screen image have the colour.
    int pixelsOf(const QImage& image, QWidget* widget, const QColor& colour) const
    {
        // The widget's rectangle in the drill's coordinates; only exact colour matches are
        // counted.
        const QRect area(widget->mapTo(drill, QPoint(0, 0)), widget->size());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == colour;
        return count;
    }
};

TEST_F(DrawnAids, TenFramesAreDrawnInTwoStages)
{
    draw(3, 8, 5);
    const QImage atStart = grabAt(0, "level3-0s");
    const QImage atThree = grabAt(3000, "level3-3s");
    const QImage atSix = grabAt(6000, "level3-6s");
    // The drill is grabbed as a 1024 × 768 image.
    EXPECT_EQ(atStart.size(), QSize(1024, 768));
    QWidget* first = drill->Picture1[0];
    QWidget* second = drill->Picture1[1];
    EXPECT_EQ(pixelsOf(atStart, first, Qt::blue), 0);
    EXPECT_GT(pixelsOf(atThree, first, Qt::blue), 8 * 500); // eight blue counters
    EXPECT_GT(pixelsOf(atThree, first, Qt::red), 2 * 500);  // two empty places
    EXPECT_EQ(pixelsOf(atThree, second, Qt::green), 0);
    EXPECT_EQ(pixelsOf(atSix, first, Qt::red), 0);          // the ten is filled
    EXPECT_GT(pixelsOf(atSix, second, Qt::green), 3 * 500);
    EXPECT_GT(pixelsOf(atSix, second, Qt::red), 2 * 40);    // two strokes
}

TEST_F(DrawnAids, FiveAndFiveRowsAreDrawnInTwoStages)
{
    draw(5, 7, 6);
    const QImage atStart = grabAt(0, "level5-0s");
    const QImage atThree = grabAt(3000, "level5-3s");
    const QImage atSix = grabAt(6000, "level5-6s");
    QWidget* rows = drill->Picture2;
    EXPECT_EQ(pixelsOf(atStart, rows, Qt::red), 0);
    EXPECT_GT(pixelsOf(atThree, rows, Qt::red), 13 * 500);
    EXPECT_EQ(pixelsOf(atThree, rows, Qt::blue), 0);
    EXPECT_GT(pixelsOf(atSix, rows, Qt::blue), 4 * 150); // the frame around the first fives
}

TEST_F(DrawnAids, TheCorrectionIsDrawnUnderARedCross)
{
    // The correction is grabbed 1000 ms after the start, and the time-out image at 300 s.
    start(1);
    answerWrongly();
    const QImage correction = grabAt(1000, "correction");
    EXPECT_GT(pixelsOf(correction, drill->Line1, Qt::red), 2 * 200);
    EXPECT_GT(pixelsOf(correction, drill->Keisan2Lbl4[0], QColor(255, 128, 128)), 100 * 50); // the pink box
    const QImage timedOut = grabAt(300'000, "time-out");
    EXPECT_GT(pixelsOf(timedOut, drill->lblsss2, Qt::red), 500); // "時間切れ"
}
} // namespace
