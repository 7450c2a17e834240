#include "SchoolTree.h"

#include "drill/DrillRun.h"
#include "drill/ProblemGeneration.h"
#include "foundation/ProgramContext.h"
#include "platform/TextFile.h"
#include "school_files/SchoolPaths.h"
#include "teacher_tool/school/SchoolFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kDataFolderName = u"データ"_s;
const QString kMenuFolderName = u"起動"_s;

// ---------------------------------------------------------------- files

// The disk the demo school is written to.
PosixFileSystem& demoDisk()
{
    static PosixFileSystem disk;
    return disk;
}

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

// The level a child of a grade works on: one more every two grades.
int levelForGrade(int gradeNumber) { return std::clamp(1 + gradeNumber / 2, 1, kStartingLevels); }

// The grade for whom one fact of their level (2 + 7) is slow.
constexpr int kSlowFactGrade = 1;

bool chance(RandomSource& random, double percent) { return random.next() * 100 < percent; }
double between(RandomSource& random, double lo, double hi) { return lo + random.next() * (hi - lo); }

// A child's time for a problem is thinking, then a key for each digit and
// the judging Space. Thinking (ms, by level) is set so that a run with one
// slip at a pace of 1 takes about the level's target time.
constexpr std::array<int, kStartingLevels + 1> kThinkingMs{0, 430, 670, 650, 1300, 1500};
constexpr int kKeyMs = 250;
// What a run's clock counts beside the answers: the right-answer sound,
// and for a wrong answer its sound, reading the correction and "+" twice.
constexpr int kRightCueMs = 400;
constexpr int kCorrectionMs = 2500;
constexpr int kFirstAidMs = 3000; // a picture aid shows after 3 s without an answer

int digitsOf(int number) { return number >= 10 ? 2 : 1; }

// How a child does on one day: the time a problem usually takes them
// (times the thinking and typing), and how often they slip.
struct DayForm {
    double pace;
    double slipPercent;
};

// A wrong answer a child would type: one off, or the other operation.
int plausibleWrong(const JudgedAnswer& answer, int right, RandomSource& random)
{
    const int otherOperation = answer.Sign == '+' ? std::abs(answer.OperandA - answer.OperandB)
                                                  : answer.OperandA + answer.OperandB;
    if (otherOperation != 0 && chance(random, 30))
        return otherOperation;
    return right + (chance(random, 50) ? 1 : -1);
}

const DemoHardFact* hardFactOf(const std::vector<DemoHardFact>& facts, int studentNo, int level,
                               const JudgedAnswer& answer)
{
    const auto fact = std::find_if(facts.begin(), facts.end(), [&](const DemoHardFact& f) {
        return f.studentNo == studentNo && f.level == level && f.a == answer.OperandA && f.sign == answer.Sign &&
               f.b == answer.OperandB;
    });
    return fact == facts.end() ? nullptr : &*fact;
}

bool hasPictureAid(int level) { return level == 3 || level == 5; }

// One answer of a child to a problem drawn as the drill draws it.
JudgedAnswer answerOf(const Problem& problem, int studentNo, int level, const DayForm& form,
                      const std::vector<DemoHardFact>& hardFacts, RandomSource& random)
{
    JudgedAnswer answer;
    answer.OperandA = problem.DrawA;
    answer.OperandB = problem.DrawB;
    answer.Sign = problem.sign == u"－"_s ? '-' : '+';
    const DemoHardFact* hard = hardFactOf(hardFacts, studentNo, level, answer);
    answer.Empty = chance(random, 1); // Space pressed before a digit: judged as 0
    answer.Right = !answer.Empty && !chance(random, hard && hard->oftenWrong ? 50 : form.slipPercent);
    if (answer.Right)
        answer.Typed = problem.answer;
    else if (!answer.Empty)
        answer.Typed = plausibleWrong(answer, problem.answer, random);
    const int keys = answer.Empty ? 1 : digitsOf(static_cast<int>(answer.Typed)) + 1;
    const double usual = form.pace * (kThinkingMs[level] + kKeyMs * keys);
    const double times = hard && hard->slow ? between(random, 3, 4)
                         : answer.Empty     ? between(random, 0.3, 0.6)
                                            : between(random, 0.75, 1.3);
    answer.Milliseconds = static_cast<std::uint32_t>(usual * times);
    answer.AidShown = hasPictureAid(level) && answer.Milliseconds >= kFirstAidMs;
    return answer;
}

// A run's answers until it has 20 more right than wrong (a wrong answer
// takes one back, never below none), or `limit` answers for a run that
// times out.
std::vector<JudgedAnswer> runAnswers(int studentNo, int level, const DayForm& form, int limit,
                                     const std::vector<DemoHardFact>& hardFacts, RandomSource& random)
{
    std::vector<JudgedAnswer> answers;
    int lastOperandA = 0, completed = 0;
    while (completed < kProblemsPerRun && static_cast<int>(answers.size()) < limit) {
        const Problem problem = *drawProblem(level, lastOperandA, random);
        lastOperandA = problem.DrawA;
        const JudgedAnswer answer = answerOf(problem, studentNo, level, form, hardFacts, random);
        completed = answer.Right ? completed + 1 : std::max(completed - 1, 0);
        answers.push_back(answer);
    }
    return answers;
}

// The run's clock at its end: the answers and what came between them.
int runSeconds(const std::vector<JudgedAnswer>& answers)
{
    double ms = 0;
    for (const JudgedAnswer& answer : answers)
        ms += answer.Milliseconds + (answer.Right ? kRightCueMs : kCorrectionMs);
    return static_cast<int>(ms / 1000);
}

