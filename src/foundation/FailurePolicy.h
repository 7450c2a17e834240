#pragma once
// The one place where a failure the program cannot go on from becomes a
// message: the results file, the answer sounds, the settings and the
// hand-back report what went wrong; this tells the user and ends.

#include "foundation/AppContext.h"
#include "results/ResultsStore.h"
#include "sound/SoundCues.h"

// Shows the message, closes every screen and ends the program with status 1.
[[noreturn]] void TellAndEnd(AppContext& context, const QString& text, const QString& title);

// Each returns only when nothing failed.
void EndOnFailure(AppContext& context, const ResultsFailure& failure);
void EndOnFailure(AppContext& context, const AnswerSoundFailure& failure);

// For a child's run: ends as EndOnFailure does when its record could not
// be written. When only its answers could not, the run is recorded and the
// child goes on; whoever is at the computer is told once per program start,
// so that a teacher learns of it without a message after every run.
void EndOnRecordFailure(AppContext& context, const ResultsFailure& failure);
