#include "teacher_tool/command_line/CommandLine.h"

#include "foundation/SharedState.h"
#include "foundation/Settings.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/TextFile.h"
#include "results/ResultRecord.h"
#include "school_files/Roster.h"
#include "support/FileBytes.h"
#include "support/SmallFileSystem.h"
#include "teacher_tool/ExportSchool.h"
#include "teacher_tool/FolderCheckTestSupport.h"
#include "teacher_tool/school/FolderLockCheck.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/RosterTestSupport.h"
#include "teacher_tool/school/SchoolFiles.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {
// A class of 40 from a spreadsheet: lines 5, 20 and 33 cannot be taken.
QByteArray classCsv()
{
    QByteArray csv = "\xEF\xBB\xBF" "番号,名前,学年\r\n";
    for (int row = 2; row <= 41; ++row) {
        const QByteArray number = QByteArray::number(row - 1);
        if (row == 5)
            csv += number + ",山田/花子,小3\r\n";
        else if (row == 20)
            csv += number + ",𠮷田　一郎,小4\r\n";
        else if (row == 33)
            csv += "6000,佐藤　次郎,中1\r\n";
        else
            csv += number + ",生徒" + number + ",小" + QByteArray::number(1 + row % 6) + "\r\n";
    }
    return csv;
}

class CommandLine : public ::testing::Test {
protected:
    int run(const QStringList& arguments)
    {
        said.clear();
        QTextStream out(&said), err(&said);
        return runCommand(arguments, environment, out, err);
    }
    bool exists(const QString& name) const { return QFileInfo::exists(QDir(root).filePath(name)); }

    QTemporaryDir folder;
    QString root = folder.filePath(u"塾データ"_s);
    QString programFolder = folder.filePath(u"ミナモドリル"_s);
    QString csv = folder.filePath(u"クラス.csv"_s);
    PosixFileSystem disk;
    // No file is held by another computer here: no wait runs.
    FakeClock clock;
    ProgramHold hold;
    FakeProgramControl program;
    CommandEnvironment environment{disk,
                                   {hold, clock, program},
                                   QDateTime(QDate(2026, 12, 11), QTime(18, 0)),
                                   {QStringLiteral(LOCK_PROBE), {kLockProbeArgument}},
                                   {}};
    QString said;
};
} // namespace

// A school from nothing by script: a roster with bad lines is refused
// whole, then taken without them; a computer joins; the drill program's
// own readers take in the tree and the 37 children.
TEST_F(CommandLine, NewSchoolWithRosterThenJoinReadsInTheDrillProgram)
{
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(classCsv()) > 0);
    file.close();
    const QStringList create{u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--code"_s, u"12345"_s,
                             u"--password"_s, u"秘密"_s, u"--roster"_s, csv};
    EXPECT_EQ(run(create), 1);
    for (const QString& line : {u"行 5:"_s, u"行 20:"_s, u"行 33:"_s})
        EXPECT_TRUE(said.contains(line)) << said.toStdString();
    EXPECT_FALSE(exists(u"共通データ.txt"_s)) << "refused lines: nothing written";

    EXPECT_EQ(run(create + QStringList{u"--skip-bad"_s}), 0) << said.toStdString();
    EXPECT_EQ(run(create + QStringList{u"--skip-bad"_s}), 1) << "an existing school is not overwritten unasked";
    ASSERT_TRUE(QDir().mkpath(programFolder));
    EXPECT_EQ(run({u"join"_s, root, u"--program-folder"_s, programFolder}), 0) << said.toStdString();

    PosixFileSystem files;
    SharedState state;
    SettingsFailure failure;
    ASSERT_TRUE(readSettings(files, programFolder, state, failure)) << failure.errorText.toStdString();
    EXPECT_EQ(state.SchoolName, u"みなも塾"_s);
    std::vector<RosterEntry> roster;
    ASSERT_FALSE(readRosterFile(files, state.DataRoot, roster));
    EXPECT_EQ(roster.size(), 37u);
}

