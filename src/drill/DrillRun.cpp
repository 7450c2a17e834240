/*
 * Holds the state of one drill run and turns each input event into a DrillReaction. That reaction
 * tells the caller what to redraw, which cue to play and when to go on. The order is setUp, then
 * nextProblem, then keyDown and keyPress. submit sets JudgingBusy, and cueEnded either clears it
 * or finishes the run. After a wrong answer, keyPress waits for "+" twice before the correction is
 * confirmed, and endCorrection returns to normal typing. clockTicked and timeOut end a run by
 * time, and claimRunEnd lets only the first end path act.
 */
#include "drill/DrillRun.h"

#include "drill/AnswerInput.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 kTimeLimitFactor = 5; // a run times out at five times the minimum time
} // namespace

void DrillRun::setUp(int level, int minimumTime, bool timed, bool practice)
{
    status_.RunFinished = false;
    status_.RunEndedGuard = false;
    status_.JudgeResult = Judgement::None;
    problem_.InputText.clear();
    problem_.Level = level;
    problem_.Practice = practice;
    // The limit is five times the minimum time; for example, 40 gives 200. It is computed in 64
    // bits and capped at the int maximum.
    if (timed)
        status_.TimeLimit = static_cast<int>(
            std::min<qint64>(minimumTime * kTimeLimitFactor, std::numeric_limits<int>::max()));
    status_.ProblemsPerRun = kProblemsPerRun;
}

NextProblem DrillRun::nextProblem(RandomSource& random, std::uint32_t tick)
{
    // While the run is over or an answer is being judged, no problem is drawn. The reply then
    // differs in its first field from a failed draw.
    if (over() || status_.JudgingBusy)
        return {true, std::nullopt};
    // The previous first operand is passed in, so the draw can take it into account.
    const std::optional<Problem> drawn = drawProblem(problem_.Level, problem_.LastOperandA, random);
    if (!drawn)
        return {};
    problem_.DrawA = problem_.LastOperandA = drawn->DrawA;
    problem_.DrawB = problem_.LastOperandB = drawn->DrawB;
    // Only the full-width minus sign counts as subtraction; any other sign is stored as '+'.
    problem_.Sign = drawn->sign == QStringLiteral("－") ? '-' : '+';
    shownAt_ = tick;
    aidShown_ = false;
    problem_.CorrectAnswers[1] = drawn->answer;
    // With a single box, Right and Left wrap back to box 0, and Space submits at once.
    problem_.AnswerBoxCount = 1;
    problem_.ActiveBox = 0;
    for (int box = 0; box < problem_.AnswerBoxCount; ++box)
        problem_.BoxTexts[box].clear();
    return {false, drawn};
}

DrillReaction DrillRun::keyDown(int keyCode, bool shift, std::uint32_t tick)
{
    // A key that comes while an answer is judged (where the judging lets
    // events run) would judge the same answer again.
    if (status_.PlusState != Confirmation::Idle || status_.JudgingBusy)
        return {};
    const int last = problem_.AnswerBoxCount - 1;
    switch (keyCode) {
    // Delete and Down clear only the active box, or every box when Shift is held.
    case DeleteKey:
    case DownKey:
        problem_.InputText.clear();
        emptyBoxes(shift);
        break;
    case UpKey:
        problem_.InputText.clear();
        // Up always clears every box and restarts typing in box 0.
        emptyBoxes(true);
        moveToBox(0, true);
        break;
    case RightKey:
        moveToBox(problem_.ActiveBox == last ? 0 : problem_.ActiveBox + 1, shift);
        break;
    case LeftKey:
        moveToBox(problem_.ActiveBox == 0 ? last : problem_.ActiveBox - 1, shift);
        break;
    case SpaceKey:
        if (problem_.ActiveBox == last)
            return submit(tick);
        moveToBox(problem_.ActiveBox + 1, false);
        break;
    default:
        return {};
    }
    return {.boxesChanged = true};
}

void DrillRun::emptyBoxes(bool allBoxes)
{
    if (!allBoxes) {
        problem_.BoxTexts[problem_.ActiveBox].clear();
        return;
    }
    for (int box = 0; box < problem_.AnswerBoxCount; ++box)
        problem_.BoxTexts[box].clear();
}

// Makes `box` the one that receives typing; `clear` starts it empty,
// otherwise typing goes on from its text.
void DrillRun::moveToBox(int box, bool clear)
{
    if (box < 0 || box >= static_cast<int>(problem_.BoxTexts.size()))
        return; // no problem shown yet: no box to move to
    problem_.ActiveBox = box;
    if (clear) {
        problem_.InputText.clear();
        problem_.BoxTexts[box].clear();
    } else {
        problem_.InputText = problem_.BoxTexts[box];
    }
}

