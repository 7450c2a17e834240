// Saving the roster for the drill program, and the recorded runs that tie
// student numbers to results.
#include "teacher_tool/roster/RosterFile.h"

#include "platform/PosixFileSystem.h"
#include "platform/fakes/FakeFileSystem.h"
#include "support/FileBytes.h"
#include "teacher_tool/RosterTestSupport.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Each test gets a fresh temporary folder as its data root and writes through the real POSIX file
// system. The save time is fixed, so the names of kept copies can be predicted. The two entries
// cover padding with ordinary and ideographic spaces, characters outside ASCII, a negative number,
// fields already padded to 20 and an empty note.
class SavedRoster : public ::testing::Test {
protected:
    // The members are initialised in the order they are declared, so the folder must come first:
    // dataRoot and rosterPath are built from its path.
    QTemporaryDir folder;
    // The trailing slash is needed because file names are appended to the root directly, with no
    // separator added.
    QString dataRoot = folder.path() + u'/';
    QString rosterPath = dataRoot + kRosterFileName;
    PosixFileSystem files;
    const QDateTime saveTime{QDate(2026, 12, 11), QTime(18, 30, 5)};
    const std::vector<RosterEntry> roster = {
        {12, 2014, 0, 0, u"  井上　大和 "_s, RosterStatus::Listed, u"①～"_s, {}},
        {7, 2019, 3, -4, u"森"_s.leftJustified(20), RosterStatus::ListedUnderSwitch, u"a b"_s.leftJustified(20), u"－"_s},
    };

