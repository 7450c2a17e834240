#include "foundation/RunStart.h"

#include "foundation/ScreenNames.h"

void StartRun(AppContext& context)
{
    context.state.Drill.startAfresh();
    context.program.processPendingEvents();
    context.navigator.show(ScreenNames::MainFrm);
}
