/*
 * Runs the drill screen around a DrillRun. Construction builds the controls and timers. Each
 * activation sets up the run, shows the header and time bar, starts the run clock and shows a
 * problem. Keys go to the run, and perform carries out the DrillReaction it returns, field by
 * field; a cue is played and cueEnded's reaction is fed back through perform before the remaining
 * fields. The one-second run clock redraws the time bar and the record rows, lets pending events
 * run and, once no time is left, asks the run to time out. On levels 3 and 5 each problem also
 * starts a timed picture aid, which the run's reactions can stop.
 */
#include "drill/MainFrm.h"

#include "drill/AnswerInput.h"
#include "drill/RunClock.h"
#include "drill/RunEnd.h"
#include "drill/Shapes.h"
#include "foundation/FailurePolicy.h"
#include "foundation/LevelCatalogue.h"
#include "foundation/ScreenLayout.h"
#include "foundation/ScreenNames.h"
#include "results/Evaluation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {
// The aid stages are chained: each stage's timer is enabled only when the previous stage fires, so
// the stages are this interval apart.
constexpr int kHintStageMs = 3000;
constexpr int kLevelsInTodaysCount = 15;
const QColor kIdleBox = colourFromBgr(0xFFFF80);
const QColor kTypingBox = colourFromBgr(0x00C000);
const QColor kCounterRed = colourFromBgr(0x0000FF);
const QColor kCounterBlue = colourFromBgr(0xFF0000);
const QColor kCounterGreen = colourFromBgr(0x00FF00);

void setBoxColour(QLabel* box, const QColor& colour)
{
    // Works on a copy of the label's palette and changes only the Window role, so the label's
    // other colours stay as they were.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, colour);
    box->setPalette(colours);
}

QColor counterColour(Counter counter)
{
    switch (counter) {
    case Counter::Blue: return kCounterBlue;
    case Counter::Green: return kCounterGreen;
    // Counter::Red and any other value, Hidden included, give red; callers pass only counters that
    // are shown.
    default: return kCounterRed;
    }
}

// The width is truncated to whole pixels, and the height stays unchanged.
void setWidth(QWidget* bar, double width) { bar->resize(static_cast<int>(width), bar->height()); }
} // namespace

MainFrm::MainFrm(AppContext& context)
    : context_(context), state_(context.state)
{
    setWindowTitle(QStringLiteral("楠野塾"));
    setFixedSize(kScreenWidth, kScreenHeight);
    setFocusPolicy(Qt::StrongFocus);

    buildHeader();
    buildDrillArea();
    buildMakeTenHint();
    buildFiveFiveHint();
    buildOverlay();
    makeTimers();

    // Load.
    context_.random.seed(context_.clock.secondsSinceMidnight());
    sPicture1->move(0, sPicture1->y());
    sPicture2->move(0, 0);
    // The drill area fills the window below the header strip.
    Keisan2BasePic->setGeometry(0, sPicture1->y() + sPicture1->height(), kScreenWidth,
                                kScreenHeight - sPicture1->height());
    // Raised above the other controls so that, once it is shown, the end-of-run overlay covers
    // them.
    sPicture2->raise();
    resetHints();
}

MainFrm::~MainFrm() = default;

void MainFrm::makeTimers()
{
    // Only sTimer2 is enabled here. The run clock is started by スタート, and each aid timer when a
    // problem prepares its aid or an earlier stage fires.
    const auto make = [this](int interval, std::function<void()> handler) {
        std::unique_ptr<Timer> timer = context_.timers.createTimer();
        timer->setInterval(interval);
        timer->setHandler(std::move(handler));
        return timer;
    };
    sTimer1 = make(1000, [this] { sTimer1_Timer(); });
    sTimer2 = make(10000, [this] { sTimer2_Timer(); });
    sTimer2->setEnabled(true);
    for (int frame = 0; frame < 2; ++frame) {
        // frame is captured by value, so each of the two timers in a pair knows which frame it
        // belongs to.
        Timer2[frame] = make(kHintStageMs, [this, frame] { makeTenFirstStage(frame); });
        Timer3[frame] = make(kHintStageMs, [this, frame] { makeTenSecondStage(frame); });
    }
    Timer4 = make(kHintStageMs, [this] { fiveFiveFirstStage(); });
    Timer5 = make(kHintStageMs, [this] { fiveFiveSecondStage(); });
}

