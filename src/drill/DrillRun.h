#pragma once
// One run of the drill as plain data and rules: the keys, the judging of
// each answer, the count, the correction and its "+" twice, the clock's
// time-out. The drill screen forwards the run's events and shows what each
// reaction tells it; it plays the cues and lets window events run, and
// reports back when a cue has ended.
//
// Events can arrive inside another event's flow, where the screen lets
// window events run (before the wrong-answer sound, in a clock tick, at
// the end of the run). The guard flags keep such an event from acting
// twice: JudgingBusy while an answer is judged and followed up,
// RunFinished once the last problem is done, TimeOutFlag once the time is
// up, RunEndedGuard once the run's end has begun.

#include "drill/ProblemGeneration.h"
#include "results/RunAnswers.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kProblemsPerRun = 20;

enum class Judgement { None, Correct, Wrong };

// The confirmation of a correction: "+" twice in a row.
enum class Confirmation { Idle, AwaitingFirstPlus, AwaitingSecondPlus, Confirmed };

enum class Cue { Correct, Wrong, Warning };

// The run state that outlives the drill screen's activations.
struct DrillRunState {
    int ProblemsPerRun = 0;
    int CorrectCount = 0; // +1 for a right answer, -1 for a wrong one, never below 0
    Judgement JudgeResult = Judgement::None;
    Confirmation PlusState = Confirmation::Idle;
    bool JudgingBusy = false;
    bool RunFinished = false;
    bool TimeOutFlag = false;
    bool RunEndedGuard = false;
    int TimeLimit = 0;      // seconds; 0 or less: no limit
    int ElapsedSeconds = 0; // as the last clock tick counted them
};

// The problem on the screen and what has been typed for it; empty each
// time the drill screen is loaded.
struct DrillProblem {
    int Level = 0;
    bool Practice = false; // a practice level: its runs are not recorded
    int DrawA = 0;
    int DrawB = 0;
    char Sign = '+'; // the sign shown, in ASCII
    int LastOperandA = 0;
    int LastOperandB = 0;
    std::array<int, 3> CorrectAnswers{}; // [1..2]
    std::array<QString, 3> TypedAnswers; // [1..2], as submitted
    int AnswerBoxCount = 0;
    int ActiveBox = 0;
    QString InputText;                   // typed into the active box so far
    std::array<QString, 2> BoxTexts;     // what the answer boxes show
};

// How a run ended, for the end of the run.
struct FinishedRun {
    int level = 0;
    bool practice = false; // not recorded
    bool timedOut = false;
    int seconds = 0; // as the last clock tick counted them

    bool operator==(const FinishedRun&) const = default;
};

// What the drill screen must do after an event, in the order of the fields.
// A reaction that plays a cue holds nothing after it: the screen plays the
// cue to its end and performs cueEnded(cue)'s reaction.
struct DrillReaction {
    bool boxesChanged = false;        // show the answer boxes' texts and the box that takes typing
    bool aidsStopped = false;         // the picture aids stop where they stand
    std::optional<int> correction{};  // show this correct answer under a red cross, then let events run
    std::optional<Cue> cue{};         // play this cue to its end
    bool problemsToGo = false;        // show ProblemsPerRun − CorrectCount
    bool plusPrompt = false;          // ask for "+" twice
    bool correctionConfirmed = false; // run the correction-end action
    bool nextProblem = false;         // show the next problem
    std::optional<FinishedRun> finished{}; // stop the clock and end the run
    bool submitted = false;           // an answer was submitted: once all of this is done, submissionEnded()
};

// A problem to show, or why none: refused while the run is over or an
// answer is judged; none for a level without problems.
struct NextProblem {
    bool refused = false;
    std::optional<Problem> problem;
};

class DrillRun {
public:
    // A new run: nothing counted, no problem yet, no guard set.
    DrillRun() = default;
    // A run that stands where `status` says.
    explicit DrillRun(const DrillRunState& status) : status_(status) {}

    const DrillRunState& status() const { return status_; }
    const DrillProblem& problem() const { return problem_; }
    // The answers judged since the run started, in order.
    const std::vector<JudgedAnswer>& answers() const { return answers_; }

    // An activation sets the run up for `level`: the time limit is five
    // times the minimum time on a timed level, and a run has 20 problems.
    void setUp(int level, int minimumTime, bool timed, bool practice);

    // `tick` (Clock::tickCount) is when the problem appears: its answer's
    // time counts from there.
    NextProblem nextProblem(RandomSource& random, std::uint32_t tick);
    // The problem's picture aid has begun to show.
    void aidShown() { aidShown_ = true; }

    // The keyboard: a key with its key code (DrillKey) at `tick`, and a
    // typed character.
    DrillReaction keyDown(int keyCode, bool shift, std::uint32_t tick);
    DrillReaction keyPress(char16_t character);
    DrillReaction cueEnded(Cue cue);
    // The submitted answer's flow is over, the run's end included.
    void submissionEnded();
    // The correction-end action: the count of "+" starts again and the typing is empty.
    void endCorrection();

    // A tick of the run clock with the whole seconds elapsed; true while
    // the run has time left.
    bool clockTicked(int elapsedSeconds);
    // After a tick without time left has let events run: the run times out
    // unless it has ended meanwhile or an answer is being judged (the next
    // tick then tries again).
    std::optional<FinishedRun> timeOut();

    // The run's end begins once: false when it has begun already.
    bool claimRunEnd();

private:
    DrillReaction submit(std::uint32_t tick);
    DrillReaction countPlus(char16_t character);
    DrillReaction type(char16_t character);
    void moveToBox(int box, bool clear);
    void emptyBoxes(bool allBoxes);
    FinishedRun finishedRun() const;
    bool over() const { return status_.TimeOutFlag || status_.RunFinished; }

    DrillRunState status_;
    DrillProblem problem_;
    std::uint32_t shownAt_ = 0;
    bool aidShown_ = false;
    std::vector<JudgedAnswer> answers_;
};
