// export-roster: the school's roster as a spreadsheet's CSV file.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "school_files/Roster.h"
#include "teacher_tool/roster/RosterExport.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

// Takes two positional words, the data root and the CSV path. It reads the roster, turns it into
// CSV with grades reckoned from the school's year-start month, and writes it through writeExport.
int runExportRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                    QTextStream& err)
{
    const auto words = readCommandWords(arguments, {.positionalCount = 2});
    if (!words)
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    FileSystem& files = environment.files;
    std::vector<RosterEntry> roster;
    if (const FileError error = readRosterFile(files, dataRoot, roster)) {
        err << rosterUnreadableText(dataRoot, error) << '\n';
        return Refused;
    }
    const QByteArray csv =
        exportRosterCsv(roster, environment.now.date(), schoolYearStartMonthOf(files, dataRoot).value_or(4));
    // writeExport has already said why on err when it fails, so only the status is left to return.
    if (!writeExport(environment.files, dataRoot, words->positional[1], csv, err))
        return Refused;
    out << u"名簿 (%1 人) を %2 に書き出しました。"_s.arg(roster.size()).arg(words->positional[1]) << '\n';
    return Done;
}