// ---- Run start ----

void MainFrm::activate()
{
    // The keys must reach keyPressEvent on the screen itself.
    setFocus(); // the keys come to the screen itself
    // The order matters. 初期設定 sets up the run before レベル別設定 shows the count of problems left, and
    // スタート records the start before the first problem takes its tick.
    初期設定();
    レベル別設定();
    スタート();
    問題作成表示();
}

void MainFrm::初期設定()
{
    context_.navigator.close(ScreenNames::seisekitime1);
    context_.navigator.close(ScreenNames::BASEFRM);
    const int level = state_.CurrentLevel;
    // The time bar reads the time limit that setUp has just set, so setUp must come first.
    run_.setUp(level, state_.Criteria.MinimumTime[level], state_.LevelTimed[level], isPracticeLevel(state_, level));
    if (state_.LevelTimed[level])
        setUpTimeBar();

    QFont title = sLabel2->font();
    // A title longer than 9 characters is set at 14 pt; a shorter one at 16.8 pt.
    title.setPointSizeF(state_.ProgramTitle.size() > 9 ? 14 : 16.8);
    sLabel2->setFont(title);
    sLabel2->setText(state_.ProgramTitle);
    sLabel7->setText(state_.CurrentStudentName.trimmed());
    sLabel8->setText(state_.LevelNames[state_.CurrentLevel]);
    sLabel14->setText(state_.SchoolName);
    showMinutesSinceSignIn();
    showHeaderCounts();
}

void MainFrm::setUpTimeBar()
{
    const CriteriaTable& criteria = state_.Criteria;
    const int level = state_.CurrentLevel;
    const int timeLimit = run_.status().TimeLimit;
    sLabel10->setText(QStringLiteral("0"));
    // Without a minimum time the run has no limit and the bar stays empty.
    timeBarScale_ = timeLimit > 0 ? static_cast<double>(sShape5->width()) / timeLimit : 0.0;
    const double barLength = sShape5->width();
    // Clamping keeps every mark between zero and the bar's length, including a target time beyond
    // the limit.
    const auto markLength = [&](int seconds) { return std::clamp(seconds * timeBarScale_, 0.0, barLength); };
    // All three marks start at the bar's left edge, so their widths read as times.
    for (ShapeWidget* mark : {sShape2, sShape3, sShape4})
        mark->move(sShape5->x(), mark->y());
    setWidth(sShape2, 0);
    setWidth(sShape3, markLength(criteria.TargetTime[level]));
    setWidth(sShape4, markLength(criteria.MinimumTime[level]));
}

void MainFrm::showHeaderCounts()
{
    const int student = state_.CurrentStudentNo;
    const int todayTotal = TodayRunsUpTo(state_, student, kLevelsInTodaysCount);
    // Stored before the practice check, so the shared state is updated on practice levels as well.
    state_.TodayTotalRuns = todayTotal;
    if (isPracticeLevel(state_, state_.CurrentLevel)) {
        sLabel12->setText(QStringLiteral("－"));
        sLabel11->setText(QStringLiteral("－"));
        return;
    }
    // Shows one more than the runs already counted, which is the number this run will have.
    sLabel12->setText(QString::number(todayTotal + 1));
    // std::as_const sends the call to the const overload of Tallies.
    sLabel11->setText(QString::number(std::as_const(state_).Tallies(state_.CurrentLevel, student).TodayRunCount + 1));
}

void MainFrm::showMinutesSinceSignIn()
{
    sLabel13->setText(QString::number(wholeMinutesSince(state_.LoginTime, context_.clock.secondsSinceMidnight())));
}

// The run's set-up gave it its 20 problems; a run activated again goes on
// with its count: show what is still to do.
void MainFrm::レベル別設定() { showProblemsToGo(); }

void MainFrm::スタート()
{
    // runStartTick_ is the base from which every run-clock tick measures the elapsed seconds.
    state_.RunStartTime = static_cast<float>(context_.clock.secondsSinceMidnight());
    runStartTick_ = context_.clock.tickCount();
    sTimer1->setEnabled(true);
}

