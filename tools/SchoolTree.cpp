#include "SchoolTree.h"

#include "foundation/ProgramContext.h"
#include "foundation/ResultsRoutines.h"
#include "platform/TextFile.h"
#include "teacher_tool/SchoolFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kProgramFolderName = u"ミナモドリル"_s;
const QString kDataFolderName = u"データ"_s;
const QString kSoundFolderName = u"音フォルダ"_s;
const QString kMenuFolderName = u"起動"_s;

// ---------------------------------------------------------------- files

QString joinPath(const QString& folder, const QString& name)
{
    const QString base = QDir::cleanPath(folder);
    return base.endsWith(u'/') ? base + name : base + u'/' + name;
}

QString makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return u"Cannot create the folder %1"_s.arg(path);
    return {};
}

// -------------------------------------------------------- settings files

constexpr int kSchoolYearStartMonth = 4;
const QString kDemoSchoolCode = u"12345"_s;

SchoolSettings demoSettings()
{
    return {u"みなも塾"_s, kDemoSchoolCode, u"1234"_s, kSchoolYearStartMonth, true};
}

// ------------------------------------------------------------------ roster

struct RosterPerson {
    int studentNo;
    QString name;
    int gradeNumber; // 0 and below kindergarten, 1..6 primary, 7..9 lower secondary
    int status;      // 0 listed, 2 listed under the school's switch, 1 not listed
};

constexpr int kTeacherGrade = 30; // an adult's birth year

QList<RosterPerson> rosterPeople()
{
    return {
        {1, u"佐藤　大翔"_s, 9, 0},   {2, u"鈴木　美咲"_s, 9, 0},   {3, u"高橋　蓮"_s, 8, 0},
        {4, u"田中　陽菜"_s, 8, 0},   {5, u"伊藤　湊"_s, 7, 0},     {6, u"渡辺　結菜"_s, 7, 0},
        {7, u"山本　悠真"_s, 6, 0},   {8, u"中村葵"_s, 6, 0},       {9, u"小林　陽翔"_s, 6, 0},
        {10, u"加藤　凛"_s, 5, 0},    {11, u"吉田芽依"_s, 5, 0},    {12, u"山田　樹"_s, 5, 0},
        {15, u"佐々木　結"_s, 4, 0},  {16, u"山口　蒼"_s, 4, 0},    {17, u"松本　咲良"_s, 4, 0},
        {18, u"井上大和"_s, 3, 0},    {19, u"木村　莉子"_s, 3, 0},  {20, u"林　悠人"_s, 3, 0},
        {21, u"清水　心春"_s, 2, 0},  {22, u"山崎　陸"_s, 2, 0},    {23, u"森　陽葵"_s, 2, 0},
        {24, u"池田　颯"_s, 1, 0},    {25, u"橋本紬"_s, 1, 0},      {26, u"阿部　湊斗"_s, 1, 0},
        {30, u"石川　凪"_s, 0, 0},    {31, u"前田　杏"_s, 0, 0},    {32, u"藤田　律"_s, -1, 0},
        {33, u"小川　澪"_s, -2, 0},   {34, u"岡田　奏太"_s, 7, 2},  {35, u"後藤　美羽"_s, 3, 2},
        {36, u"長谷川　碧"_s, 9, 1},  {37, u"村上　紗良"_s, 6, 0},  {38, u"近藤　晴"_s, 4, 0},
        {39, u"石井ひなた"_s, 2, 0},  {40, u"坂本　拓海"_s, 8, 0},  {41, u"西村　蒼空"_s, 5, 0},
        {42, u"福田　一花"_s, 1, 0},
        {90, u"★田中先生"_s, kTeacherGrade, 0},
        {91, u"山本先生"_s, kTeacherGrade + 8, 0},
        {92, u"★佐藤　恵"_s, kTeacherGrade + 3, 0},
    };
}

int schoolYearOf(const QDate& today)
{
    return today.month() < kSchoolYearStartMonth ? today.year() - 1 : today.year();
}

QString rosterLine(const RosterPerson& person, int schoolYear)
{
    const int birthYear = schoolYear - person.gradeNumber - 6;
    return u"%1,%2,0,0,\"%3\",%4,\"\",\"\""_s.arg(person.studentNo).arg(birthYear).arg(person.name).arg(person.status);
}

QStringList rosterLines(const QDate& today)
{
    QStringList lines;
    for (const RosterPerson& person : rosterPeople())
        lines << rosterLine(person, schoolYearOf(today));
    return lines;
}

// ------------------------------------------------------------ run history