    // A failed ASSERT here returns only from this helper, so the calling test goes on with
    // whatever file is there.
    void putRoster(const QByteArray& bytes)
    {
        QFile file(rosterPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Entries come back sorted by name, so expected lists must be written in name order.
    QStringList keptCopies() const { return QDir(dataRoot).entryList({u"新名簿_*"_s}, QDir::Files, QDir::Name); }
};

// 井上　大和 ① ～ 森 － in code page 932.
const QByteArray kExpectedRoster = "12,2014,0,0,\"\x88\xE4\x8F\xE3\x81\x40\x91\xE5\x98\x61\",0,\"\x87\x40\x81\x60\",\"\"\r\n"
                                   "7,2019,3,-4,\"\x90\x58\",2,\"a b\",\"\x81\x7C\"\r\n";
} // namespace

TEST_F(SavedRoster, IsCodePage932InTheDrillProgramsFormAndReadsBackTheSame)
{
    // No as-read file is passed, and the folder is empty, so nothing stands in the way of this
    // first save.
    const RosterSave save = saveRoster(files, dataRoot, roster, saveTime);
    // On failure, the message shows both the validation problems and the file error, whichever one
    // caused the refusal.
    ASSERT_TRUE(save.saved()) << save.problems.join(u'\n').toStdString() << save.error.text.toStdString();
    EXPECT_EQ(fileBytes(rosterPath), kExpectedRoster);
    EXPECT_TRUE(save.keptCopyPath.isEmpty()) << "a first roster has nothing to keep";
    EXPECT_EQ(keptCopies(), QStringList());

    std::vector<RosterEntry> read;
    // readRosterFile returns an error value that tests false on success.
    ASSERT_FALSE(readRosterFile(files, dataRoot, read));
    std::vector<RosterEntry> expected = roster;
    // Each read-back name and note has its leading and trailing whitespace removed and is then
    // padded to 20. For example, the first name loses its outer spaces but keeps its inner
    // ideographic space.
    for (RosterEntry& entry : expected)
        for (QString* text : {&entry.Name, &entry.Note1, &entry.Note2})
            *text = text->trimmed().leftJustified(20); // as the drill program fills them up
    EXPECT_EQ(entryTexts(read), entryTexts(expected));
}

TEST_F(SavedRoster, KeepsEveryOldRosterAsADatedCopy)
{
    // This stands for a roster written before the tool's first save, so the save has something to
    // keep.
    const QByteArray oldest = "1,2015,0,0,\"\x90\x58\",0,\"\",\"\"\r\n";
    putRoster(oldest);
    const RosterSave first = saveRoster(files, dataRoot, roster, saveTime);
    ASSERT_TRUE(first.saved());
    // The copy's name carries the save time to the minute, with the seconds dropped, so 18:30:05
    // gives 1830.
    EXPECT_EQ(first.keptCopyPath, dataRoot + u"新名簿_20261211-1830.txt"_s);
    EXPECT_EQ(fileBytes(first.keptCopyPath), oldest);

    // A second save in the same minute keeps the first save's roster beside the earlier copy.
    const RosterSave second = saveRoster(files, dataRoot, {roster[0]}, saveTime.addSecs(20));
    ASSERT_TRUE(second.saved());
    EXPECT_EQ(second.keptCopyPath, dataRoot + u"新名簿_20261211-1830_2.txt"_s);
    // This copy holds what the first save wrote, not the oldest roster.
    EXPECT_EQ(fileBytes(second.keptCopyPath), kExpectedRoster);
    EXPECT_EQ(fileBytes(first.keptCopyPath), oldest);
    EXPECT_EQ(keptCopies(), (QStringList{u"新名簿_20261211-1830.txt"_s, u"新名簿_20261211-1830_2.txt"_s}));
    // The three files are the roster and the two copies, so any file used while writing must be
    // gone.
    EXPECT_EQ(QDir(dataRoot).entryList(QDir::Files).size(), 3) << "no temporary file is left behind";
}

TEST_F(SavedRoster, RefusesWhatTheDrillProgramWouldMisreadAndWritesNothing)
{
    const struct {
        RosterEntry entry;
        QString problem;
    } cases[] = {
        {{0, 2014, 0, 0, u"森"_s, RosterStatus::Listed, {}, {}}, u"行 2: 番号 0 は 1～5000 の外です"_s},
        {{12, 2014, 0, 0, u"森"_s, RosterStatus::Listed, {}, {}}, u"行 2: 番号 12 は行 1 でも使われています"_s},
        {{13, 999, 0, 0, u"森"_s, RosterStatus::Listed, {}, {}}, u"行 2: 生まれ年 999 は4桁の年ではありません"_s},
        {{13, 2014, 40000, 0, u"森"_s, RosterStatus::Listed, {}, {}}, u"行 2: 予備欄か状態の数が大きすぎます"_s},
        {{13, 2014, 0, 0, u" "_s, RosterStatus::Listed, {}, {}}, u"行 2: 名前がありません"_s},
        {{13, 2014, 0, 0, u"森/林"_s, RosterStatus::Listed, {}, {}}, u"行 2: 名前に「/」は使えません"_s},
        {{13, 2014, 0, 0, u"森"_s, RosterStatus::Listed, u"a\"b"_s, {}}, u"行 2: メモ1に「\"」は使えません"_s},
        {{13, 2014, 0, 0, u"森\t林"_s, RosterStatus::Listed, {}, {}}, u"行 2: 名前に制御文字 (U+0009) は使えません"_s},
        {{13, 2014, 0, 0, u"森"_s, RosterStatus::Listed, {}, u"a\u001Ab"_s}, u"行 2: メモ2に制御文字 (U+001A) は使えません"_s},
        {{13, 2014, 0, 0, u"森"_s, RosterStatus::Listed, {}, u"🍎"_s}, u"行 2: メモ2の文字「🍎」(U+1F34E) は名簿に書けません"_s},
    };
    // A roster already on disk shows that a refused save neither overwrites it nor keeps a copy of
    // it.
    const QByteArray before = "1,2015,0,0,\"\x90\x58\",0,\"\",\"\"\r\n";
    putRoster(before);
    for (const auto& c : cases) {
        // Every case uses the same file, which is checked only after the loop, so a write by any
        // single case would show there.
        const RosterSave save = saveRoster(files, dataRoot, {roster[0], c.entry}, saveTime);
        EXPECT_FALSE(save.saved());
        // Each case must produce exactly one problem, with nothing else reported.
        EXPECT_EQ(save.problems, QStringList{c.problem});
    }
    EXPECT_EQ(fileBytes(rosterPath), before);
    EXPECT_EQ(keptCopies(), QStringList());
}

// A save replaces only the roster file its entries were read from: one
// that another save has written, made or removed since is left as it is.
TEST_F(SavedRoster, ReplacesOnlyTheRosterFileItWasReadFrom)
{
    const QByteArray read = "1,2015,0,0,\"\x90\x58\",0,\"\",\"\"\r\n";
    const QByteArray savedElsewhere = read + "2,2016,0,0,\"\x90\x58\",0,\"\",\"\"\r\n";
    // Both existence and content are compared, so an empty file differs from a missing one, and
    // each differs from the bytes that were read.
    const struct {
        const char* why;
        // A default RosterFileBytes means no roster file existed when the entries were read.
        RosterFileBytes asRead;
        std::optional<QByteArray> onDisk; // nothing: no roster file
        bool saved;
    } cases[] = {
        {"the roster read", {true, read}, read, true},
        {"still no roster", {}, std::nullopt, true},
        {"rewritten since", {true, read}, savedElsewhere, false},
        {"emptied since", {true, read}, QByteArray(), false},
        {"removed since", {true, read}, std::nullopt, false},
        {"made since", {}, read, false},
        {"an empty one made since", {}, QByteArray(), false},
    };
    // The file is reset for each case: removed, then written only when onDisk holds bytes.
    for (const auto& c : cases) {
        QFile::remove(rosterPath);
        if (c.onDisk)
            putRoster(*c.onDisk);
        const RosterSave save = saveRoster(files, dataRoot, roster, saveTime, c.asRead);
        EXPECT_EQ(save.saved(), c.saved) << c.why;
        // A changed file is a refusal, not a file error: changedSinceRead is set and error stays
        // empty.
        EXPECT_EQ(save.changedSinceRead, !c.saved) << c.why;
        EXPECT_FALSE(save.error) << c.why;
        // After a refusal, save.file describes the file as it was found. After a save, it holds
        // the bytes written, so a caller can compare against them next time.
        const RosterFileBytes expectedFile = c.saved ? RosterFileBytes{true, kExpectedRoster}
                                                     : RosterFileBytes{c.onDisk.has_value(), c.onDisk.value_or("")};
        EXPECT_EQ(save.file, expectedFile) << c.why << ": the roster file as the save left it";
        EXPECT_EQ(QFile::exists(rosterPath), c.saved || c.onDisk.has_value()) << c.why;
        EXPECT_EQ(fileBytes(rosterPath), c.saved ? kExpectedRoster : c.onDisk.value_or("")) << c.why;
        // A copy is kept only when a save replaces an existing file. Saving into an empty folder
        // keeps nothing.
        EXPECT_EQ(keptCopies().size(), c.saved && c.onDisk ? 1 : 0) << c.why;
        // Copies are removed so the next case's count starts at zero.
        for (const QString& copy : keptCopies())
            QFile::remove(dataRoot + copy);
    }
}

// Lines the drill program skips are counted, so the teacher hears of them
// before a save leaves them out.
TEST_F(SavedRoster, ReadForEditingCountsTheLinesTheDrillProgramSkips)
{
    // Three lines follow the good ones: one with a non-numeric year, one cut short and one blank.
    // Only the first two count as skipped, so the blank line is not reported.
    putRoster(kExpectedRoster + "13,20x4,0,0,\"a\",0,\"\",\"\"\r\n14,2015\r\n\r\n");
    const RosterRead read = readRosterForEditing(files, dataRoot);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.skippedLines, 2);
    // The bytes kept include the skipped lines, so a later save compares against the whole file as
    // read.
    EXPECT_EQ(read.file, (RosterFileBytes{true, fileBytes(rosterPath)}));
    // A missing data folder gives NotFound and a default RosterFileBytes, which a save then treats
    // as expecting no roster file.
    const RosterRead none = readRosterForEditing(files, dataRoot + u"gone/"_s);
    EXPECT_EQ(none.error.kind, FileError::Kind::NotFound);
    EXPECT_EQ(none.file, RosterFileBytes{}) << "a save expects no roster file";
}