// ---- Problems and picture aids ----

void MainFrm::問題作成表示()
{
    // The tick marks when the problem appears, so the answer's time counts from here.
    const NextProblem next = run_.nextProblem(context_.random, context_.clock.tickCount());
    // A refused draw leaves the whole screen, aids included, as it was. A level without problems
    // still gets its aids cleared, but its labels keep the previous problem.
    if (next.refused)
        return;
    resetHints();
    if (!next.problem)
        return;
    const Problem& problem = *next.problem;
    if (state_.CurrentLevel == 3)
        prepareMakeTenHint();
    else if (state_.CurrentLevel == 5)
        prepareFiveFiveHint();

    Keisan2Lbl2[0]->setText(QString::number(problem.DrawA));
    Keisan2Lbl2[1]->setText(QString::number(problem.DrawB));
    Keisan2Lbl3[0]->setText(problem.sign);
    Keisan2Lbl3[1]->setText(QStringLiteral("＝"));
    Keisan2Lbl3[2]->clear();
    // The second answer box is hidden. showBoxes only sets texts and colours, so it does not show
    // this box again.
    Keisan2Lbl1[1]->hide();
    showBoxes();
}

void MainFrm::stopHintTimers()
{
    for (int frame = 0; frame < 2; ++frame) {
        Timer2[frame]->setEnabled(false);
        Timer3[frame]->setEnabled(false);
    }
    Timer4->setEnabled(false);
    Timer5->setEnabled(false);
}

void MainFrm::resetHints()
{
    stopHintTimers();
    // Starts at 1 because element 0 of these control arrays is null.
    for (int i = 1; i <= 20; ++i) {
        Shape1[i]->hide();
        // The colours go back to red, so the green fill from an earlier aid does not carry over.
        Shape1[i]->setFillColour(kCounterRed);
        Line3[i]->hide();
        Line3[i]->setColour(kCounterRed);
        Shape2[i]->hide();
    }
    for (QLabel* label : {Label6, Label7, Label8[0], Label8[1], Label5[0], Label5[1], Label5[2], Label5[3]})
        label->hide();
    Picture1[0]->hide();
    Picture1[1]->hide();
    Picture2->hide();
    Shape3->hide();
    Label9[2]->hide();
}

void MainFrm::prepareMakeTenHint()
{
    // Kept in a member because the second stage reads filledFrom and filledTo from it later.
    makeTenPlan_ = makeTenHintPlan(run_.problem().DrawA, run_.problem().DrawB);
    const int frame = makeTenPlan_.completedFrame;
    Label5[frame]->setText(makeTenPlan_.caption);
    // Only the timer for the frame being completed is started, so the other frame's first stage
    // never runs.
    Timer2[frame]->setEnabled(true);
    for (int i = 1; i <= 20; ++i) {
        if (makeTenPlan_.counters[i] != Counter::Hidden) {
            Shape1[i]->setFillColour(counterColour(makeTenPlan_.counters[i]));
            Shape1[i]->show();
        }
        Line3[i]->setVisible(makeTenPlan_.struck[i]);
    }
    Label7->setText(makeTenPlan_.moveText);
    Label6->setText(makeTenPlan_.arrow);
}

// 3 s: the frame of the number being completed, with its caption.
void MainFrm::makeTenFirstStage(int frame)
{
    // Both first-stage timers are stopped, so this stage runs once per problem.
    Timer2[0]->setEnabled(false);
    Timer2[1]->setEnabled(false);
    Label5[frame]->show();
    Picture1[frame]->show();
    run_.aidShown();
    // The second stage gets the other frame as its frame argument. Its Label8[1 - frame] therefore
    // belongs to the completed frame.
    Timer3[1 - frame]->setEnabled(true);
}

