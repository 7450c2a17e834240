/*
 * Starts the school's program menu beside this program and ends this one. Which menu is started,
 * and where it is looked for, depends on the folder layout.
 */
#include "foundation/ReturnToMenu.h"

#include "foundation/FailurePolicy.h"

MenuCommand menuCommand(const QString& programFolderPath, bool developmentLayout)
{
    if (developmentLayout)
        return {programFolderPath + QStringLiteral("/../../起動/起動/プログラムメニュー.exe"), {}};
    // In the installed layout the menu sits one folder up and is given the argument 001.
    return {programFolderPath + QStringLiteral("/../起動/プログラムメニューc.exe"), {QStringLiteral("001")}};
}

void ReturnToMenu(AppContext& context)
{
    const MenuCommand menu =
        menuCommand(context.program.programFolderPath(), context.state.DevelopmentLayout);
    const QString errorText = context.program.startDetached(menu.program, menu.arguments);
    if (errorText.isEmpty()) {
        context.navigator.closeAll();
        context.program.endProgram(0);
    }
    // The start's error text is shown together with the path tried.
    TellAndEnd(context, QStringLiteral("プログラムメニューを起動できません。\r\n%1\r\n%2").arg(menu.program, errorText),
               context.state.ProgramTitle);
}