// Judges the boxes' texts; the answer's flow goes on when its cue has ended.
DrillReaction DrillRun::submit(std::uint32_t tick)
{
    problem_.TypedAnswers[1] = problem_.BoxTexts[0];
    problem_.TypedAnswers[2] = problem_.BoxTexts[1];
    status_.JudgingBusy = true;
    DrillReaction reaction{.aidsStopped = true, .submitted = true};
    if (over()) {
        status_.JudgingBusy = false;
        return reaction;
    }
    // An answer is correct only when both typed fields equal their expected values.
    const bool correct = numericValue(problem_.TypedAnswers[1]) == problem_.CorrectAnswers[1] &&
                         numericValue(problem_.TypedAnswers[2]) == problem_.CorrectAnswers[2];
    status_.JudgeResult = correct ? Judgement::Correct : Judgement::Wrong;
    answers_.push_back({problem_.DrawA, problem_.DrawB, problem_.Sign, correct, aidShown_,
                        problem_.TypedAnswers[1].isEmpty(), numericValue(problem_.TypedAnswers[1]),
                        tick - shownAt_});
    if (status_.JudgeResult == Judgement::Correct) {
        // A correct answer leaves no judgement pending. A wrong one keeps Wrong and starts waiting
        // for the "+" confirmation.
        status_.JudgeResult = Judgement::None;
        reaction.cue = Cue::Correct;
    } else {
        status_.PlusState = Confirmation::AwaitingFirstPlus;
        reaction.correction = problem_.CorrectAnswers[1];
        reaction.cue = Cue::Wrong;
    }
    return reaction;
}

DrillReaction DrillRun::cueEnded(Cue cue)
{
    switch (cue) {
    case Cue::Wrong:
        // A wrong answer takes back one correct answer, never below zero: 3 becomes 2, and 0 stays
        // 0.
        status_.CorrectCount = std::max(status_.CorrectCount - 1, 0);
        status_.JudgingBusy = false;
        return {.problemsToGo = true, .plusPrompt = true};
    case Cue::Correct:
        ++status_.CorrectCount;
        // When the correct count reaches ProblemsPerRun, the run finishes. JudgingBusy stays set,
        // so no further key or draw is accepted.
        if (status_.CorrectCount >= status_.ProblemsPerRun) {
            status_.RunFinished = true;
            return {.problemsToGo = true,
                    .finished = finishedRun()};
        }
        status_.JudgingBusy = false;
        problem_.InputText.clear();
        return {.problemsToGo = true, .nextProblem = true};
    case Cue::Warning:
        break;
    }
    return {};
}

void DrillRun::submissionEnded() { status_.JudgingBusy = false; }

DrillReaction DrillRun::keyPress(char16_t character)
{
    if (over() || status_.JudgingBusy)
        return {};
    // While a correction waits, every character goes to the "+" count and none reaches the boxes.
    if (status_.PlusState == Confirmation::AwaitingFirstPlus || status_.PlusState == Confirmation::AwaitingSecondPlus)
        return countPlus(character);
    return type(character);
}

// While a correction waits, only "+" twice in a row counts.
DrillReaction DrillRun::countPlus(char16_t character)
{
    if (character != u'+') {
        // Any other character starts the count over, so "+", "x", "+" does not confirm.
        status_.PlusState = Confirmation::AwaitingFirstPlus; // the count starts again
        return {};
    }
    if (status_.PlusState == Confirmation::AwaitingFirstPlus) {
        status_.PlusState = Confirmation::AwaitingSecondPlus;
        return {};
    }
    status_.PlusState = Confirmation::Confirmed;
    return {.correctionConfirmed = true};
}

DrillReaction DrillRun::type(char16_t character)
{
    QString& input = problem_.InputText;
    if (character == kBackspace) {
        if (!input.isEmpty())
            input.chop(1);
    } else if (input.size() >= kInputLimit) {
        return {.cue = Cue::Warning};
    } else if (isAnswerCharacter(character)) {
        input += QChar(character);
    } else {
        // A character that is not part of an answer is ignored and leaves the box untouched.
        return {};
    }
    // The active box always mirrors the input text after a change.
    problem_.BoxTexts[problem_.ActiveBox] = input;
    return {.boxesChanged = true};
}

void DrillRun::endCorrection()
{
    status_.PlusState = Confirmation::Idle;
    problem_.InputText.clear();
}

bool DrillRun::clockTicked(int elapsedSeconds)
{
    status_.ElapsedSeconds = elapsedSeconds;
    // A limit of zero or less means the run is untimed and always continues. With a limit of 200,
    // an elapsed time of 200 ends the run.
    return status_.TimeLimit <= 0 || elapsedSeconds < status_.TimeLimit;
}

std::optional<FinishedRun> DrillRun::timeOut()
{
    // No timeout is reported after the run has finished, while an answer is being judged, or once
    // the end has been claimed.
    if (status_.RunEndedGuard || status_.RunFinished || status_.JudgingBusy)
        return std::nullopt;
    status_.TimeOutFlag = true;
    return finishedRun();
}

FinishedRun DrillRun::finishedRun() const
{
    return {problem_.Level, problem_.Practice, status_.TimeOutFlag, status_.ElapsedSeconds};
}

bool DrillRun::claimRunEnd()
{
    // Only the first caller gets true; every later call returns false.
    if (status_.RunEndedGuard)
        return false;
    status_.RunEndedGuard = true;
    return true;
}