TEST_F(CommandLine, RosterRoundTripDryRunAndBackup)
{
    ASSERT_EQ(run({u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s}), 0) << said.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("number,name,birth_year\n7,森　花,2018\n") > 0);
    file.close();
    EXPECT_EQ(run({u"import-roster"_s, root, csv, u"--dry-run"_s}), 0);
    EXPECT_EQ(QFileInfo(QDir(root).filePath(u"新名簿.txt"_s)).size(), 0) << "a dry run saves nothing";
    EXPECT_EQ(run({u"import-roster"_s, root, csv}), 0) << said.toStdString();
    const QString exported = folder.filePath(u"書き出し.csv"_s);
    EXPECT_EQ(run({u"export-roster"_s, root, exported}), 0) << said.toStdString();
    QFile back(exported);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll().contains("7,森　花,2018,"));

    EXPECT_EQ(run({u"backup"_s, root, folder.filePath(u"控え"_s)}), 0) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(u"控え/ミナモドリル-バックアップ-20261211-180000/新名簿.txt"_s)));
    EXPECT_EQ(run({u"check-folder"_s, root}), 0) << said.toStdString();
}

// A file too large for a roster is refused by its size, both when a school
// is made with it and when it is added to one: nothing is written.
TEST_F(CommandLine, ARosterFileTooLargeIsRefusedAndNothingIsSaved)
{
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kSpreadsheetFileCap + 1));
    file.close();
    const QString refusal = csv + u" が大きすぎて読めません: 4,194,305 バイト (名簿の CSV は 4,194,304 バイトまで)"_s;
    const QStringList create{u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s};
    EXPECT_EQ(run(create + QStringList{u"--roster"_s, csv}), 1);
    EXPECT_TRUE(said.contains(refusal)) << said.toStdString();
    EXPECT_FALSE(exists(u"共通データ.txt"_s));

    ASSERT_EQ(run(create), 0) << said.toStdString();
    EXPECT_EQ(run({u"import-roster"_s, root, csv}), 1);
    EXPECT_TRUE(said.contains(refusal)) << said.toStdString();
    EXPECT_EQ(QFileInfo(QDir(root).filePath(u"新名簿.txt"_s)).size(), 0);
}

// A script makes or joins a school only in a folder whose lock was seen
// to hold, or, when it could not be tried, once the script accepts that;
// never where the lock was seen not to hold. Nothing is written before.
TEST_F(CommandLine, NewAndJoinStopAtAFolderThatCannotBeConfirmedUnlessAccepted)
{
    ASSERT_TRUE(QDir().mkpath(programFolder));
    const QString accept = u"--accept-unconfirmed"_s;
    const QStringList create{u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s};
    const QStringList join{u"join"_s, root, u"--program-folder"_s, programFolder};
    const struct {
        QStringList arguments;
        int probeExit;
        int expectedStatus;
        bool schoolAfter, joinedAfter;
    } steps[] = {
        {create, LockProbeError, 1, false, false},
        {create + QStringList{accept}, LockTaken, 1, false, false},
        {create + QStringList{accept}, LockProbeError, 0, true, false},
        {join, LockProbeError, 1, true, false},
        {join + QStringList{accept}, LockTaken, 1, true, false},
        {join + QStringList{accept}, LockProbeError, 0, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.arguments.join(' ').toStdString() + ", probe exit " + std::to_string(step.probeExit));
        environment.lockProbe = {u"/bin/sh"_s, {u"-c"_s, u"exit %1"_s.arg(step.probeExit)}};
        EXPECT_EQ(run(step.arguments), step.expectedStatus) << said.toStdString();
        EXPECT_EQ(said.contains(accept), step.probeExit == LockProbeError && step.expectedStatus != 0);
        EXPECT_EQ(exists(kCommonSettingsFileName), step.schoolAfter);
        EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder).has_value(), step.joinedAfter);
    }
}