TEST_F(SavedRoster, AMissingDataFolderIsAnError)
{
    // Validation problems and file errors are reported apart. A missing folder gives only the
    // error.
    const RosterSave save = saveRoster(files, dataRoot + u"gone/"_s, roster, saveTime);
    EXPECT_FALSE(save.saved());
    EXPECT_TRUE(save.problems.isEmpty());
    EXPECT_EQ(save.error.kind, FileError::Kind::NotFound);
}

namespace {
// This builds one encoded result record with a fixed entry date, defaulting to 30 seconds. The
// buffer is zero-filled first, so any field not set here is zero.
QByteArray recordOf(int studentNo, int level, int seconds = 30)
{
    ResultRecord record;
    record.EntryDate = entryDateOf(QDate(2026, 5, 1));
    record.StudentNo = static_cast<std::int16_t>(studentNo);
    record.Level = static_cast<std::int16_t>(level);
    record.Seconds = seconds;
    QByteArray bytes(kRecordSize, '\0');
    encodeRecord(record, bytes.data());
    return bytes;
}
} // namespace

TEST(StudentRuns, CountsTheRecordsOfEachStudentNumber)
{
    FakeFileSystem files;
    const QString dataRoot = u"/school/"_s;
    QByteArray records;
    // The level cycles through 1, 2 and 3, which does not change the count.
    for (int run = 0; run < 1500; ++run) // more than one slice of the reader
        records += recordOf(12, 1 + run % 3);
    // A record carrying kUncountedRunSeconds still adds one run for number 5000.
    records += recordOf(5000, 35, kUncountedRunSeconds) + recordOf(13, 2);
    // None of the records with level 0, a negative student number or negative seconds is expected
    // to count for any student.
    records += recordOf(14, 0) + recordOf(-3, 1) + recordOf(15, 1, -1); // no one's runs
    // These 20 bytes are less than a whole record. The count for 13 stays at 1, so the trailing
    // part is dropped.
    records += recordOf(13, 1).left(20);                                 // a torn end
    // The results file is looked up inside the program data folder derived from the data root, not
    // in the root itself.
    files.put(programDataFolderOf(dataRoot) + kResultsFileName, records);

    QString error;
    const RunCounts counts = recordedRunsOf(files, dataRoot, error).value();
    EXPECT_EQ(counts[12], 1500);
    EXPECT_EQ(counts[13], 1);
    EXPECT_EQ(counts[5000], 1);
    // The check on number 0 makes sure the record for -3 is not counted under 0.
    EXPECT_EQ(counts[14] + counts[15] + counts[0], 0);
}