struct HistoryRun {
    ResultRecord record;
    std::vector<JudgedAnswer> answers;
};

// Children come on about two school days in three, do one or two runs and
// get faster and surer over the weeks; now and then a run times out after
// a few answers.
std::vector<HistoryRun> runHistory(const QDate& today, int days, const QString& schoolCode)
{
    StdRandomSource random;
    random.seed(static_cast<double>(today.toJulianDay()));
    const std::vector<DemoHardFact> hardFacts = demoHardFacts();
    std::vector<HistoryRun> runs;
    for (int back = days; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        const double progress = 1.0 - static_cast<double>(back) / days;
        for (const RosterPerson& person : rosterPeople()) {
            if (person.status == 1 || person.gradeNumber >= kTeacherGrade || !chance(random, 65))
                continue;
            const int level = levelForGrade(person.gradeNumber);
            for (int run = 0, count = chance(random, 50) ? 2 : 1; run < count; ++run) {
                const DayForm form{(1.5 - 0.6 * progress) * between(random, 0.9, 1.1), 3 - 2 * progress};
                const bool timesOut = chance(random, 4);
                const int limit = timesOut ? uniformInt(random, 4, 15) : INT_MAX;
                HistoryRun history;
                history.answers = runAnswers(person.studentNo, level, form, limit, hardFacts, random);
                ResultRecord& record = history.record;
                record.EntryDate = entryDateOf(day);
                record.EntryTime = entryTimeOf(QTime(15 + run, uniformInt(random, 0, 59)));
                record.StudentNo = static_cast<std::int16_t>(person.studentNo);
                record.Level = static_cast<std::int16_t>(level);
                record.Seconds = timesOut ? kNoTime : runSeconds(history.answers);
                record.ExtraA = recordText(schoolCode);
                runs.push_back(std::move(history));
            }
        }
    }
    return runs;
}

// The program's record files, but never flushed to disk: the tree's other
// files are not either, and a flush after each of a history's runs, two
// for its two files, took most of the generator's time.
class UnflushedRecordFile final : public RecordFile {
public:
    explicit UnflushedRecordFile(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}
    FileError lockWhole() override { return file_->lockWhole(); }
    void unlock() override { file_->unlock(); }
    FileError size(qint64& bytes) const override { return file_->size(bytes); }
    FileError read(qint64 offset, char* data, qint64 length, qint64& got) const override
    {
        return file_->read(offset, data, length, got);
    }
    FileError write(qint64 offset, const char* data, qint64 length) override
    {
        return file_->write(offset, data, length);
    }
    FileError flushToDisk() override { return FileError::none(); }
    FileError replaceContents(const QByteArray& bytes) override
    {
        return file_->replaceContents(bytes);
    }

private:
    std::unique_ptr<RecordFile> file_;
};

class UnflushedFileSystem final : public PosixFileSystem {
public:
    FileError openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file) override
    {
        return unflushed(PosixFileSystem::openRecordFile(path, file), file);
    }
    FileError openRecordFileLike(const QString& path, const QString& model, std::unique_ptr<RecordFile>& file) override
    {
        return unflushed(PosixFileSystem::openRecordFileLike(path, model, file), file);
    }

private:
    static FileError unflushed(const FileError& error, std::unique_ptr<RecordFile>& file)
    {
        if (!error)
            file = std::make_unique<UnflushedRecordFile>(std::move(file));
        return error;
    }
};

// Appends the history the way the program records a run: each run's
// answers and record through the locked append of the results file.
QString writeRunHistory(const QString& programData, const QDate& today, int days)
{
    ProgramContext program;
    AppContext& context = program.context();
    UnflushedFileSystem files;
    const ResultsStore store(files, WaitServices{context.hold, context.clock, context.program}, programData + u'/');
    for (const HistoryRun& run : runHistory(today, days, kDemoSchoolCode)) {
        if (const ResultsFailure failure = store.append(run.record, run.answers))
            return u"Cannot record the run history in %1: %2"_s.arg(store.filePath(), failure.error.text);
    }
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
    if (QString error = writeBytes(demoDisk(), path, encodeCp932(script)); !error.isEmpty())
        return error;
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::ExeOther;
    if (!QFile::setPermissions(path, mode))
        return u"Cannot make %1 executable"_s.arg(path);
    return {};
}

} // namespace

std::vector<DemoHardFact> demoHardFacts()
{
    std::vector<DemoHardFact> facts{
        {15, 3, 8, '+', 7, false, true},
        {15, 3, 9, '+', 6, true, false},
        {21, 2, 10, '-', 7, false, true},
    };
    for (const RosterPerson& person : rosterPeople()) {
        if (person.gradeNumber == kSlowFactGrade)
            facts.push_back({person.studentNo, levelForGrade(kSlowFactGrade), 2, '+', 7, true, false});
    }
    return facts;
}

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
        [&] { return writeTextFile(demoDisk(), joinPath(absoluteRoot, kPathFileName), pathFileLines(data)); },
        [&] {
            return writeTextFile(demoDisk(), joinPath(data, kCommonSettingsFileName),
                                 commonSettingsLines(demoSettings()));
        },
        [&] { return writeTextFile(demoDisk(), joinPath(data, kRosterFileName), rosterLines(options.today)); },
        [&] {
            return writeBytes(demoDisk(), joinPath(programData, kCriteriaFileName),
                              startingCriteriaBytes(options.minimumTimes));
        },
        [&] { return writeSoundFolder(demoDisk(), soundFolder); },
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