// A program folder that is not there is refused before the path file is
// written: the file would land in whatever folder its parent is, as the
// administrator too.
TEST_F(CommandLine, APathFileIsWrittenOnlyBesideAProgramFolderThatExists)
{
    ASSERT_EQ(run({u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s, u"--accept-unconfirmed"_s}), 0)
        << said.toStdString();
    const QString missing = folder.filePath(u"どこにもない/ミナモドリル"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(missing).path()));
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "as the administrator" : "as the teacher");
        environment.administrator = administrator;
        EXPECT_EQ(run({u"join"_s, root, u"--program-folder"_s, missing, u"--accept-unconfirmed"_s}), 1);
        EXPECT_TRUE(said.contains(missing)) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(missing)));
    }
}

// The check between two computers as a script runs it: the hold in this
// process, and while it holds, the probe in another, as on the other
// computer. A probe with no hold running finds nothing and leaves nothing.
TEST_F(CommandLine, TheProbeOfAnotherProcessSeesTheLockTheHoldHolds)
{
    ASSERT_TRUE(QDir().mkpath(root));
    const QString probeFile = QDir(root).filePath(kHeldLockFileName);
    int waited = 0;
    ProbeRun whileHeld;
    environment.waitSeconds = [&](int seconds) {
        waited = seconds;
        whileHeld = probeInAnotherProcess(root);
    };
    EXPECT_EQ(run({u"check-folder"_s, root, u"--hold"_s, u"30"_s}), 0) << said.toStdString();
    EXPECT_EQ(waited, 30);
    EXPECT_EQ(whileHeld.exitCode, static_cast<int>(FolderVerdict::Safe)) << whileHeld.said.toStdString();
    EXPECT_TRUE(said.contains(u"check-folder %1 --probe"_s.arg(shellQuoted(root)))) << "what to run on the other computer";
    EXPECT_FALSE(QFileInfo::exists(probeFile));

    EXPECT_EQ(run({u"check-folder"_s, root, u"--probe"_s}), static_cast<int>(FolderVerdict::CannotConfirm));
    EXPECT_TRUE(said.contains(u"--hold"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"使い方"_s)) << "a verdict, not a command line misunderstood";
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// The probe file's name is known to everyone who can write the folder:
// whatever stands there already is left as it was, and nothing is held.
TEST_F(CommandLine, AHoldLeavesWhatStandsAtItsFileNameAsItWas)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(u"outside"_s), nowhere = elsewhere.filePath(u"nowhere"_s);
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly) && outsideFile.write("outside") == 7);
    outsideFile.close();
    const struct {
        const char* reason;
        std::function<bool(const QString& probeFile)> plant;
    } cases[] = {
        {"a link to a file outside", [&](const QString& probeFile) { return QFile::link(outside, probeFile); }},
        {"a link to nothing", [&](const QString& probeFile) { return QFile::link(nowhere, probeFile); }},
        {"a file a hold left behind", [](const QString& probeFile) {
             QFile file(probeFile);
             return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
         }},
    };
    environment.waitSeconds = [](int) { ADD_FAILURE() << "a lock was held"; };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.reason);
        QTemporaryDir shared;
        const QString probeFile = shared.filePath(kHeldLockFileName);
        ASSERT_TRUE(row.plant(probeFile));
        const QFileInfo before(probeFile);
        EXPECT_EQ(run({u"check-folder"_s, shared.path(), u"--hold"_s, u"5"_s}), 1);
        EXPECT_TRUE(said.contains(u"もうあります"_s)) << said.toStdString();
        const QFileInfo after(probeFile);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(fileBytes(outside), "outside");
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
}

