#include "teacher_tool/school/SchoolCreation.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/school/SoundRecordings.h"

#include "foundation/SharedState.h"
#include "foundation/Settings.h"
#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "school_files/CriteriaTable.h"
#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "school_files/Roster.h"
#include "support/FileBytes.h"
#include "teacher_tool/reports/SchoolHistory.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class NewSchool : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString root = folder.filePath("塾のデータ");
    QString programFolder = folder.filePath("ミナモドリル");
    SchoolSettings settings{"みなも塾", "12345", "秘密", 3, true};
};
} // namespace

// A new school and a computer joined to it: the drill program's own
// reader takes in every file, as it does at start-up.
TEST_F(NewSchool, DrillProgramStartsOnTheNewSchool)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    EXPECT_TRUE(schoolTreeProblems(realDisk(), root).isEmpty()) << schoolTreeProblems(realDisk(), root).join('\n').toStdString();
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());

    // The common settings, byte for byte: code page 932, CR LF.
    EXPECT_EQ(fileBytes(QDir(root).filePath(kCommonSettingsFileName)),
              QByteArray("3\r\n\"12345\x82\xdd\x82\xc8\x82\xe0\x8f\x6d\"\r\n1\r\n0\r\n0\r\n\"\x94\xe9\x96\xa7\"\r\n"
                         "0\r\n0\r\n0\r\n0\r\n"));

    PosixFileSystem files;
    SharedState state;
    SettingsFailure failure;
    ASSERT_TRUE(readSettings(files, programFolder, state, failure)) << failure.path.toStdString() << ": "
                                                                    << failure.errorText.toStdString();
    EXPECT_EQ(state.DataRoot, dataRootItem(root));
    EXPECT_EQ(state.SchoolYearStartMonth, 3);
    EXPECT_EQ(state.SchoolCode, "12345");
    EXPECT_EQ(state.SchoolName, "みなも塾");
    EXPECT_EQ(state.TeacherPassword, "秘密");
    EXPECT_EQ(state.Criteria.TargetTime[1], kStartingCriteria[0].targetTime);
    EXPECT_EQ(state.Criteria.LineCount, kStartingLevels + 1);
    std::vector<RosterEntry> roster;
    EXPECT_FALSE(readRosterFile(files, state.DataRoot, roster));
    EXPECT_TRUE(roster.empty());
}

// The month the school year starts, as the drill program reads item 1 of
// the common settings: a leading number held to 1..13. The tool once read
// "3月" as no number and fell back to April, so in March every grade it
// showed was a year behind the drill program's name list.
TEST_F(NewSchool, TheToolReadsTheSchoolYearAsTheDrillProgramDoes)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    ASSERT_TRUE(writeFile(QDir(root).filePath(kRosterFileName), "1,2016,0,0,\"a\",0,\"\",\"\"\r\n"));
    const QDate inMarch(2026, 3, 15);
    const struct {
        QByteArray item;
        int month;
        QString gradeInMarch;
    } cases[] = {{"3月", 3, u"小4"_s}, {"4", 4, u"小3"_s}, {"0", 1, u"小4"_s}, {"14", 13, u"小3"_s}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(QDir(root).filePath(kCommonSettingsFileName),
                              encodeLines({decodeCp932(c.item), "\"12345みなも塾\"", "1", "0", "0", "\"秘密\"", "0",
                                           "0", "0", "0"})));
        PosixFileSystem files;
        SharedState drill;
        SettingsFailure failure;
        ASSERT_TRUE(readSettings(files, programFolder, drill, failure)) << failure.errorText.toStdString();
        SchoolHistory history;
        ASSERT_EQ(readSchoolHistory(files, dataRootItem(root), history), QString());
        EXPECT_EQ(drill.SchoolYearStartMonth, c.month) << c.item.toStdString();
        EXPECT_EQ(schoolYearStartMonthOf(realDisk(), root), c.month) << c.item.toStdString();
        EXPECT_EQ(history.gradeOn(1, inMarch), c.gradeInMarch) << c.item.toStdString();
        EXPECT_EQ(history.gradeOn(1, inMarch),
                  ShortGradeLabel(GradeNumber(SchoolYearOn(inMarch, drill.SchoolYearStartMonth), 2016)));
    }
}

// The one flow of a new school: nothing is written before the settings
// pass and the caller has answered what a school already there would lose.
TEST_F(NewSchool, CreationAsksBeforeItWritesAndThenSavesTheRoster)
{
    const QDateTime now(QDate(2026, 12, 11), QTime(18, 0));
    std::vector<SchoolReplacement> asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const SchoolReplacement& replacement) {
            asked.push_back(replacement);
            return yes;
        };
    };
    const std::vector<RosterEntry> roster{{1, 2016, 0, 0, u"山田　花子"_s, RosterStatus::Listed, {}, {}}};

    SchoolSettings noPassword = settings;
    noPassword.password.clear();
    EXPECT_EQ(createNewSchool(realDisk(), {root, noPassword, roster}, now, answer(true)).stoppedAt,
              NewSchoolOutcome::Step::Settings);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(QDir(root).exists());

    const NewSchoolOutcome made = createNewSchool(realDisk(), {root, settings, roster}, now, answer(true));
    ASSERT_EQ(made.stoppedAt, NewSchoolOutcome::Step::Done) << made.error.toStdString();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].losesNothing());
    std::vector<RosterEntry> saved;
    ASSERT_FALSE(readRosterFile(realDisk(), dataRootItem(root), saved));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Name.trimmed(), u"山田　花子"_s);

    SchoolSettings other = settings;
    other.schoolName = u"ほかの塾"_s;
    EXPECT_EQ(createNewSchool(realDisk(), {root, other, std::nullopt}, now, answer(false)).stoppedAt,
              NewSchoolOutcome::Step::Declined);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].existingFiles.isEmpty());
    ASSERT_TRUE(asked[1].existingSchool);
    EXPECT_EQ(asked[1].existingSchool->name, settings.schoolName);
    EXPECT_EQ(schoolIdentityOf(realDisk(), root)->name, settings.schoolName) << "declined: nothing written";
}

