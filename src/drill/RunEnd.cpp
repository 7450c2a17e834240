/*
 * FinishRun is the drill screen's way out of a run. It lets pending events run, claims the run's
 * end through the drill screen and shows it. A practice run brings up the base screen and the
 * student menu and closes the drill screen. An untimed level stops there. A timed one stops the
 * run clock and is recorded through EvaluateRun. The base screen then comes up, and
 * WaitThenShowCompletion lets events run for a second before it swaps the drill screen for the
 * completion screen.
 */
#include "drill/RunEnd.h"

#include "drill/MainFrm.h"
#include "foundation/ResultsRoutines.h"
#include "foundation/ScreenNames.h"

namespace {
// The size of one step of the tick counter; one second is 100 steps.
constexpr std::uint32_t kStepMs = 10;
} // namespace

void FinishRun(AppContext& context, MainFrm& drill, const FinishedRun& run)
{
    SharedState& state = context.state;
    Navigator& navigator = context.navigator;
    context.program.processPendingEvents();
    // Only the first caller for a run gets past here, so a run's end is shown and recorded once.
    if (!drill.claimRunEnd())
        return;
    drill.showRunEnd(run.timedOut);
    context.program.processPendingEvents();

    if (run.practice) {
        navigator.show(ScreenNames::BASEFRM);
        navigator.close(ScreenNames::MainFrm);
        navigator.show(ScreenNames::seisekitime1);
        context.program.processPendingEvents();
        return;
    }
    if (!state.LevelTimed[run.level])
        return; // neither recorded nor left
    drill.stopRunClock();
    // The answers come from the drill screen's run, and endedAt from the context's clock, which
    // gives the record its date and time.
    EvaluateRun(context, {.student = state.CurrentStudentNo,
                          .level = run.level,
                          .timedOut = run.timedOut,
                          .seconds = run.seconds,
                          .answers = drill.run().answers(),
                          .endedAt = context.clock.now()});
    navigator.show(ScreenNames::BASEFRM);
    context.program.processPendingEvents();
    WaitThenShowCompletion(context, 1);
}

void WaitThenShowCompletion(AppContext& context, int seconds)
{
    // Whole 10 ms steps of the tick counter; what a slow round of events
    // overshoots is carried into the next step.
    std::uint32_t mark = context.clock.tickCount();
    int steps = 0;
    // The product is unsigned, since kStepMs is. For 1 second the loop ends once steps reaches
    // 100, because 100 × 10 / 1000 = 1.
    while (steps * kStepMs / 1000 < static_cast<std::uint32_t>(seconds)) {
        context.program.letEventsRunFor(kStepMs);
        // Counts every whole step that has passed. If a round of events took 35 ms, steps grows by
        // 3 and mark moves 30 ms, leaving 5 ms toward the next step. Exactly 10 ms is not yet a
        // step, since the test is strictly greater. The unsigned subtraction also stays right
        // across a wrap of the tick counter.
        while (context.clock.tickCount() - mark > kStepMs) {
            ++steps;
            mark += kStepMs;
        }
    }
    context.navigator.close(ScreenNames::MainFrm);
    context.navigator.show(ScreenNames::FrmSyuuryou);
}