TEST_F(CommandLine, WhatCannotBeUnderstoodIsAnsweredWithTheUsage)
{
    for (const QStringList& arguments :
         {QStringList{}, {u"new"_s, root}, {u"new"_s, root, u"--name"_s}, {u"backup"_s, root}, {u"remove"_s},
          {u"check-folder"_s, root, u"--hold"_s, u"0"_s}, {u"check-folder"_s, root, u"--hold"_s, u"3601"_s},
          {u"check-folder"_s, root, u"--hold"_s, u"一分"_s},
          {u"check-folder"_s, root, u"--hold"_s, u"5"_s, u"--probe"_s}, {u"join"_s, root}}) {
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(said.contains(u"使い方"_s));
    }
    EXPECT_TRUE(said.contains(u"--program-folder でドリルのフォルダを指定して下さい"_s))
        << "a tool without the drill program beside it says why join needs the folder";
    EXPECT_EQ(run({u"new"_s, root, u"--name"_s, u"a,b"_s, u"--password"_s, u"pw"_s}), 1);
    EXPECT_FALSE(QFileInfo::exists(root));
}

namespace {
// The usage text read as a grammar: a word (an option with its value), or
// a group of alternatives ("|"), optional in [...] and required in (...).
struct UsagePart;
using UsageLine = std::vector<UsagePart>;
struct UsagePart {
    QStringList words{};
    std::vector<UsageLine> alternatives{};
    bool optional = false;
};

// Reads up to the end of the group that `at` is in.
std::vector<UsageLine> readAlternatives(const QStringList& tokens, qsizetype& at)
{
    std::vector<UsageLine> alternatives(1);
    while (at < tokens.size()) {
        const QString token = tokens[at++];
        UsageLine& line = alternatives.back();
        if (token == u"]"_s || token == u")"_s)
            break;
        if (token == u"|"_s)
            alternatives.emplace_back();
        else if (token == u"["_s || token == u"("_s)
            line.push_back({{}, readAlternatives(tokens, at), token == u"["_s});
        else if (!line.empty() && line.back().words.size() == 1 && line.back().words[0].startsWith(u"--"_s) &&
                 !token.startsWith(u"--"_s))
            line.back().words << token; // the option's value
        else
            line.push_back({{token}});
    }
    return alternatives;
}

// The usage's command lines (continuations joined), each read as a grammar.
std::vector<UsageLine> usageCommands()
{
    std::vector<QString> lines;
    for (const QString& line : commandUsage().split(u'\n')) {
        if (line.startsWith(u"  minamo-school "_s))
            lines.push_back(line);
        else if (line.startsWith(u"       "_s))
            lines.back() += line;
    }
    std::vector<UsageLine> commands;
    for (const QString& line : lines) {
        QString spaced = line;
        for (const QString& bracket : {u"["_s, u"]"_s, u"("_s, u")"_s})
            spaced.replace(bracket, u' ' + bracket + u' ');
        const QStringList tokens = spaced.split(u' ', Qt::SkipEmptyParts);
        if (!QRegularExpression(u"^[a-z][a-z-]*$"_s).match(tokens.value(1)).hasMatch())
            continue; // the window, --help
        qsizetype at = 0;
        commands.push_back(readAlternatives(tokens, at).front());
    }
    return commands;
}

// The words of `line` with every optional group or none, each group taking
// its alternative `pick` where it has that many.
QStringList wordsOf(const UsageLine& line, bool withOptional, size_t pick = 0)
{
    QStringList words;
    for (const UsagePart& part : line) {
        if (part.alternatives.empty())
            words << part.words;
        else if (withOptional || !part.optional)
            words << wordsOf(part.alternatives[std::min(pick, part.alternatives.size() - 1)], withOptional, pick);
    }
    return words;
}
} // namespace

