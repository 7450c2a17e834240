// The data maintenance screen: its rows, the edit panel, corrections and
// deletes, and the way in from the student menu's password panel.
#include "maintenance/FrmData.h"

#include "foundation/ResultsRoutines.h"
#include "foundation/ScreenNames.h"
#include "platform/TextFile.h"
#include "roster/NameList.h"

#include "results/ResultsTestSupport.h"
#include "results/RunAnswers.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Student numbers that have roster lines; 40 is a third one, with status 1.
constexpr int kStudent = 21;
constexpr int kClassmate = 22;
// The roster is read from this folder.
const QString kDataRoot = u"/data/"_s;

// A roster line has these fields: number, birth year, two zeros, the quoted name, the status, and
// two empty quoted fields.
QString rosterLine(int studentNo, int birthYear, const QString& name, int status = 0)
{
    return u"%1,%2,0,0,\"%3\",%4,\"\",\"\""_s.arg(studentNo).arg(birthYear).arg(name).arg(status);
}

// Each record's seconds tell it apart: record n has 10 × n seconds.
ResultRecord numbered(int number, int level = 1)
{
    // Record n falls on day 1 + n and has 10 × n seconds, so record 4 shows the 5th and 40
    // seconds.
    ResultRecord record = runRecord(QDate(2026, 12, 1 + number), kStudent, level, 10 * number);
    // EntryTime is a fraction of a day: for n = 1 it is (32400 + 300 + 1) / 86400, which is shown
    // as 9:05:01.
    record.EntryTime = (9 * 3600 + 5 * 60 + number) / 86400.0;
    // ExtraA carries the same code as state.SchoolCode, so the rows show the school's own name
    // instead of 他塾.
    record.ExtraA = recordText(u"12345"_s);
    return record;
}

// Record 2 has level 0 and gets no row, so row 0 is record 1 and each row r ≥ 1 is record r + 2.
std::vector<ResultRecord> fiveWithLevel0AtTwo()
{
    return {numbered(1), numbered(2, 0), numbered(3), numbered(4), numbered(5)};
}

class Maintenance : public ::testing::Test {
protected:
    ResultsTest test;
    int menuShows = 0;

    void SetUp() override
    {
        SharedState& state = test.state;
        state.DataRoot = kDataRoot;
        state.SchoolCode = u"12345"_s;
        state.SchoolName = u"みなも塾"_s;
        state.SchoolYearStartMonth = 4;
        // School year 2026: born in the school year 2018, a child is in grade 2.
        writeRoster({rosterLine(kStudent, 2018, u"清水　心春"_s), rosterLine(kClassmate, 2019, u"山崎　陸"_s),
                     rosterLine(40, 2017, u"長谷川こころ"_s, 1)});
        test.navigator.registerScreen(ScreenNames::FrmData, [this] { return std::make_unique<FrmData>(test.context); });
        test.navigator.registerScreen(ScreenNames::seisekitime1,
                                      [this] { return std::make_unique<RecordingScreen>(&menuShows); });
    }
    // Closed screens are deleted later; flushing here destroys them before the next test.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void writeRoster(const QStringList& lines) { test.files.put(kDataRoot + kRosterFileName, encodeLines(lines)); }
    void store(const std::vector<ResultRecord>& records) { test.files.put(kTestResultsFile, recordBytes(records)); }
    // Decodes whatever bytes the fake file system holds now, including writes made by the screen.
    std::vector<ResultRecord> stored() const { return decodedRecords(test.files.contents(kTestResultsFile)); }

    FrmData& open()
    {
        test.navigator.show(ScreenNames::FrmData);
        return test.navigator.screen<FrmData>(ScreenNames::FrmData);
    }

