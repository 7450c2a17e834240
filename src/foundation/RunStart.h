#pragma once
#include "foundation/AppContext.h"

// Opens the drill screen with a new run, which starts when the screen is
// activated. The drill screen holds its run: one still loaded goes, and
// its run with it.
void StartRun(AppContext& context);