// Every command as the usage writes it is understood, with all its options
// and with the required words only; without a required word, or with two
// words of one "|", it is answered with the usage. The commands' work stops
// at a data root that cannot be named (a "\""), after their words are read.
TEST_F(CommandLine, TheUsageSaysWhatEachCommandAccepts)
{
    environment.defaultProgramFolder = programFolder; // installed beside the drill program
    environment.waitSeconds = [](int) {};
    const std::map<QString, QString> examples{
        {u"DATA_ROOT"_s, folder.filePath(u"名前に\"のある塾"_s)}, {u"DIR"_s, folder.path()},
        {u"DEST_FOLDER"_s, folder.filePath(u"控え"_s)}, {u"塾の名前"_s, u"みなも塾"_s}, {u"パスワード"_s, u"pw"_s},
        {u"名簿.csv"_s, csv}, {u"成績.csv"_s, csv}, {u"答え.csv"_s, csv}, {u"YYYY-MM-DD"_s, u"2026-04-01"_s},
        {u"番号"_s, u"1"_s}, {u"1..5"_s, u"3"_s}, {u"秒数"_s, u"1"_s}};
    const auto understood = [&](QStringList words) {
        for (QString& word : words)
            if (const auto example = examples.find(word); example != examples.end())
                word = example->second;
        run(words.mid(1)); // without "minamo-school"
        return !said.contains(u"使い方"_s);
    };
    const std::vector<UsageLine> commands = usageCommands();
    ASSERT_EQ(commands.size(), 9u);
    for (const UsageLine& command : commands) {
        const std::string name = command[1].words[0].toStdString();
        EXPECT_TRUE(understood(wordsOf(command, false))) << name << ": " << said.toStdString();
        for (size_t pick = 0; pick < 3; ++pick)
            EXPECT_TRUE(understood(wordsOf(command, true, pick))) << name << ": " << said.toStdString();
        for (size_t i = 2; i < command.size(); ++i) {
            const UsagePart& part = command[i];
            if (!part.optional) {
                UsageLine without = command;
                without.erase(without.begin() + i);
                EXPECT_FALSE(understood(wordsOf(without, false)))
                    << name << " without " << wordsOf({part}, false).join(u' ').toStdString() << ": said to be required";
            }
            if (part.alternatives.size() > 1) {
                UsageLine both = command;
                both[i] = {wordsOf(part.alternatives[0], false) + wordsOf(part.alternatives[1], false)};
                EXPECT_FALSE(understood(wordsOf(both, false)))
                    << name << " with " << both[i].words.join(u' ').toStdString() << ": said to be one of them only";
            }
        }
    }
}

// The README shows the usage as the tool prints it.
TEST(Usage, TheReadmeShowsItAsItIs)
{
    QFile readme(QStringLiteral(README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(u"```\n"_s + commandUsage() + u"```\n"_s))
        << "README.md's usage differs from minamo-school --help:\n" << commandUsage().toStdString();
}

// A period (both date forms), a class by today's grade typed in full-width
// digits, one student's answers; each says how much it wrote.
TEST_F(CommandLine, ExportsTheRunsAndAnswersAsked)
{
    ASSERT_EQ(export_school::write(root), QString());
    const QString exported = folder.filePath(u"成績.csv"_s);
    const struct {
        QStringList arguments;
        QString said;
        int lines; // with the header
    } cases[] = {
        {{u"export-results"_s, root, exported, u"--from"_s, u"2026-12-01"_s, u"--to"_s, u"2026/12/10"_s},
         u"3 回分の成績を"_s, 4},
        {{u"export-results"_s, root, exported, u"--grade"_s, u"小３"_s}, u"3 回分の成績を"_s, 4},
        {{u"export-results"_s, root, exported}, u"5 回分の成績を"_s, 6},
        {{u"export-answers"_s, root, exported, u"--student"_s, u"1"_s}, u"5 問分の答えを"_s, 6},
        {{u"export-answers"_s, root, exported, u"--from"_s, u"2026-12-11"_s}, u"1 問分の答えを"_s, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), 0) << said.toStdString();
        EXPECT_TRUE(said.startsWith(c.said + u" "_s + exported)) << said.toStdString();
        EXPECT_EQ(fileBytes(exported).count("\r\n"), c.lines) << c.arguments.join(' ').toStdString();
    }
}