// 6 s: the other frame with its struck counters, the move, the filled ten.
void MainFrm::makeTenSecondStage(int frame)
{
    Timer3[0]->setEnabled(false);
    Timer3[1]->setEnabled(false);
    Picture1[frame]->show();
    // For 8 + 5 this turns slots 9 and 10 green, the empty part of the completed frame.
    for (int i = makeTenPlan_.filledFrom; i <= makeTenPlan_.filledTo; ++i)
        Shape1[i]->setFillColour(kCounterGreen);
    Label8[1 - frame]->show();
    Label6->show();
    Label7->show();
}

void MainFrm::prepareFiveFiveHint()
{
    const FiveFiveHintPlan plan = fiveFiveHintPlan(run_.problem().DrawA, run_.problem().DrawB);
    for (int i = 1; i <= 20; ++i)
        Shape2[i]->setVisible(plan.shown[i]);
    Label9[0]->setText(plan.firstLabel);
    Label9[1]->setText(plan.secondLabel);
    Timer4->setEnabled(true);
}

void MainFrm::fiveFiveFirstStage()
{
    // Each stage stops its own timer and starts the next one, so every stage runs once per
    // problem.
    Timer4->setEnabled(false);
    Picture2->show();
    run_.aidShown();
    Timer5->setEnabled(true);
}

void MainFrm::fiveFiveSecondStage()
{
    Timer5->setEnabled(false);
    Shape3->show();
    Label9[2]->show();
}

// ---- Keys ----

void MainFrm::keyPressEvent(QKeyEvent* event)
{
    // A key is a key-down and, when it types something, a character, as
    // the children's keyboards have always delivered them.
    if (const DrillKey key = drillKeyOf(event->key()))
        KeyDown(key, event->modifiers() & Qt::ShiftModifier);
    // A key that has a DrillKey and also types a character is handled twice: the key-down first,
    // then the character.
    if (const std::optional<char16_t> character = typedCharacter(event->key(), event->text()))
        KeyPress(*character);
}

void MainFrm::KeyDown(int keyCode, bool shift) { perform(run_.keyDown(keyCode, shift, context_.clock.tickCount())); }

void MainFrm::KeyPress(char16_t character) { perform(run_.keyPress(character)); }

// Does what the run tells, in its order; a cue plays to its end before
// the run is told that it has.
void MainFrm::perform(const DrillReaction& reaction)
{
    if (reaction.boxesChanged)
        showBoxes();
    if (reaction.aidsStopped)
        stopHintTimers(); // whatever stage of the aid shows stays until the next problem
    if (reaction.correction)
        showCorrection(*reaction.correction);
    if (reaction.cue) {
        play(*reaction.cue);
        // The cue's follow-up is carried out in full here. Since a reaction that plays a cue holds
        // nothing after it, the fields below are false for this reaction.
        perform(run_.cueEnded(*reaction.cue));
    }
    if (reaction.problemsToGo)
        showProblemsToGo();
    if (reaction.plusPrompt)
        Keisan2Lbl5[0]->show();
    // Commandkakunin_Click shows the next problem itself after ending the correction.
    if (reaction.correctionConfirmed) {
        Keisan2Lbl5[0]->hide();
        Commandkakunin_Click();
    }
    if (reaction.nextProblem)
        問題作成表示();
    if (reaction.finished) {
        // The clock is stopped first, so no tick arrives while FinishRun ends the run.
        stopRunClock();
        FinishRun(context_, *this, *reaction.finished);
    }
    // This comes last, so the run learns that the submission is over only after every other step,
    // the run's end included, has been done.
    if (reaction.submitted)
        run_.submissionEnded();
}

void MainFrm::showBoxes()
{
    const DrillProblem& problem = run_.problem();
    // Only the problem's AnswerBoxCount boxes are updated; the active box gets the typing colour
    // and the rest the idle colour.
    for (int box = 0; box < problem.AnswerBoxCount; ++box) {
        Keisan2Lbl1[box]->setText(problem.BoxTexts[box]);
        setBoxColour(Keisan2Lbl1[box], box == problem.ActiveBox ? kTypingBox : kIdleBox);
    }
}

