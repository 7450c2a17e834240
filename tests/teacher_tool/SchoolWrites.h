#pragma once
// Every write that the teacher's tool and the drill program make to a
// school's files, each as one call that returns what it reported (empty
// when it was done), on a school made for them in a folder of the test's
// choosing: links are planted beside its files, or the disk under it is
// filled.

#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/TextFile.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "school_files/CriteriaTable.h"
#include "results/ResultsStore.h"
#include "sound/SoundTable.h"
#include "support/FileBytes.h"
#include "teacher_tool/command_line/CommandLine.h"
#include "teacher_tool/ExportSchool.h"
#include "teacher_tool/school/SoundRecordings.h"
#include "support/RealDisk.h"

#include <QFileInfo>

namespace school_writes {
inline const QDateTime kNow{export_school::kToday, QTime(18, 0)};

// The files the writes change, relative to the school's folder.
inline const QString kDataRoot = QStringLiteral("塾データ/");
inline const QString kDataFolder = kDataRoot + kProgramFolderName + u'/';
inline const QString kSettings = kDataRoot + kCommonSettingsFileName;
inline const QString kRoster = kDataRoot + kRosterFileName;
inline const QString kRosterCopy = kDataRoot + QStringLiteral("新名簿_20261211-1800.txt"); // the copy kNow names
inline const QString kCriteria = kDataFolder + kCriteriaFileName;
inline const QString kSoundTable = kDataRoot + kSoundFolderName + u'/' + kSoundTableFileName;
inline const QString kResults = kDataFolder + kResultsFileName;
inline const QString kAnswers = kDataFolder + kAnswersFileName;
inline const QString kPathFile = kPathFileName; // beside the drill program's folder
inline const QString kExport = QStringLiteral("書き出し.csv");
inline const QString kBackups = QStringLiteral("控え");
inline const QString kBackup = kBackups + QStringLiteral("/ミナモドリル-バックアップ-20261211-180000");

// The school of ExportSchool.h in `folder`, with the drill program's folder
// beside its data root and a spreadsheet of one more child to import.
struct School {
    explicit School(const QString& schoolFolder) : folder(schoolFolder) {}
    QString path(const QString& relative) const { return folder + u'/' + relative; }

    QString folder;
    QString root = path(kDataRoot);
    QString programFolder = path(kProgramFolderName);
    QString spreadsheet = path(QStringLiteral("クラス.csv"));
    PosixFileSystem files;
    // The results file is never held by another computer here: no wait runs.
    FakeClock clock;
    ProgramHold hold;
    FakeProgramControl program;
    ResultsStore store() { return {files, WaitServices{hold, clock, program}, path(kDataFolder)}; }
};

// Writes the school, each file that a write renews with content the
// write changes. Empty on success.
inline QString make(School& school)
{
    if (QString error = export_school::write(school.root); !error.isEmpty())
        return error;
    // Names a roster save takes (the export's roster has names it refuses).
    const QStringList roster{QStringLiteral("1,2017,0,0,\"山田　花子\",0,\"\",\"\""),
                             QStringLiteral("4,2015,0,0,\"佐藤　次郎\",0,\"\",\"\"")};
    const std::pair<QString, QByteArray> earlier[] = {
        {kRoster, encodeLines(roster)},
        {kCriteria, startingCriteriaBytes({{1, 99}})},
        {kSoundTable, encodeLines(soundTableLines().mid(1))},
        {kPathFile, encodeLines(pathFileLines(QStringLiteral("/塾/前のデータ/")))},
        {kExport, "an earlier export\r\n"},
        {QStringLiteral("クラス.csv"), "number,name,birth_year\n7,森　花,2018\n"},
    };
    for (const auto& [file, bytes] : earlier)
        if (QString error = writeBytes(realDisk(), school.path(file), bytes); !error.isEmpty())
            return error;
    return {};
}

// The teacher's tool on the command line; what it said on failure.
inline QString command(School& school, const QStringList& arguments)
{
    QString said, ignored;
    QTextStream out(&ignored), err(&said);
    const CommandEnvironment environment{school.files, {school.hold, school.clock, school.program}, kNow, {}, {}};
    return runCommand(arguments, environment, out, err) == 0 ? QString() : said;
}

inline QString importRoster(School& school)
{
    return command(school, {QStringLiteral("import-roster"), school.root, school.spreadsheet});
}

inline QString setUpAgain(School& school)
{
    return writeNewSchool(realDisk(), school.root,
                          {QStringLiteral("みなも塾本校"), QStringLiteral("12345"), QStringLiteral("pw2"), 3});
}

inline QString pointThisComputer(School& school)
{
    return writePathFile(school.files, school.programFolder, school.root).error;
}

// As the criteria editor saves the table.
inline QString saveCriteria(School& school)
{
    const QString path = school.path(kCriteria);
    const FileError error = school.files.replaceFile(path, startingCriteriaBytes({{1, 45}}));
    return error ? path + u'\n' + error.text : QString();
}

// The maintenance screen's delete of the file's first run (run A), told
// as the screen tells a failure: the results file, then the reason.
inline QString deleteFirstRun(School& school)
{
    RecordBytes shown;
    encodeRecord(export_school::runs().front().record, shown.data());
    const RecordRewrite outcome = school.store().remove(1, shown);
    if (outcome.outcome == RecordRewrite::Outcome::RecordChanged)
        return QStringLiteral("the run was no longer the one shown");
    return outcome.error ? school.store().filePath() + u'\n' + outcome.error.text : QString();
}

// A child's run recorded with its answers; the drill program tells a
// failure by the reason after words of its own.
inline QString appendRun(School& school)
{
    const export_school::Run run{export_school::record(export_school::kToday, QTime(17, 30), 4, 2, 33),
                                 {{6, 3, '+', true, false, false, 9, 1300}}};
    return school.store().append(run.record, run.answers).error.text;
}

// export-roster, export-results or export-answers into kExport.
inline QString exportInto(School& school, const char* exportCommand)
{
    return command(school, {QString::fromLatin1(exportCommand), school.root, school.path(kExport)});
}
inline QString exportRoster(School& school) { return exportInto(school, "export-roster"); }
inline QString exportResults(School& school) { return exportInto(school, "export-results"); }
inline QString exportAnswers(School& school) { return exportInto(school, "export-answers"); }

inline QString backUp(School& school)
{
    return command(school, {QStringLiteral("backup"), school.root, school.path(kBackups)});
}

// The file's bytes, or nothing when there is no file.
inline std::optional<QByteArray> bytesIfAny(const QString& path)
{
    return QFileInfo(path).isFile() ? std::optional<QByteArray>(fileBytes(path)) : std::nullopt;
}
} // namespace school_writes