// What cannot be read is said, with the usage when the command line itself
// is wrong (2), and nothing is written; nor is a school's own file ever
// replaced by an export.
TEST_F(CommandLine, ExportsRefuseWhatCannotBeReadAndWriteNothing)
{
    ASSERT_EQ(export_school::write(root), QString());
    const QString exported = folder.filePath(u"成績.csv"_s);
    const QString resultsFile = QDir(root).filePath(u"ミナモドリル/成績累積データ.dat"_s);
    const QByteArray results = fileBytes(resultsFile);
    const QString exportResults = u"export-results"_s, exportAnswers = u"export-answers"_s;
    const struct {
        QStringList arguments;
        int status;
        QString said;
    } cases[] = {
        {{exportResults, root, exported, u"--from"_s, u"2026-13-01"_s}, 2, u"--from の日付「2026-13-01」が読めません"_s},
        {{exportAnswers, root, exported, u"--to"_s, u"昨日"_s}, 2, u"--to の日付「昨日」が読めません"_s},
        {{exportResults, root, exported, u"--from"_s, u"2026-12-10"_s, u"--to"_s, u"2026-12-01"_s}, 1,
         u"--from の日付 (2026-12-10) が --to の日付 (2026-12-01) より後です"_s},
        {{exportResults, root, exported, u"--grade"_s, u"小7"_s}, 2, u"学年「小7」がわかりません"_s},
        {{exportAnswers, root, exported, u"--student"_s, u"一"_s}, 2, u"生徒の番号「一」は 1 から 5000 の数ではありません"_s},
        {{exportAnswers, root, exported, u"--student"_s, u"0"_s}, 2, u"生徒の番号「0」"_s},
        {{exportResults, root, exported, u"--student"_s, u"1"_s}, 2, u"使い方"_s},
        {{exportAnswers, root, exported, u"--grade"_s, u"小3"_s}, 2, u"使い方"_s},
        {{exportResults, folder.filePath(u"どこにもない塾"_s), exported}, 1, u"名簿を読めませんでした"_s},
        {{exportResults, root, folder.filePath(u"ない/成績.csv"_s)}, 1, u"に書き込めません"_s},
        {{exportAnswers, root, resultsFile}, 1, u"は塾のデータのファイルです"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_EQ(said.contains(u"使い方"_s), c.status == 2) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(exported)) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(fileBytes(resultsFile), results);
}

namespace {
// The hardest facts of a child, a period and a level, one a line; exactly
// one of a child, a grade and the school.
TEST_F(CommandLine, HardFactsSayTheHardestFactsOfEachLevel)
{
    ASSERT_EQ(export_school::write(root), QString());
    const QString hardFacts = u"hard-facts"_s;
    const struct {
        QStringList arguments;
        int status;
        QStringList lines; // among what it says
    } cases[] = {
        {{hardFacts, root, u"--student"_s, u"1"_s}, 0, // the last 30 days
         {u"苦手な問題  1 山田, 花子 (小3)"_s, u"2026-11-12 〜 2026-12-11   答え 1回"_s, u"レベル1  繰り上がりなし"_s,
          u"  6 + 2: あやしい, 1回中1回まちがい, 平均 2.5秒"_s}},
        {{hardFacts, root, u"--student"_s, u"1"_s, u"--from"_s, u"2026-03-01"_s}, 0,
         {u"2026-03-01 〜 2026-12-11   答え 2回"_s}},
        {{hardFacts, root, u"--student"_s, u"1"_s, u"--to"_s, u"2026-11-30"_s}, 0,
         {u"2026-11-01 〜 2026-11-30   答えはありません"_s}},
        {{hardFacts, root, u"--school"_s, u"--from"_s, u"2026-12-12"_s}, 1,
         {u"--from の日付 (2026-12-12) が --to の日付 (2026-12-11) より後です"_s}},
        {{hardFacts, root, u"--student"_s, u"1"_s, u"--from"_s, u"2026-12-02"_s}, 0,
         {u"2026-12-02 〜 2026-12-11   答えはありません"_s}},
        {{hardFacts, root, u"--school"_s, u"--level"_s, u"4"_s}, 0,
         {u"苦手な問題  塾全体"_s, u"レベル4  ＊－５"_s, u"  苦手な問題はありません"_s}},
        {{hardFacts, root, u"--student"_s, u"1"_s, u"--grade"_s, u"小3"_s}, 2, {u"使い方"_s}},
        {{hardFacts, root}, 2, {u"使い方"_s}},
        {{hardFacts, root, u"--school"_s, u"--level"_s, u"6"_s}, 2, {u"レベル「6」は 1 から 5 の数ではありません。"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments.join(' ').toStdString();
        const QStringList lines = said.split(u'\n');
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line) || (c.status != 0 && said.contains(line)))
                << line.toStdString() << " not in:\n" << said.toStdString();
    }
}
} // namespace

// A school on a disk that may only be read (a backup copy, a read-only
// mount) is read as any other: the reports and the answers' export open
// every file only to read it.
TEST_F(CommandLine, AReadOnlySchoolIsReadWhole)
{
    SmallFileSystem disk("2m");
    REQUIRE_SMALL_FILE_SYSTEM(disk);
    const QString readOnlyRoot = disk.filePath(u"塾データ"_s);
    ASSERT_EQ(export_school::write(readOnlyRoot), QString());
    ASSERT_TRUE(disk.makeReadOnly());
    const QString exported = folder.filePath(u"答え.csv"_s);
    EXPECT_EQ(run({u"hard-facts"_s, readOnlyRoot, u"--student"_s, u"1"_s}), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(u"  6 + 2: あやしい, 1回中1回まちがい"_s)) << said.toStdString();
    EXPECT_EQ(run({u"export-answers"_s, readOnlyRoot, exported}), 0) << said.toStdString();
    EXPECT_TRUE(said.startsWith(u"7 問分の答えを"_s)) << said.toStdString();
}

// The line the tool prints for the administrator, pasted into a shell where
// a function stands in for sudo: it runs exactly the join of that folder,
// whatever the folder's name holds, and nothing else.
TEST(AdministratorLine, PastedIntoAShellRunsExactlyTheJoin)
{
    QTemporaryDir shellFolder;
    const QString programFolder = u"/usr/lib/minamo drill's/ミナモドリル"_s;
    for (const QString& dataRoot : {u"/srv/塾 $(touch PWNED)"_s, u"/srv/`touch PWNED`"_s, u"/srv/it's; touch PWNED"_s,
                                    u"/srv/$HOME \\ \"a\""_s, u"/srv/ みなも塾 "_s}) {
        SCOPED_TRACE(dataRoot.toStdString());
        QProcess shell;
        shell.setWorkingDirectory(shellFolder.path());
        shell.start(u"/bin/bash"_s, {u"-c"_s, u"sudo() { printf '%s\\n' \"$@\"; }\n"_s +
                                                  administratorJoinCommand(dataRoot, programFolder)});
        ASSERT_TRUE(shell.waitForFinished());
        const QStringList ran = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(ran, (QStringList{u"minamo-school"_s, u"join"_s, dataRootItem(dataRoot), u"--program-folder"_s,
                                    programFolder}));
        EXPECT_FALSE(QFileInfo::exists(shellFolder.filePath(u"PWNED"_s)));
    }
}

// Text that would split or end a line of the settings or the path file is
// refused wherever it can come in, naming the character; nothing is written.
TEST_F(CommandLine, ControlCharactersAreRefusedInTheSchoolsTexts)
{
    const QStringList create{u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s};
    const struct {
        QStringList arguments;
        QString named;
    } cases[] = {
        {QStringList(create).replaceInStrings(u"みなも塾"_s, u"みなも\n塾"_s), u"U+000A"_s},
        {QStringList(create).replaceInStrings(u"pw"_s, u"p\tw"_s), u"U+0009"_s},
        {QStringList(create).replaceInStrings(u"pw"_s, QString(u"p"_s) + QChar(0x1A)), u"U+001A"_s},
        {QStringList(create).replaceInStrings(root, root + u"\n/etc"_s), u"U+000A"_s},
        {QStringList{u"join"_s, root + u"\r"_s, u"--program-folder"_s, programFolder}, u"U+000D"_s},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        EXPECT_EQ(run(row.arguments), 1);
        EXPECT_TRUE(said.contains(row.named)) << said.toStdString();
        EXPECT_FALSE(exists(kCommonSettingsFileName));
        EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));
    }
}

