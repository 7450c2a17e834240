/*
 * Closes and reopens the drill screen, so that each run begins on a newly made screen.
 */
#include "foundation/RunStart.h"

#include "foundation/ScreenNames.h"

void StartRun(AppContext& context)
{
    context.navigator.close(ScreenNames::MainFrm);
    // Lets the close take effect before the new screen is made.
    context.program.processPendingEvents();
    context.navigator.show(ScreenNames::MainFrm);
}
