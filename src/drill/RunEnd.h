#pragma once
// The end of a run on the drill screen: record it, then the completion screen.

#include "drill/DrillRun.h"
#include "foundation/AppContext.h"

class MainFrm;

// Called by the drill screen after the last problem or the time-out; acts
// once per run: shows the run's end on the drill screen, records a timed
// level's run and opens the completion screen a second later; a practice
// run goes back to the menu unrecorded.
void FinishRun(AppContext& context, MainFrm& drill, const FinishedRun& run);

// Lets window events run for the given seconds by the millisecond tick
// counter, then closes the drill screen and opens the completion screen.
void WaitThenShowCompletion(AppContext& context, int seconds);
