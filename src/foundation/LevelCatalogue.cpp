/*
 * Fills the shared state's program profile, and its level catalogue from levelCatalogue() and the
 * level constants.
 */
#include "foundation/LevelCatalogue.h"

#include "drill/Levels.h"
#include "foundation/ScreenNames.h"

void InitProgramProfile(SharedState& state)
{
    state.ProgramTitle = kProgramTitle;
    state.PrintButtonEnabled = false;
    state.AllLevelsOpen = true;
}

void fillLevelCatalogue(SharedState& state)
{
    const LevelCatalogue& catalogue = levelCatalogue();
    state.LevelCount = kLevelCount;
    state.FinalLevelNo = kFinalLevelNo;
    state.LevelNames = catalogue.names;
    state.LevelTimed = catalogue.timed;
    state.PracticeButtonShown = catalogue.practiceButtonShown;
}

void InitLevelCatalogue(AppContext& context)
{
    fillLevelCatalogue(context.state);
    // The catalogue is filled again on every name confirmation, before the student menu opens.
    context.navigator.show(ScreenNames::seisekitime1);
}

bool isPracticeLevel(const SharedState& state, int level)
{
    // Goes by the name alone: any level whose name holds 練 counts as practice, and an empty slot
    // does not.
    return state.LevelNames[level].contains(u'練');
}
