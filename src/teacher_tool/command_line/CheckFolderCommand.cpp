// check-folder: whether a folder keeps the drill programs' records safe,
// and the check of its lock between two computers.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "teacher_tool/school/FolderCheck.h"
#include "teacher_tool/school/FolderLockCheck.h"

using namespace Qt::StringLiterals;

namespace {
// Holds the lock of the check between two computers for `seconds`, while
// the other computer probes it.
int holdLockForOtherComputer(const QString& folder, int seconds, const CommandEnvironment& environment,
                             QTextStream& out)
{
    // When the lock cannot be held, the hold's text is the explanation and the exit status is
    // Refused.
    const LockHold hold = holdLock(folder);
    out << hold.text << '\n';
    if (!hold.held)
        return Refused;
    out << u"%1 秒たつとロックを放します。"_s.arg(seconds) << Qt::endl;
    // This process blocks for the whole period while the other computer probes, then releases the
    // lock and prints the release text.
    environment.waitSeconds(seconds);
    out << hold.held->release() << '\n';
    return Done;
}
} // namespace

int runCheckFolder(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                   QTextStream& err)
{
    const auto words = readCommandWords(arguments,
                                        {.positionalCount = 1, .valueOptions = {u"--hold"_s}, .flags = {u"--probe"_s}});
    const bool holding = words && words->has(u"--hold"_s);
    // Giving --hold and --probe together is misuse. Usage is printed here because runCommand does
    // not print it for check-folder.
    if (!words || (holding && words->has(u"--probe"_s))) {
        err << commandUsage();
        return Misused;
    }
    const QString folder = words->positional[0];
    if (holding) {
        const QString seconds = words->value(u"--hold"_s);
        // toInt gives 0 for anything that is not a number, so "abc" falls below 1 and is refused
        // with the typed text shown.
        const int secondsToHold = seconds.toInt();
        if (secondsToHold < 1 || secondsToHold > kLongestLockHoldSeconds) {
            err << u"--hold の秒数「%1」は 1 から %2 の数です。"_s.arg(seconds).arg(kLongestLockHoldSeconds) << '\n'
                << commandUsage();
            return Misused;
        }
        return holdLockForOtherComputer(folder, secondsToHold, environment, out);
    }
    if (words->has(u"--probe"_s)) {
        const FolderFinding probed = probeHeldLock(folder);
        out << findingLine(probed) << '\n';
        // The exit status is the verdict's own value, so a script can tell safe, unsafe and cannot
        // confirm apart.
        return static_cast<int>(probed.verdict);
    }
    const FolderCheck check = checkFolder(folder, environment.lockProbe);
    out << folderCheckText(check) << '\n';
    return static_cast<int>(check.verdict);
}