// The tool has no windows: a results-file failure is printed instead.
class ConsoleDialogs final : public Dialogs {
public:
    void showMessage(const QString& text, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    bool askOkCancel(const QString&, const QString&) override { return false; }
};

// The level a child of a grade works on: one more every two grades.
int levelForGrade(int gradeNumber) { return std::clamp(1 + gradeNumber / 2, 1, kStartingLevels); }

// Children come on about two school days in three, do one or two runs and
// get faster over the weeks; now and then a run times out.
std::vector<ResultRecord> runHistory(const QDate& today, int days, const QString& schoolCode)
{
    std::mt19937 random(static_cast<unsigned>(today.toJulianDay()));
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<ResultRecord> records;
    for (int back = days; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        const double progress = 1.0 - static_cast<double>(back) / days;
        for (const RosterPerson& person : rosterPeople()) {
            if (person.status == 1 || person.gradeNumber >= kTeacherGrade || !chance(65))
                continue;
            const int level = levelForGrade(person.gradeNumber);
            const int target = kStartingCriteria[level - 1].targetTime;
            for (int run = 0, runs = chance(50) ? 2 : 1; run < runs; ++run) {
                ResultRecord record;
                record.EntryDate = entryDateOf(day);
                record.EntryTime = entryTimeOf(QTime(15 + run, static_cast<int>(random() % 60)));
                record.StudentNo = static_cast<std::int16_t>(person.studentNo);
                record.Level = static_cast<std::int16_t>(level);
                const double pace = (1.6 - 0.7 * progress) * (0.85 + (random() % 31) / 100.0);
                record.Seconds = chance(4) ? kNoTime : static_cast<int>(target * pace);
                record.ExtraA = recordText(schoolCode);
                records.push_back(record);
            }
        }
    }
    return records;
}

// Appends the history the way the program records a run: through the
// locked append of the results file.
QString writeRunHistory(const QString& programData, const QDate& today, int days)
{
    ConsoleDialogs console;
    ProgramContext program(&console);
    program.state().ProgramDataFolder = programData + u'/';
    program.state().ProgramTitle = u"make_demo_school"_s;
    for (const ResultRecord& record : runHistory(today, days, kDemoSchoolCode))
        appendRecord(program.context(), record);
    return {};
}

// ------------------------------------------------------------- menu program

// Stands in for the school's menu program, which the drill starts when a
// child is done: it only notes each start with its arguments. A shell
// script needs LF line ends, so it is not written in the tree's text form.
QString writeMenuStandIn(const QString& menuFolder)
{
    const QString path = joinPath(menuFolder, u"プログラムメニューc.exe"_s);
    const QString script = u"#!/bin/sh\n"
                           "# Stand-in for the menu program: notes each start, then ends.\n"
                           "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/menu-started.log\"\n"
                           "exit 0\n"_s;
    if (QString error = writeBytes(path, encodeCp932(script)); !error.isEmpty())
        return error;
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::ExeOther;
    if (!QFile::setPermissions(path, mode))
        return u"Cannot make %1 executable"_s.arg(path);
    return {};
}

} // namespace

QString programFolder(const QString& root) { return joinPath(root, kProgramFolderName); }

QString dataRoot(const QString& root) { return joinPath(root, kDataFolderName) + u'/'; }

QString writeDemoSchool(const QString& root, const DemoSchoolOptions& options)
{
    if (!options.today.isValid())
        return u"No valid date to compute the grades from"_s;
    // The path file must name the data root absolutely: the program reads
    // it from its own folder, whatever the working folder is.
    const QString absoluteRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString data = dataRoot(absoluteRoot);
    const QString programData = joinPath(data, kProgramFolderName);
    const QString soundFolder = joinPath(data, kSoundFolderName);
    const QString menuFolder = joinPath(absoluteRoot, kMenuFolderName);
    if (!fitsCp932(data))
        return u"The path file cannot hold %1: not in code page 932"_s.arg(data);
    for (auto time = options.minimumTimes.cbegin(); time != options.minimumTimes.cend(); ++time) {
        if (time.key() < 1 || time.key() > kStartingLevels)
            return u"No level %1 in the criteria table (levels 1 to %2)"_s.arg(time.key()).arg(kStartingLevels);
        if (time.value() < 1)
            return u"A minimum time of %1 s for level %2: at least 1 s"_s.arg(time.value()).arg(time.key());
    }

    const std::function<QString()> steps[] = {
        [&] { return makeFolder(programFolder(absoluteRoot)); },
        [&] { return makeFolder(menuFolder); },
        [&] { return makeFolder(programData); },
        [&] { return writeTextFile(joinPath(absoluteRoot, u"パスデータ.txt"_s), pathFileLines(data)); },
        [&] { return writeTextFile(joinPath(data, u"共通データ.txt"_s), commonSettingsLines(demoSettings())); },
        [&] { return writeTextFile(joinPath(data, u"新名簿.txt"_s), rosterLines(options.today)); },
        [&] {
            return writeTextFile(joinPath(programData, u"タイム回数データ.txt"_s),
                                 startingCriteriaLines(options.minimumTimes));
        },
        [&] { return writeSoundFolder(soundFolder); },
        [&] { return writeMenuStandIn(menuFolder); },
        [&] { return options.historyDays > 0 ? writeRunHistory(programData, options.today, options.historyDays)
                                             : QString(); },
    };
    for (const auto& step : steps) {
        if (QString error = step(); !error.isEmpty())
            return error;
    }
    return {};
}