TEST(StudentRuns, RemovingAStudentWithRunsHidesItInstead)
{
    const std::vector<RosterEntry> roster = {{12, 2014, 0, 0, u"山田"_s, RosterStatus::Listed, {}, {}},
                                             {13, 2014, 0, 0, u"川口"_s, RosterStatus::ListedUnderSwitch, {}, {}}};
    // The status integers follow from these cases: Listed is 0, Hidden is 1 and ListedUnderSwitch
    // is 2. A student with no runs is deleted; one with runs stays but is set to 1.
    const struct {
        int studentNo;
        int runs;
        StudentRemoval removal;
        QList<int> statuses; // what stays, by line
    } cases[] = {
        {12, 0, StudentRemoval::Deleted, {2}},
        {13, 4, StudentRemoval::Hidden, {0, 1}},
        {14, 0, StudentRemoval::NotInRoster, {0, 2}},
    };
    for (const auto& c : cases) {
        // A fresh copy is made for each case so removals do not build up.
        std::vector<RosterEntry> changed = roster;
        EXPECT_EQ(removeStudent(changed, c.studentNo, c.runs), c.removal) << c.studentNo;
        QList<int> statuses;
        for (const RosterEntry& entry : changed)
            statuses << static_cast<int>(entry.Status);
        EXPECT_EQ(statuses, c.statuses) << c.studentNo;
    }
}