// Setting up again over a school that has runs: the settings are renewed,
// the results and the roster stay as they were.
TEST_F(NewSchool, AgainKeepsResultsAndRosterAndNamesWhatItWouldOverwrite)
{
    EXPECT_TRUE(existingSchoolFiles(root).isEmpty());
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    const QString results = QDir(root).filePath("ミナモドリル/" + kResultsFileName);
    const QString roster = QDir(root).filePath(kRosterFileName);
    ASSERT_TRUE(writeFile(results, QByteArray(44, 'r')));
    ASSERT_TRUE(writeFile(roster, "1,2014,0,0,\"a\",0,\"\",\"\"\r\n"));
    // The settings, the criteria and sound tables and every recording: the
    // school may have recorded its own sounds under those names.
    const QStringList overwritten = existingSchoolFiles(root);
    EXPECT_EQ(overwritten.size(), 3 + cueRecordingNames().size());
    EXPECT_TRUE(overwritten.contains(QDir(root).filePath("音フォルダ/合格.wav")));
    EXPECT_FALSE(overwritten.contains(roster));

    settings.schoolName = "新しい塾";
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    EXPECT_EQ(fileBytes(results), QByteArray(44, 'r'));
    EXPECT_EQ(fileBytes(roster), QByteArray("1,2014,0,0,\"a\",0,\"\",\"\"\r\n"));

    settings.password = "a,b";
    const QByteArray before = fileBytes(QDir(root).filePath(kCommonSettingsFileName));
    EXPECT_FALSE(writeNewSchool(realDisk(), root, settings).isEmpty());
    EXPECT_EQ(fileBytes(QDir(root).filePath(kCommonSettingsFileName)), before) << "refused settings write nothing";
}

TEST_F(NewSchool, IncompleteTreeIsNamedPartByPart)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    QFile::remove(QDir(root).filePath("音フォルダ/新音ファイル.txt"));
    ASSERT_TRUE(writeFile(QDir(root).filePath(kCommonSettingsFileName), "4\r\n\"x\"\r\n"));
    const QStringList problems = schoolTreeProblems(realDisk(), root);
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(kCommonSettingsFileName));
    EXPECT_TRUE(problems[1].contains("新音ファイル.txt"));
}

// An installed program's path file is a link into the settings folder:
// the link stays and its target gets the data root.
TEST_F(NewSchool, PathFileIsWrittenThroughItsLink)
{
    const QString settingsFolder = folder.filePath("etc");
    ASSERT_TRUE(QDir().mkpath(settingsFolder) && QDir().mkpath(programFolder));
    ASSERT_TRUE(writeFile(settingsFolder + "/パスデータ.txt", "\"/old/\"\r\n"));
    ASSERT_TRUE(QFile::link(settingsFolder + "/パスデータ.txt", folder.filePath("パスデータ.txt")));
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    EXPECT_TRUE(QFileInfo(folder.filePath("パスデータ.txt")).isSymLink());
    EXPECT_TRUE(decodeCp932(fileBytes(settingsFolder + "/パスデータ.txt")).startsWith('"' + dataRootItem(root) + "\"\r\n"));
}

// What an export must never replace: a file the school depends on, named
// as it is, through a link, or before it is first written.
TEST_F(NewSchool, SchoolFilesAreKnownThroughLinksAndBeforeTheyExist)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, settings), QString());
    const QString data = dataRootItem(root);
    ASSERT_TRUE(writeFile(data + "音フォルダ/拍手.wav", "RIFF"));
    ASSERT_TRUE(writeFile(data + "新名簿_20261211-1830.txt", "1,2014,0,0,\"a\",0,\"\",\"\"\r\n"));
    const QString outside = folder.filePath("書き出し");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(data + kRosterFileName, outside + "/名簿.csv"));
    ASSERT_TRUE(QFile::link(root, folder.filePath("塾へのリンク")));
    const struct {
        QString path;
        bool isSchools;
    } cases[] = {
        {data + kCommonSettingsFileName, true},
        {data + kRosterFileName, true},
        {data + "ミナモドリル/" + kCriteriaFileName, true},
        {data + "ミナモドリル/" + kResultsFileName, true}, // no run recorded yet
        {data + "ミナモドリル/" + kAnswersFileName, true},
        {data + "音フォルダ/新音ファイル.txt", true},
        {data + "音フォルダ/拍手.wav", true},
        {data + "音フォルダ/まだない.wav", true},
        {data + "新名簿_20261211-1830.txt", true},
        {data + "新名簿_20261211-1830_2.txt", true}, // the next save's copy
        {outside + "/名簿.csv", true},               // a link to the roster
        {folder.filePath("塾へのリンク/新名簿.txt"), true},
        {data + "ミナモドリル/../新名簿.txt", true},
        {data + "名簿.csv", false},
        {data + "新名簿.csv", false},
        {data + "ミナモドリル/名簿.csv", false},
        {outside + "/新名簿_20261211-1830.txt", false}, // a copy's name outside the data root
        {outside + "/成績.csv", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSchoolFile(data, c.path), c.isSchools) << c.path.toStdString();
}