// As the administrator, join writes this computer's path file and does
// nothing else: no check of the tree or the folder opens a file there as
// root. What it writes must be an absolute path to an existing folder.
TEST_F(CommandLine, TheAdministratorsJoinOnlyWritesThePathFile)
{
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_TRUE(QDir().mkpath(root)); // no school in it: the teacher's own join checked the real one
    const QString probed = folder.filePath(u"probed"_s);
    environment.lockProbe = {u"/bin/sh"_s, {u"-c"_s, u"touch '%1'"_s.arg(probed)}};
    environment.administrator = true;
    const struct {
        QString dataRoot;
        int status;
    } cases[] = {
        {u"塾データ"_s, 1},               // relative
        {folder.filePath(u"無い"_s), 1}, // no such folder
        {root + u"\n"_s, 1},
        {root, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.dataRoot.toStdString());
        EXPECT_EQ(run({u"join"_s, row.dataRoot, u"--program-folder"_s, programFolder}), row.status)
            << said.toStdString();
        EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder).has_value(), row.status == 0);
    }
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), dataRootItem(root));
    EXPECT_FALSE(QFileInfo::exists(probed)) << "the folder check ran as the administrator";
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// A new school over an existing one: every file it would overwrite, and
// every number whose runs its roster would pass to another child (with its
// runs), is named before anything is written, and replaced only with
// --overwrite.
TEST_F(CommandLine, ANewRosterThatGivesANumbersRunsToAnotherChildNeedsOverwrite)
{
    const QStringList create{u"new"_s, root, u"--name"_s, u"みなも塾"_s, u"--password"_s, u"pw"_s};
    ASSERT_EQ(run(create), 0) << said.toStdString();
    const QString roster = QDir(root).filePath(kRosterFileName);
    ASSERT_EQ(writeBytes(realDisk(), roster, encodeLines({u"1,2017,0,0,\"山田 花子\",0,\"\",\"\""_s,
                                              u"2,2017,0,0,\"佐藤 太郎\",0,\"\",\"\""_s})),
              QString());
    ASSERT_EQ(writeBytes(realDisk(), QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName), runRecord(1)), QString());
    ASSERT_EQ(writeBytes(realDisk(), csv, u"番号,名前,生まれ年\n1,鈴木 一郎,2017\n2,田中 次郎,2017\n"_s.toUtf8()), QString());
    const QByteArray before = fileBytes(roster);

    EXPECT_EQ(run(create + QStringList{u"--roster"_s, csv}), 1);
    EXPECT_TRUE(said.contains(u"合格.wav"_s)) << "a recording the school may have made its own";
    EXPECT_TRUE(said.contains(u"番号 1: 「山田 花子」→「鈴木 一郎」"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"1 回"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"番号 2:"_s)) << "no runs, nothing to lose";
    EXPECT_EQ(fileBytes(roster), before);

    EXPECT_EQ(run(create + QStringList{u"--roster"_s, csv, u"--overwrite"_s}), 0) << said.toStdString();
    EXPECT_TRUE(decodeCp932(fileBytes(roster)).contains(u"鈴木 一郎"_s));
}
