// import-roster: the lines of a spreadsheet merged into the school's roster.
#include "teacher_tool/command_line/Commands.h"

#include "teacher_tool/command_line/CommandSteps.h"
#include "teacher_tool/command_line/CommandWords.h"

#include "school_files/Roster.h"
#include "teacher_tool/school/SchoolSetup.h"

using namespace Qt::StringLiterals;

// Merges the CSV's lines into the existing roster and saves it; with --dry-run it only lists the
// lines. The roster is read for editing first, so its entries can guide the CSV check and its file
// can be handed to the save.
int runImportRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                    QTextStream& err)
{
    const auto words = readCommandWords(arguments,
                                        {.positionalCount = 2, .flags = {u"--dry-run"_s, u"--skip-bad"_s}});
    if (!words)
        return Misused;
    const QString dataRoot = dataRootItem(words->positional[0]);
    FileSystem& files = environment.files;
    const RosterRead existing = readRosterForEditing(files, dataRoot);
    if (existing.error) {
        err << rosterUnreadableText(dataRoot, existing.error) << '\n';
        return Refused;
    }
    const std::optional<RosterImport> imported =
        readRosterCsv(words->positional[1], schoolYearStartMonthOf(files, dataRoot).value_or(4), existing.entries,
                      words->has(u"--skip-bad"_s), environment, out, err);
    if (!imported)
        return Refused;
    // --dry-run lists the CSV's lines as imported, not the merged roster, and writes nothing.
    if (words->has(u"--dry-run"_s)) {
        out << u"%1 行を取り込めます (--dry-run: 保存はしていません)。"_s.arg(imported->entries.size()) << '\n';
        for (const RosterEntry& entry : imported->entries)
            out << rosterFileLine(entry) << '\n';
        return Done;
    }
    // The merge keeps existing.entries as its base. existing.file is passed on as the roster file
    // the entries were read from.
    return saveRosterWith(dataRoot, mergeIntoRoster(existing.entries, imported->entries), environment, out, err,
                          existing.file);
}
