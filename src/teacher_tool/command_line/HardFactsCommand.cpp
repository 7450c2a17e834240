// hard-facts: the facts a child, a class or the whole school finds hardest,
// level by level.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"
#include "teacher_tool/command_line/ReportScopeWords.h"

#include "drill/Levels.h"
#include "teacher_tool/reports/HardFacts.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

// One positional word, the data root. It reads an optional level and a scope that defaults to
// recent days, then tallies the answers of the scope's runs through hardFactsOf. It prints a
// title, the period, and for each reported level its heading and its hardest facts.
int runHardFacts(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 1,
                                                    .valueOptions = {u"--from"_s, u"--to"_s, u"--student"_s,
                                                                     u"--grade"_s, u"--level"_s},
                                                    .flags = {u"--school"_s}});
    // The has() results add as 0 or 1 each, so giving none, or --grade together with --school,
    // makes a sum other than 1.
    if (!words || words->has(u"--student"_s) + words->has(u"--grade"_s) + words->has(u"--school"_s) != 1)
        return Misused; // exactly one of a child, a grade and the school
    std::optional<int> level;
    if (words->has(u"--level"_s)) {
        bool isNumber = false;
        level = words->value(u"--level"_s).toInt(&isNumber);
        // toInt fails on words such as "3a" or an empty value. A number outside the offered levels
        // gets the same message and the same Misused status.
        if (!isNumber || !isOfferedLevel(*level)) {
            err << u"レベル「%1」は 1 から %2 の数ではありません。"_s.arg(words->value(u"--level"_s)).arg(kLevelCount)
                << '\n';
            return Misused;
        }
    }
    ReportScope scope;
    // With LastDaysByDefault, a report without --from and --to covers a recent period ending
    // today, unlike the exports, which take the whole history.
    if (const int status = readReportScope(*words, environment.now.date(), scope, err, LastDaysByDefault);
        status != Done)
        return status;
    const QString dataRoot = dataRootItem(words->positional[0]);
    FileSystem& files = environment.files;
    SchoolHistory history;
    if (const QString error = readSchoolHistory(files, dataRoot, history); !error.isEmpty()) {
        err << error << '\n';
        return Refused;
    }
    const ScopedReport scoped = hardFactsOf(files, history, scope, level);
    // An error from reading answer files refuses the whole command, even though a partial report
    // was tallied.
    if (!scoped.error.isEmpty()) {
        err << scoped.error << '\n';
        return Refused;
    }
    out << reportTitle(history, scope) << '\n' << periodLine(scoped.report) << '\n';
    // Levels with neither answers nor empty answers are left out of the report, so only levels
    // seen in the period get a heading.
    for (const LevelFacts& facts : scoped.report.levels) {
        out << levelHeading(history.levelNames, facts.grid.level) << '\n';
        for (const QString& line : hardestLines(facts))
            out << u"  "_s << line << '\n';
    }
    return Done;
}