// The student's wrong answer stays visible under the cross; the correction
// is on the screen before the sound.
void MainFrm::showCorrection(int correctAnswer)
{
    Keisan2Lbl4[0]->setText(QString::number(correctAnswer));
    Keisan2Lbl4[1]->clear();
    setShown({Keisan2Lbl4[0], Keisan2Lbl3[4], Label1, Line1, Line2}, true);
    // Lets the correction be painted before the wrong-answer sound. Window events, keys and clock
    // ticks included, can run here, which is what the run's guard flags are for.
    context_.program.processPendingEvents();
}

void MainFrm::play(Cue cue)
{
    SoundCues cues = context_.soundCues();
    switch (cue) {
    // A failure to play the correct or wrong sound is handed to EndOnFailure; the warning sound's
    // result is not checked.
    case Cue::Correct: EndOnFailure(context_, cues.PlayCorrectSound()); break;
    case Cue::Wrong: EndOnFailure(context_, cues.PlayWrongSound()); break;
    case Cue::Warning: cues.PlayWarningSound(); break;
    }
}

void MainFrm::Commandkakunin_Click()
{
    // The run is reset first, so the next problem starts with the "+" count and the typing
    // cleared.
    run_.endCorrection();
    setShown({Keisan2Lbl4[0], Keisan2Lbl4[1], Keisan2Lbl3[3], Keisan2Lbl3[4], Label1, Line1, Line2, Keisan2Lbl5[0]},
             false);
    問題作成表示();
}

void MainFrm::showProblemsToGo()
{
    // For example, with 20 problems per run and 7 counted correct, this shows 13.
    sLabel9->setText(QString::number(run_.status().ProblemsPerRun - run_.status().CorrectCount));
}

void MainFrm::setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

void MainFrm::showRunEnd(bool timedOut)
{
    sPicture2->show();
    sPicture2->raise();
    // Exactly one of the two end messages is visible: the time-out one or the recording one.
    lblsss2->setVisible(timedOut);
    lblsss1->setVisible(!timedOut);
}

void MainFrm::stopRunClock() { sTimer1->setEnabled(false); }

// ---- Clocks ----

void MainFrm::hideRowSegments(int firstSegment, int count)
{
    // Hides count segments starting at firstSegment. The caller keeps firstSegment + count within
    // the 40 entries.
    for (int i = 0; i < count; ++i)
        sPicture3[firstSegment + i]->hide();
}

void MainFrm::sTimer1_Timer()
{
    const int level = state_.CurrentLevel;
    const CriteriaTable& criteria = state_.Criteria;
    // Measured from the run's start tick, not from the problem on the screen.
    const int elapsed = elapsedRunSeconds(runStartTick_, context_.clock.tickCount());
    const bool timeLeft = run_.clockTicked(elapsed);

    // The rows at 10, 20 and 30 are the level record, the student's best time and the target time.
    // Each is cut according to how far elapsed has gone past its time.
    hideRowSegments(10, segmentsHiddenBefore(elapsed, state_.LevelRecord[level]));
    hideRowSegments(20, segmentsHiddenBefore(elapsed, std::as_const(state_).BestTime(level, state_.CurrentStudentNo)));
    hideRowSegments(30, segmentsHiddenBefore(elapsed, criteria.TargetTime[level]));
    // A negative segment means none is to be hidden yet.
    if (const int segment = segmentHiddenBeforeMinimum(elapsed, criteria.MinimumTime[level]); segment >= 0)
        sPicture3[30 + segment]->hide();

    if (state_.LevelTimed[level])
        sLabel10->setText(QString::number(elapsed));
    // The bar grows only while time is left; after that it is drawn at full width.
    if (timeLeft)
        setWidth(sShape2, elapsed * timeBarScale_);
    // Events can run here. A key that finishes the run or starts a judgement during this call
    // makes timeOut below return nothing.
    context_.program.processPendingEvents();
    if (timeLeft)
        return;
    setWidth(sShape2, sShape5->width());
    // If nothing is returned, the next tick tries again. timeLeft stays false on that tick, so the
    // bar stays full.
    if (const std::optional<FinishedRun> finished = run_.timeOut()) {
        stopRunClock();
        FinishRun(context_, *this, *finished);
    }
}

// Runs every 10 s, so the minutes shown can lag by up to that long.
void MainFrm::sTimer2_Timer() { showMinutesSinceSignIn(); }