    // Reads the first column's text of every model row, including rows not scrolled into view.
    static QStringList rows(const FrmData& screen)
    {
        QStringList texts;
        const QAbstractItemModel& model = *screen.List1->model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 0).data().toString();
        return texts;
    }
    static int currentRow(const FrmData& screen) { return screen.List1->currentIndex().row(); }

    // scrollTo is needed for rows outside the viewport, such as row 9999. A single click comes
    // first, as it does with a real mouse.
    static void doubleClickRow(FrmData& screen, int row)
    {
        const QModelIndex index = screen.List1->model()->index(row, 0);
        screen.List1->scrollTo(index);
        const QPoint at = screen.List1->visualRect(index).center();
        QTest::mouseClick(screen.List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(screen.List1->viewport(), Qt::LeftButton, {}, at);
    }
};

// What the screen is asked to do in a case, and what the file, the rows
// and the selection are afterwards.
struct EditCase {
    const char* name;
    std::vector<ResultRecord> records;
    // This is a list row, not a record number; see fiveWithLevel0AtTwo for how rows map to
    // records.
    int doubleClickedRow;
    std::function<void(FrmData&)> act;
    std::vector<ResultRecord> expectedFile;
    QStringList expectedNumbers; // the number column of every row
    // The list's current row after the action.
    int expectedSelectedRow;
};

TEST_F(Maintenance, EditsAndDeletesLeaveTheFileRowsAndSelectionAsTheTeacherExpects)
{
    // Copies the record, changing only its seconds and student, so the date, time and level stay
    // as they were.
    const auto corrected = [](ResultRecord record, int seconds, int student) {
        record.Seconds = seconds;
        record.StudentNo = static_cast<std::int16_t>(student);
        return record;
    };
    const auto deleting = [](FrmData& screen) { screen.Command3->click(); };
    // Returns an action that types the seconds and presses the write button.
    const auto secondsTyped = [](const QString& text) {
        return [text](FrmData& screen) {
            screen.Text1[1]->setText(text);
            screen.Command2->click();
        };
    };
    const std::vector<ResultRecord> five = fiveWithLevel0AtTwo();
    // With five records, row 1 is record 3 and row 3 is record 5. Deleting record 3 leaves records
    // 1, 2, 4 and 5, shown as rows 1, 3 and 4. Halves go to the even number, so 12.5 becomes 12
    // and 13.5 becomes 14, and text that is not a number becomes 0.
    const EditCase cases[] = {
        {"a level-0 record has no row; the row of record 3 edits record 3", five, 1,
         [](FrmData& screen) { EXPECT_EQ(screen.Label1->text(), u"3"_s); }, five,
         {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 1},
        {"deleting record 3 of 5 selects the old record 4, now record 3", five, 1, deleting,
         {five[0], five[1], five[3], five[4]}, {u"   1"_s, u"   3"_s, u"   4"_s}, 1},
        {"deleting the last record selects the new last row", five, 3, deleting,
         {five[0], five[1], five[2], five[3]}, {u"   1"_s, u"   3"_s, u"   4"_s}, 2},
        {"twelve and a half seconds are stored as 12", five, 2, secondsTyped(u"12.5"_s),
         {five[0], five[1], five[2], corrected(five[3], 12, kStudent), five[4]},
         {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 2},
        {"thirteen and a half seconds are stored as 14", five, 2, secondsTyped(u"13.5"_s),
         {five[0], five[1], five[2], corrected(five[3], 14, kStudent), five[4]},
         {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 2},
        {"a text that is no number stores 0 seconds", five, 0, secondsTyped(u"abc"_s),
         {corrected(five[0], 0, kStudent), five[1], five[2], five[3], five[4]},
         {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 0},
        {"another student of the roster is written; date, time and level stay", five, 3,
         [](FrmData& screen) {
             // setCurrentIndex does not emit activated, so it is emitted by hand for the grade
             // label to update. School year 2026 minus birth year 2019 minus 6 gives grade 1.
             screen.Combo1->setCurrentIndex(1);
             screen.Combo1->activated(1);
             EXPECT_EQ(screen.Label2[4]->text(), u"小１"_s);
             screen.Command2->click();
         },
         {five[0], five[1], five[2], five[3], corrected(five[4], 50, kClassmate)},
         {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 3},
        {"cancelling the question deletes nothing", five, 1,
         [this, deleting](FrmData& screen) {
             // The fake dialog answers Cancel to the delete question.
             test.dialogs.answers = {false};
             deleting(screen);
             EXPECT_TRUE(screen.Picture3->isVisible());
         },
         five, {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 1},
        {"キャンセル closes the panel without writing", five, 1,
         [](FrmData& screen) {
             screen.Text1[1]->setText(u"7"_s);
             screen.Command6->click();
         },
         five, {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 1},
        {"a student typed without \"/\" is refused and nothing is written", five, 1,
         [](FrmData& screen) {
             // Text typed without "/" does not pick a roster line, so the write is refused and the
             // panel stays open.
             screen.Combo1->setCurrentText(u"22"_s);
             screen.Command2->click();
             EXPECT_TRUE(screen.Picture3->isVisible());
         },
         five, {u"   1"_s, u"   3"_s, u"   4"_s, u"   5"_s}, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.records);
        test.dialogs = {};
        // Closing all screens makes open build a new FrmData that reads this case's file.
        test.navigator.closeAll();
        FrmData& screen = open();
        doubleClickRow(screen, c.doubleClickedRow);
        ASSERT_TRUE(screen.Picture3->isVisible());
        c.act(screen);
        EXPECT_EQ(stored(), c.expectedFile);
        QStringList numbers;
        // With fewer than 10000 records the number column is four characters wide.
        for (const QString& row : rows(screen))
            numbers << row.left(4);
        EXPECT_EQ(numbers, c.expectedNumbers);
        EXPECT_EQ(currentRow(screen), c.expectedSelectedRow);
    }
}

TEST_F(Maintenance, RowsShowEveryFieldInItsColumn)
{
    ResultRecord other = numbered(2);
    other.ExtraA = recordText(u"99999"_s);
    ResultRecord timeOut = numbered(3);
    // kNoTime is shown as 99999秒.
    timeOut.Seconds = kNoTime;
    // A student with no roster line shows a blank name and no grade.
    timeOut.StudentNo = 4321; // no line of the roster
    store({numbered(1), other, timeOut});
    FrmData& screen = open();
    EXPECT_EQ(screen.windowTitle(), u"v"_s);
    EXPECT_EQ(screen.Label5->text(), u"ダブルクリックすると変更、消去できます"_s);
    EXPECT_EQ(rows(screen), (QStringList{
                                u"   1 2026/12/02　  9:05:01ﾚﾍﾞﾙ1　   10秒 　  21 清水　心春　 小２++みなも塾"_s,
                                u"   2 2026/12/03　  9:05:02ﾚﾍﾞﾙ1　   20秒 　  21 清水　心春　 小２++他塾"_s,
                                u"   3 2026/12/04　  9:05:03ﾚﾍﾞﾙ1　99999秒 　4321 　　　　　 ++みなも塾"_s,
                            }));
    // Without a school code no record is the school's own.
    test.state.SchoolCode.clear();
    test.navigator.closeAll();
    // With the code cleared, even a record carrying 12345 is shown as 他塾.
    EXPECT_TRUE(rows(open())[0].endsWith(u"小２++他塾"_s));
}

TEST_F(Maintenance, TheStudentBoxListsEveryRosterLineAndNamesAreCutToSix)
{
    store({runRecord(test.today(), 40, 2, 33)});
    FrmData& screen = open();
    // The status-1 line is listed too, giving three items.
    ASSERT_EQ(screen.Combo1->count(), 3); // the line of status 1 too
    EXPECT_EQ(screen.Combo1->itemText(0), u"21 /  清水　心春"_s);
    // The name is six characters long and is shown whole.
    EXPECT_EQ(screen.Combo1->itemText(2), u"40 /  長谷川こころ"_s);
    // Birth year 2017 in school year 2026 gives grade 3.
    EXPECT_TRUE(rows(screen)[0].contains(u"  40 長谷川こころ 小３++"_s));
}

TEST_F(Maintenance, InFebruaryTheGradesAreThoseOfTheNameList)
{
    // The clock moves 70 days on, with the school year still starting in month 4.
    test.clock.advance(qint64(70) * 24 * 3600 * 1000); // 2027-02-17: still the school year 2026
    store({runRecord(test.today(), kStudent, 1, 30), runRecord(test.today(), kClassmate, 1, 31)});
    std::vector<RosterEntry> roster;
    ASSERT_FALSE(readRosterFile(test.files, kDataRoot, roster));
    // SchoolYear is set on the state before buildNameList fills StudentGrades, which the rows are
    // compared with.
    test.state.SchoolYear = SchoolYearOn(test.today(), test.state.SchoolYearStartMonth);
    buildNameList(test.state, roster, 0, u"全学年"_s, false);

    const QStringList shown = rows(open());
    EXPECT_TRUE(shown[0].endsWith(test.state.StudentGrades[kStudent] + u"++他塾"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(test.state.StudentGrades[kClassmate] + u"++他塾"_s)) << shown[1].toStdString();
    EXPECT_EQ(test.state.StudentGrades[kStudent], u"小２"_s);
}

TEST_F(Maintenance, TheEditPanelShowsTheDoubleClickedRecord)
{
    store(fiveWithLevel0AtTwo());
    FrmData& screen = open();
    // Until a row is double-clicked, the panel is hidden and the write and delete buttons are
    // disabled.
    EXPECT_FALSE(screen.Picture3->isVisible());
    EXPECT_FALSE(screen.Command2->isEnabled());
    EXPECT_FALSE(screen.Command3->isEnabled());
    // Row 2 is record 4: 40 seconds, on the 5th.
    doubleClickRow(screen, 2);
    EXPECT_EQ(screen.Label1->text(), u"4"_s);
    EXPECT_EQ(screen.Label2[0]->text(), u"秒"_s);
    EXPECT_EQ(screen.Label2[1]->text(), u"1ﾚﾍﾞﾙ"_s);
    EXPECT_EQ(screen.Label2[2]->text(), u"2026/12/05"_s);
    EXPECT_EQ(screen.Label2[4]->text(), u"小２"_s);
    EXPECT_EQ(screen.Combo1->currentText(), u"21 /  清水　心春"_s);
    EXPECT_EQ(screen.Text1[1]->text(), u"40"_s);
    EXPECT_EQ(screen.VScroll1->value(), 40);
    // The bar runs from 0 to 6000 with a page step of 10, so one page step up from 40 gives 50.
    EXPECT_EQ(screen.VScroll1->maximum(), 6000);
    EXPECT_EQ(screen.VScroll1->pageStep(), 10);
    EXPECT_TRUE(screen.Command2->isEnabled() && screen.Command3->isEnabled());
    screen.VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(screen.Text1[1]->text(), u"50"_s);
    // A single click on a row closes the panel.
    const QModelIndex first = screen.List1->model()->index(0, 0);
    // A single click on any row closes the panel.
    QTest::mouseClick(screen.List1->viewport(), Qt::LeftButton, {}, screen.List1->visualRect(first).center());
    EXPECT_FALSE(screen.Picture3->isVisible());
}

TEST_F(Maintenance, ATimeOutKeepsItsSecondsUntilTheBarIsMoved)
{
    ResultRecord timeOut = numbered(1);
    timeOut.Seconds = kNoTime;
    store({timeOut});
    FrmData& screen = open();
    doubleClickRow(screen, 0);
    // The text shows 99999, while the bar stops at its maximum of 6000.
    EXPECT_EQ(screen.Text1[1]->text(), u"99999"_s);
    EXPECT_EQ(screen.VScroll1->value(), 6000);
    // Writing without moving the bar keeps kNoTime rather than 6000.
    screen.Command2->click(); // the true value is written back
    EXPECT_EQ(stored()[0].Seconds, kNoTime);
    doubleClickRow(screen, 0);
    screen.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One step down from 6000 gives 5999; the original seconds are lost once the bar moves.
    EXPECT_EQ(screen.Text1[1]->text(), u"5999"_s);
}

TEST_F(Maintenance, SecondsOutsideTheRecordsRangeAreRefused)
{
    store({numbered(1)});
    FrmData& screen = open();
    // The panel is reopened for each text. "-3" and "100000" are refused with a message, so the
    // record keeps its 10 seconds.
    for (const QString& text : {u"-3"_s, u"100000"_s, u"1e9"_s}) {
        doubleClickRow(screen, 0);
        screen.Text1[1]->setText(text);
        screen.Command2->click();
        EXPECT_EQ(stored()[0].Seconds, text == u"1e9"_s ? 1 : 10) << text.toStdString(); // "1e9" reads as 1
    }
    // One message each for "-3" and "100000"; "1e9" is written as 1.
    EXPECT_EQ(test.dialogs.messages.size(), 2);
}

// Another computer deleted a run between the list and the teacher's click:
// record 3 is now another run.
TEST_F(Maintenance, ARecordChangedMeanwhileIsNotOverwritten)
{
    const std::vector<ResultRecord> five = fiveWithLevel0AtTwo();
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "correction");
        store(five);
        test.dialogs = {};
        test.navigator.closeAll();
        FrmData& screen = open();
        doubleClickRow(screen, 1);
        // Position 3 now holds the old record 4, so writing there would overwrite a different run.
        const std::vector<ResultRecord> meanwhile = {five[0], five[1], five[3], five[4]};
        // The file changes after the double-click but before the write or delete.
        store(meanwhile);
        if (deleting) {
            screen.Command3->click();
        } else {
            screen.Text1[1]->setText(u"5"_s);
            screen.Command2->click();
        }
        EXPECT_EQ(stored(), meanwhile);
        ASSERT_EQ(test.dialogs.messages.size(), 1);
        EXPECT_TRUE(test.dialogs.messages[0].text.contains(u"他のコンピュータで変更されました"_s));
        // The rebuilt list shows records 1, 4 and 5; record 2 still has level 0 and no row.
        EXPECT_EQ(rows(screen).size(), 3); // rebuilt from the file
        EXPECT_FALSE(screen.Picture3->isVisible());
    }
    // Changed before the double-click: the panel does not open on another run.
    store(five);
    test.dialogs = {};
    test.navigator.closeAll();
    FrmData& screen = open();
    // Here the file changes before the double-click, so opening the panel is itself refused.
    store({five[0], five[1], five[3], five[4]});
    doubleClickRow(screen, 1);
    EXPECT_FALSE(screen.Picture3->isVisible());
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_EQ(rows(screen).size(), 3);
}

TEST_F(Maintenance, AFailedDeleteSaysWhyAndLeavesTheFile)
{
    store(fiveWithLevel0AtTwo());
    // Replacing the results file fails with errno 28, so the delete cannot be written.
    test.files.replaceFailures.insert(test.context.resultsStore().filePath(),
                                      {FileError::Kind::Other, u"No space left on device"_s, 28});
    FrmData& screen = open();
    doubleClickRow(screen, 1);
    screen.Command3->click();
    ASSERT_EQ(test.dialogs.questions.size(), 1);
    EXPECT_EQ(test.dialogs.questions[0].text, u"本当に消去しますか"_s);
    EXPECT_EQ(test.dialogs.questions[0].title, u"注意"_s);
    EXPECT_EQ(test.dialogs.questions[0].buttons, u"OkCancel"_s);
    EXPECT_EQ(stored(), fiveWithLevel0AtTwo());
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_TRUE(test.dialogs.messages[0].text.contains(u"No space left on device"_s));
    // The panel stays open after the failure.
    EXPECT_TRUE(screen.Picture3->isVisible());
}

// A run corrected to another child takes its answers along. Whatever
// fails, the record stays as it was and the teacher is told which file
// failed and why, and where the answers could not be moved back, that too.
TEST_F(Maintenance, AFailedCorrectionToAnotherChildSaysWhichFileFailedAndWhatItLeft)
{
    const QString answersFile = kTestDataFolder + kAnswersFileName;
    const FileError ioError{FileError::Kind::Other, u"Input/output error"_s, 5};
    // Every message starts with this line.
    const QString unchanged = u"記録できませんでした。成績データは元のままです。\n"_s;
    const auto recordFails = [&] { test.files.writeFailures.insert(kTestResultsFile, ioError); };
    const struct {
        const char* what;
        std::function<void()> fail;
        QString told;
    } cases[] = {
        {"the answers cannot be moved", [&] { test.files.replaceFailures.insert(answersFile, ioError); },
         unchanged + answersFile + u"\nInput/output error"_s},
        {"the record cannot be written: the answers are moved back", recordFails,
         unchanged + kTestResultsFile + u"\nInput/output error"_s},
        {"nor can the answers be moved back",
         [&] {
             // The record write fails, and after each replace that succeeds, later replaces of the
             // same path fail. So the answers move out, but cannot be moved back.
             recordFails();
             test.files.replaced = [&](const QString& path) { test.files.replaceFailures.insert(path, ioError); };
         },
         u"記録できませんでした。成績データは元のままですが、この回の解答は訂正後の生徒に移ったままです。"
         u"もう一度記録すると、成績データも訂正されます。\n"_s +
             kTestResultsFile + u"\nInput/output error\n"_s + answersFile + u"\nInput/output error"_s},
    };
    const std::vector<ResultRecord> five = fiveWithLevel0AtTwo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test.files.replaceFailures.clear();
        test.files.writeFailures.clear();
        test.files.replaced = {};
        test.dialogs = {};
        test.navigator.closeAll();
        store(five);
        // The answers are keyed by record 5's numbers, and record 5 is what row 3 edits.
        test.files.put(answersFile, encodeAnswerBlock(five[4].numbers(), std::vector<JudgedAnswer>{{8, 7, '+', true}}));
        c.fail();
        FrmData& screen = open();
        doubleClickRow(screen, 3);
        // Item 1 is the other student, so the run moves to another child and its answers must move
        // with it.
        screen.Combo1->setCurrentIndex(1);
        screen.Command2->click();
        EXPECT_EQ(stored(), five);
        ASSERT_EQ(test.dialogs.messages.size(), 1);
        EXPECT_EQ(test.dialogs.messages[0].text, c.told);
        EXPECT_TRUE(screen.Picture3->isVisible()) << "the panel keeps the entries for another try";
    }
}

TEST_F(Maintenance, AWriteWaitsWhileAnotherComputerHoldsTheFile)
{
    store(fiveWithLevel0AtTwo());
    FrmData& screen = open();
    doubleClickRow(screen, 0);
    screen.Text1[1]->setText(u"8"_s);
    // The lock is reported as held for three tries.
    test.files.lockHeldByOtherTries = 3;
    const qint64 before = test.clock.elapsedMilliseconds();
    screen.Command2->click();
    // Each try waits 1000 ms on the test clock, so 3 tries make 3000 ms before the write lands.
    EXPECT_EQ(test.clock.elapsedMilliseconds() - before, 3000);
    EXPECT_EQ(stored()[0].Seconds, 8);
}

TEST_F(Maintenance, FilesOf10000RecordsOrMoreListInRecordOrderWithWiderNumbers)
{
    // All 10001 records are the same except the one at index 9999, so its row can be found by its
    // 7 seconds.
    std::vector<ResultRecord> records(10001, numbered(1));
    records[9999].Seconds = 7;
    store(records);
    FrmData& screen = open();
    const QStringList shown = rows(screen);
    ASSERT_EQ(shown.size(), 10001);
    // With 10000 or more records the number column is five characters wide, and rows keep the
    // order of the records.
    EXPECT_TRUE(shown[0].startsWith(u"    1 2026"_s));
    EXPECT_TRUE(shown[9999].startsWith(u"10000 2026"_s));
    EXPECT_TRUE(shown[9999].contains(u"ﾚﾍﾞﾙ1　    7秒"_s));
    doubleClickRow(screen, 9999);
    EXPECT_EQ(screen.Label1->text(), u"10000"_s);
}

TEST_F(Maintenance, BackShowsTheMenuAndClosesTheScreen)
{
    store({numbered(1)});
    FrmData& screen = open();
    // The back button shows the menu and closes the maintenance screen.
    screen.Command4->click();
    EXPECT_EQ(menuShows, 1);
    EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::seisekitime1);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::FrmData));
}
} // namespace
