// The teacher's roster window on a real school folder: grades that follow
// the date, edits checked cell by cell, sorting and filtering, numbers and
// deletes guarded by the recorded runs, the import's report, the save the
// drill program reads back, a roster that cannot be read or was saved
// elsewhere meanwhile, exports kept off the school's files, and closing
// with unsaved changes.
#include "teacher_tool/windows/RosterWindow.h"

#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "platform/fakes/FakePrinting.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "results/ResultRecord.h"
#include "school_files/Roster.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/windows/RosterModel.h"
#include "teacher_tool/RosterTestSupport.h"
#include "teacher_tool/school/SchoolFiles.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
::testing::AssertionResult holds(const QString& text, const QString& part)
{
    // Returned as an AssertionResult rather than a bool, so a failed EXPECT_TRUE prints the whole
    // text and the part it lacks instead of only "false".
    if (text.contains(part))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" lacks \"" << part.toStdString() << '"';
}
::testing::AssertionResult startsWith(const QString& text, const QString& part)
{
    // Same as holds, but the part must stand at the very start, as for the import's first problem
    // or a status that opens with a fixed heading.
    if (text.startsWith(part))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" does not start with \"" << part.toStdString() << '"';
}

// Types as a Japanese keyboard does: ASCII as keys, other characters as
// the text an input method hands over.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Characters below 0x80 go through keyClick, which takes a Latin-1 char; every other
        // character is sent as a key event with Qt::Key_unknown and the character as its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The disk, but reading the roster fails while `rosterReadFailure` is set:
// a file the teacher may not read, a share that is reconnecting.
class RosterReadFailing final : public PosixFileSystem {
public:
    // The path must be spelled exactly as the window asks for it, dataRoot + kRosterFileName,
    // because readFile compares the strings as they are.
    explicit RosterReadFailing(QString rosterPath) : rosterPath_(std::move(rosterPath)) {}
    // While empty, every read passes through; tests set a FileError to make the roster unreadable
    // and reset it to let the next reload succeed.
    std::optional<FileError> rosterReadFailure;

    FileError readFile(const QString& path, QByteArray& bytes) const override
    {
        // Only reads of that one path fail; settings, results and every other file still come from
        // the real disk, so a window can open with its school settings while the roster alone
        // cannot be read.
        if (rosterReadFailure && path == rosterPath_)
            return *rosterReadFailure;
        return PosixFileSystem::readFile(path, bytes);
    }

private:
    QString rosterPath_;
};

// On 1 June 2026 (school year 2026): 12 is 小6, 7 小1, 30 中2, 101 幼3,
// and the teacher 55 beyond every school grade.
const std::vector<RosterEntry> kRoster = {
    {12, 2014, 0, 0, u"井上　大和"_s, RosterStatus::Listed, u"兄弟あり"_s, {}},
    {7, 2019, 0, 0, u"森　花"_s, RosterStatus::ListedUnderSwitch, {}, {}},
    {30, 2012, 0, 0, u"山田　太郎"_s, RosterStatus::Listed, {}, u"土曜"_s},
    {101, 2020, 0, 0, u"川口　さくら"_s, RosterStatus::Listed, {}, {}},
    {55, 1990, 0, 0, u"大橋　先生"_s, RosterStatus::Listed, {}, {}},
};

// Each test starts from its own temporary school folder whose settings begin the year in month 4,
// the five students of kRoster, a fake clock and a window already open on them.
class RosterWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Members are built in declaration order: folder before dataRoot, rosterPath from dataRoot,
    // files from rosterPath and context from the fakes above it, so reordering them would build
    // from strings or objects not yet made.
    QString dataRoot = folder.path() + u'/';
    QString rosterPath = dataRoot + kRosterFileName;
    // The grades in kRoster's comment hold at this clock; tests that need another moment either
    // advance it or build their own clock and context.
    FakeClock clock{QDateTime(QDate(2026, 6, 1), QTime(10, 0))};
    FakeDialogs dialogs;
    // The window reads through this object, and so does namesOnDisk, so both see the same
    // failures.
    RosterReadFailing files{rosterPath};
    FakePrinting printing;
    FakeProgramControl program;
    ProgramHold hold;
    TeacherContext context{clock, dialogs, files, {}, {}, printing, program, hold};
    // Declared last, so it is destroyed first, before the context and fakes it was built with.
    std::unique_ptr<RosterWindow> window;

    void SetUp() override
    {
        // Tests that need another school or roster file rewrite it and call openWindow again.
        putSchool(4, kRoster);
        openWindow();
    }

    void putSchool(int yearStartMonth, const std::vector<RosterEntry>& roster)
    {
        SchoolSettings settings;
        settings.schoolName = u"みなも塾"_s;
        settings.yearStartMonth = yearStartMonth;
        // writeTextFile and writeBytes report a failure as a non-empty QString, hence the
        // comparison with an empty one.
        ASSERT_EQ(writeTextFile(realDisk(), dataRoot + kCommonSettingsFileName, commonSettingsLines(settings)), QString());
        putRoster(roster);
    }
    void putRoster(const std::vector<RosterEntry>& roster)
    {
        // Writes the file from outside the window, which is how tests play another teacher saving
        // the roster meanwhile.
        QStringList lines;
        for (const RosterEntry& entry : roster)
            lines << rosterFileLine(entry);
        ASSERT_EQ(writeBytes(realDisk(), rosterPath, encodeLines(lines)), QString());
    }
    QStringList namesOnDisk() const
    {
        std::vector<RosterEntry> roster;
        // A successful read is expected to return false; it goes through `files`, so a set
        // rosterReadFailure would fail it too.
        EXPECT_FALSE(readRosterFile(files, dataRoot, roster));
        QStringList names;
        for (const RosterEntry& entry : roster)
            names << entry.Name.trimmed();
        return names;
    }
    void removeKeptCopies()
    {
        // Dated copies kept by a save begin with 新名簿_; removing them lets the next pass of a loop
        // expect no copy.
        for (const QString& copy : QDir(dataRoot).entryList({u"新名簿_*"_s}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dataRoot + copy));
    }
    // One record per listed number, so a number listed five times counts as five runs, with other
    // numbers' runs in the same file.
    void putRuns(const QList<int>& studentNumbers)
    {
        QByteArray records;
        for (const int number : studentNumbers)
            records += runRecord(number);
        // The results file lives in the program folder, which a fresh school folder may not have
        // yet.
        ASSERT_TRUE(QDir(dataRoot).mkpath(kProgramFolderName));
        ASSERT_EQ(writeBytes(realDisk(), dataRoot + kProgramFolderName + u'/' + kResultsFileName, records), QString());
    }
    void openWindow()
    {
        // make_unique builds the new window before the assignment destroys the old one, so both
        // exist for a moment over the same context.
        window = std::make_unique<RosterWindow>(context, dataRoot);
        // Shown so that the cell editors can be visible, which openEditor relies on.
        window->show();
    }

    // Children are found by object name, so a renamed widget turns these lookups into null
    // pointers.
    QTableView* table() const { return window->findChild<QTableView*>(u"rosterTable"_s); }
    QAbstractItemModel* rows() const { return table()->model(); }
    template <typename T> T* child(const QString& name) const { return window->findChild<T*>(name); }

    // The shown row of a student number; -1 when it is not shown.
    int rowOf(int studentNo) const
    {
        for (int row = 0; row < rows()->rowCount(); ++row)
            if (cell(row, RosterModel::NumberColumn) == QString::number(studentNo))
                return row;
        return -1;
    }
    QString cell(int row, int column) const { return rows()->index(row, column).data().toString(); }
    // For a number that is not shown, rowOf gives -1 and the cell is asked for at row -1.
    QString cellOf(int studentNo, int column) const { return cell(rowOf(studentNo), column); }
    QStringList shownColumn(int column) const
    {
        QStringList texts;
        for (int row = 0; row < rows()->rowCount(); ++row)
            texts << cell(row, column);
        return texts;
    }
    QStringList shownNumbers() const { return shownColumn(RosterModel::NumberColumn); }

    // Types into a cell as the teacher does: select it, type, press Enter.
    void typeInto(int studentNo, int column, const QString& text)
    {
        const QModelIndex index = rows()->index(rowOf(studentNo), column);
        ASSERT_TRUE(index.isValid()) << studentNo;
        table()->setCurrentIndex(index);
        // F2 opens the current cell's editor as the teacher's key press would, so the value passes
        // through the editor and not just setData.
        QTest::keyClick(table(), Qt::Key_F2);
        typeInEditor(text);
    }
    void typeInEditor(const QString& text)
    {
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr) << "no cell is being edited";
        // Selecting all first makes the typed text replace the old value rather than join it.
        editor->selectAll();
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits after Return,
        QCoreApplication::processEvents(); // then the window asks or tells
    }
    // The cell's editor; closed ones linger hidden until deleted.
    QLineEdit* openEditor() const
    {
        // Searched under the viewport, where the view parents its cell editors.
        for (QLineEdit* editor : table()->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    void select(int studentNo) { table()->setCurrentIndex(rows()->index(rowOf(studentNo), 0)); }
    void click(const QString& buttonName)
    {
        auto* button = child<QPushButton>(buttonName);
        // A missing button fails here with its name, rather than crashing in mouseClick on a null
        // pointer.
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // An empty string when nothing was shown, so holds() fails printing an empty text rather than
    // reading past an empty list.
    QString lastMessage() const { return dialogs.messages.isEmpty() ? QString() : dialogs.messages.last().text; }
    QString lastQuestion() const { return dialogs.questions.isEmpty() ? QString() : dialogs.questions.last().text; }
    // Unlike click, these two assume the child exists.
    QString statusText() const { return child<QLabel>(u"rosterStatus"_s)->text(); }
    bool isEnabled(const QString& buttonName) const { return child<QPushButton>(buttonName)->isEnabled(); }
};
} // namespace

TEST_F(RosterWindowTest, ShowsEveryLineWithTheGradeOfToday)
{
    // Shown in ascending number order although the file lists them as 12, 7, 30, 101, 55.
    EXPECT_EQ(shownNumbers(), (QStringList{u"7"_s, u"12"_s, u"30"_s, u"55"_s, u"101"_s}));
    // Each grade follows from the gap between the school year and the birth year: 7 gives 小1, 12
    // 小6, 14 中2, 6 幼3, and 36 lies past every grade as 大+.
    EXPECT_EQ(shownColumn(RosterModel::GradeColumn), (QStringList{u"小1"_s, u"小6"_s, u"中2"_s, u"大+"_s, u"幼3"_s}));
    EXPECT_EQ(cellOf(7, RosterModel::StatusColumn), u"切替"_s);
    // The file pads names; the cell shows the name without that filling.
    EXPECT_EQ(cellOf(12, RosterModel::NameColumn), u"井上　大和"_s) << "shown without the file's filling";
    EXPECT_EQ(cellOf(30, RosterModel::Note2Column), u"土曜"_s);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(RosterWindowTest, TheGradeFollowsTheDateAndTheSchoolsFirstMonth)
{
    const struct {
        int yearStartMonth;
        QDateTime opened;
        QString grade; // of a student born in the school year 2014
    } cases[] = {
        {4, QDateTime(QDate(2022, 3, 31), QTime(23, 59)), u"小1"_s},
        {4, QDateTime(QDate(2022, 4, 1), QTime(0, 0)), u"小2"_s},
        {9, QDateTime(QDate(2022, 4, 1), QTime(0, 0)), u"小1"_s},
        {9, QDateTime(QDate(2022, 9, 1), QTime(8, 0)), u"小2"_s},
    };
    // Each case gets its own clock and context, since the cases lie at moments earlier than the
    // fixture's clock.
    for (const auto& c : cases) {
        FakeClock openedClock(c.opened);
        TeacherContext openedContext{openedClock, dialogs, files, {}, {}, printing, program, hold};
        putSchool(c.yearStartMonth, kRoster);
        // The window uses openedContext, which lives only for this pass of the loop, so the window
        // is reset at the end of the pass while that context still exists.
        window = std::make_unique<RosterWindow>(openedContext, dataRoot);
        // With month 4, the last minute of March gives a gap of 7 (小1) and the first minute of
        // April 8 (小2); with month 9, April stays 小1 and September moves to 小2.
        EXPECT_EQ(cellOf(12, RosterModel::GradeColumn), c.grade)
            << c.opened.toString().toStdString() << ", school year from month " << c.yearStartMonth;
        window.reset();
    }
}

TEST_F(RosterWindowTest, TheDateMovesTheGradeAtTheFirstOfApril)
{
    // Advances by the milliseconds from the fixture's start to the last minute before the next
    // April, and reopens so the window sees the moved clock.
    clock.advance(QDateTime(QDate(2026, 6, 1), QTime(10, 0)).msecsTo(QDateTime(QDate(2027, 3, 31), QTime(23, 59))));
    openWindow();
    EXPECT_EQ(cellOf(12, RosterModel::GradeColumn), u"小6"_s);
    // One more minute, 60 000 ms, reaches the new school year, and student 12 goes from 小6 to 中1.
    clock.advance(60'000);
    openWindow();
    EXPECT_EQ(cellOf(12, RosterModel::GradeColumn), u"中1"_s);
}

TEST_F(RosterWindowTest, AnEditThatBreaksARuleKeepsTheOldValueAndSaysWhy)
{
    // Through the editor: the cell keeps the old name and the reason arrives as a message.
    typeInto(12, RosterModel::NameColumn, u"井上/大和"_s);
    EXPECT_EQ(cellOf(12, RosterModel::NameColumn), u"井上　大和"_s);
    EXPECT_TRUE(holds(lastMessage(), u"名前に「/」は使えません"_s));
    EXPECT_FALSE(window->hasUnsavedChanges());

    const struct {
        int column;
        QString text;
        QString reason;
    } refusals[] = {
        {RosterModel::NameColumn, u"  "_s, u"名前がありません"_s},
        {RosterModel::NameColumn, u"𠮷田"_s, u"「吉」に置き換えてください"_s},
        {RosterModel::Note1Column, u"a,b"_s, u"メモ1に「,」は使えません"_s},
        {RosterModel::NumberColumn, u"十二"_s, u"番号は数字で入れてください"_s},
        {RosterModel::NumberColumn, u"5001"_s, u"1～5000 の外です"_s},
        {RosterModel::NumberColumn, u"30"_s, u"番号 30 はほかの生徒が使っています"_s},
        {RosterModel::BirthYearColumn, u"14"_s, u"4桁の年ではありません"_s},
        {RosterModel::StatusColumn, u"休み"_s, u"状態は「表示」「非表示」「切替」のどれかです"_s},
    };
    // These go to setData directly: each must return false, leave the cell as it was and leave a
    // message naming the rule.
    for (const auto& r : refusals) {
        // The index is taken afresh from rowOf on each pass; student 12 is always the row tried.
        const QModelIndex index = rows()->index(rowOf(12), r.column);
        const QString before = index.data().toString();
        EXPECT_FALSE(rows()->setData(index, r.text));
        // Lets a message shown after setData returns reach the fake dialogs before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(rows()->index(rowOf(12), r.column).data().toString(), before) << r.text.toStdString();
        EXPECT_TRUE(holds(lastMessage(), r.reason)) << r.text.toStdString();
    }
    // The first refusal plus one per entry, so no refusal may show two messages or none.
    EXPECT_EQ(dialogs.messages.size(), 1 + static_cast<int>(std::size(refusals))) << "one message per refusal";
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(RosterWindowTest, AnAcceptedEditChangesTheRowAndItsGrade)
{
    // The ASCII spaces around the name are dropped; the full-width space inside it stays.
    typeInto(12, RosterModel::NameColumn, u" 井上　大翔 "_s);
    typeInto(12, RosterModel::BirthYearColumn, u"２０１６"_s); // full-width digits as a Japanese keyboard types them
    EXPECT_EQ(cellOf(12, RosterModel::NameColumn), u"井上　大翔"_s);
    EXPECT_EQ(cellOf(12, RosterModel::BirthYearColumn), u"2016"_s);
    // The new birth year gives a gap of 10 and so 小4.
    EXPECT_EQ(cellOf(12, RosterModel::GradeColumn), u"小4"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(RosterWindowTest, SortsNumbersAsNumbersFiltersByGradeAndFindsByName)
{
    // Descending by value puts 101 before 55, where text order would start with 7.
    table()->horizontalHeader()->setSortIndicator(RosterModel::NumberColumn, Qt::DescendingOrder);
    EXPECT_EQ(shownNumbers(), (QStringList{u"101"_s, u"55"_s, u"30"_s, u"12"_s, u"7"_s}));
    // Grades sort in school order, from 幼 through 小 and 中 to 大+, not by their characters.
    table()->sortByColumn(RosterModel::GradeColumn, Qt::AscendingOrder);
    EXPECT_EQ(shownColumn(RosterModel::GradeColumn), (QStringList{u"幼3"_s, u"小1"_s, u"小6"_s, u"中2"_s, u"大+"_s}));

    auto* grade = child<QComboBox>(u"gradeFilter"_s);
    const struct {
        QString grade;
        QStringList numbers;
    } filters[] = {
        {u"幼"_s, {u"101"_s}}, {u"小1"_s, {u"7"_s}}, {u"小6"_s, {u"12"_s}},
        {u"中2"_s, {u"30"_s}}, {u"高1"_s, {}},       {u"その他"_s, {u"55"_s}},
        {u"全学年"_s, {u"101"_s, u"7"_s, u"12"_s, u"30"_s, u"55"_s}},
    };
    // Results keep the grade sort above; 高1 matches nobody, and その他 takes 55, whose 大+ is past
    // every school grade.
    for (const auto& f : filters) {
        grade->setCurrentText(f.grade);
        EXPECT_EQ(shownNumbers(), f.numbers) << f.grade.toStdString();
    }

    auto* find = child<QLineEdit>(u"nameFind"_s);
    typeText(find, u"山"_s);
    EXPECT_EQ(shownNumbers(), QStringList{u"30"_s});
    find->clear();
    typeText(find, u"花"_s);
    grade->setCurrentText(u"小6"_s);
    EXPECT_EQ(shownNumbers(), QStringList()) << "grade and name together";
    grade->setCurrentText(u"小1"_s);
    EXPECT_EQ(shownNumbers(), QStringList{u"7"_s});
}

TEST_F(RosterWindowTest, ANumberWithRunsChangesOnlyAfterTheTeacherAgrees)
{
    // Student 12 has five of the six records; student 30's run is not counted in 12's question.
    putRuns({12, 12, 12, 30, 12, 12});
    // The queued answer declines, so the number, the row and the saved state stay as they were.
    dialogs.answers = {false};
    typeInto(12, RosterModel::NumberColumn, u"13"_s);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(holds(lastQuestion(), u"番号 12 には成績が 5 回記録されています"_s));
    EXPECT_NE(rowOf(12), -1);
    EXPECT_EQ(rowOf(13), -1);
    EXPECT_FALSE(window->hasUnsavedChanges());

    // The same edit, now agreed, moves the row to 13 with its name.
    dialogs.answers = {true};
    typeInto(12, RosterModel::NumberColumn, u"13"_s);
    EXPECT_EQ(rowOf(12), -1);
    EXPECT_EQ(cellOf(13, RosterModel::NameColumn), u"井上　大和"_s);
    EXPECT_TRUE(window->hasUnsavedChanges());

    // Student 7 has no runs, so the change needs no question and the count stays at 2.
    typeInto(7, RosterModel::NumberColumn, u"8"_s);
    EXPECT_EQ(dialogs.questions.size(), 2) << "a number without runs changes without a question";
    EXPECT_EQ(cellOf(8, RosterModel::NameColumn), u"森　花"_s);
}

TEST_F(RosterWindowTest, ANumberThatAnotherStudentsRunsStillNameIsAskedAbout)
{
    // Number 40 is in no row but has two runs.
    putRuns({40, 40});
    dialogs.answers = {false};
    typeInto(7, RosterModel::NumberColumn, u"40"_s);
    EXPECT_TRUE(holds(lastQuestion(), u"番号 40 には前の生徒の成績が 2 回記録されています"_s));
    EXPECT_NE(rowOf(7), -1);
}

TEST_F(RosterWindowTest, DeletingHidesAStudentWithRunsAndRemovesOneWithout)
{
    // No answer is queued for the first two deletes; each is expected to act after its question.
    putRuns({12, 12});
    select(12);
    click(u"deleteButton"_s);
    EXPECT_TRUE(holds(lastQuestion(), u"成績が 2 回記録されています"_s));
    // With runs recorded, delete hides the row rather than removing it.
    EXPECT_EQ(cellOf(12, RosterModel::StatusColumn), u"非表示"_s);

    select(7);
    click(u"deleteButton"_s);
    EXPECT_TRUE(holds(lastQuestion(), u"削除しますか"_s));
    EXPECT_EQ(rowOf(7), -1);

    dialogs.answers = {false};
    select(30);
    click(u"deleteButton"_s);
    EXPECT_NE(rowOf(30), -1) << "the teacher said no";
    // The hidden 12 is still shown; 7 is gone.
    EXPECT_EQ(shownNumbers(), (QStringList{u"12"_s, u"30"_s, u"55"_s, u"101"_s}));
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(RosterWindowTest, HidingNeedsNoRunsAndKeepsTheRow)
{
    // Hiding asks nothing, with or without runs.
    select(30);
    click(u"hideButton"_s);
    EXPECT_EQ(cellOf(30, RosterModel::StatusColumn), u"非表示"_s);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(RosterWindowTest, AnImportShowsItsReportAndTakesNothingUntilConfirmed)
{
    const QString csvPath = dataRoot + u"入塾.csv"_s;
    ASSERT_EQ(writeBytes(realDisk(), csvPath, u"番号,名前,学年,状態\r\n"
                                  "40,\"大野　葵\",小3,表示\r\n"
                                  "41,\"石/川\",小2,表示\r\n"
                                  "12,\"井上　大和\",中1,非表示\r\n"
                                  "30,\"別の人\",中2,表示\r\n"_s.toUtf8()),
              QString());
    const QByteArray rosterBefore = fileBytes(rosterPath);

    window->importFrom(csvPath);
    auto* report = child<QDialog>(u"importReport"_s);
    ASSERT_NE(report, nullptr);
    const QString problems = report->findChild<QPlainTextEdit*>(u"importProblems"_s)->toPlainText();
    EXPECT_TRUE(startsWith(problems, u"行 3: "_s));
    EXPECT_TRUE(holds(problems, u"\n行 5: "_s));
    const QAbstractItemModel* preview = report->findChild<QTableView*>(u"importPreview"_s)->model();
    ASSERT_EQ(preview->rowCount(), 2);
    EXPECT_EQ(preview->index(0, RosterModel::NameColumn).data().toString(), u"大野　葵"_s);
    // The birth year comes from the grade: 小3 is a gap of 9, so 2017.
    EXPECT_EQ(preview->index(0, RosterModel::BirthYearColumn).data().toString(), u"2017"_s);
    EXPECT_EQ(preview->index(1, RosterModel::StatusColumn).data().toString(), u"非表示"_s);
    EXPECT_EQ(rowOf(40), -1) << "nothing taken before the teacher confirms";
    EXPECT_FALSE(window->hasUnsavedChanges());

    QTest::mouseClick(report->findChild<QPushButton*>(u"takeImport"_s), Qt::LeftButton);
    EXPECT_EQ(cellOf(40, RosterModel::GradeColumn), u"小3"_s);
    EXPECT_EQ(cellOf(12, RosterModel::StatusColumn), u"非表示"_s);
    EXPECT_EQ(cellOf(30, RosterModel::NameColumn), u"山田　太郎"_s);
    EXPECT_EQ(rows()->rowCount(), static_cast<int>(kRoster.size()) + 1);
    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(fileBytes(rosterPath), rosterBefore) << "the file waits for 保存";
}

TEST_F(RosterWindowTest, ACancelledImportChangesNothing)
{
    const QString csvPath = dataRoot + u"入塾.csv"_s;
    // This file gives a birth year column rather than a grade.
    ASSERT_EQ(writeBytes(realDisk(), csvPath, u"番号,名前,生まれ年\r\n40,大野　葵,2017\r\n"_s.toUtf8()), QString());
    window->importFrom(csvPath);
    auto* report = child<QDialog>(u"importReport"_s);
    ASSERT_NE(report, nullptr);
    QTest::mouseClick(report->findChild<QPushButton*>(u"cancelImport"_s), Qt::LeftButton);
    EXPECT_EQ(rowOf(40), -1);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(RosterWindowTest, AFileTooLargeForARosterIsRefusedUnread)
{
    const QString csvPath = dataRoot + u"大きい.csv"_s;
    QFile file(csvPath);
    // resize lengthens the empty file to one byte over kSpreadsheetFileCap without writing any
    // content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kSpreadsheetFileCap + 1));
    file.close();
    window->importFrom(csvPath);
    // The message gives the file's size and the cap with thousands separators, and no report
    // dialog is made.
    EXPECT_EQ(lastMessage(),
              csvPath + u" が大きすぎて読めません: 4,194,305 バイト (名簿の CSV は 4,194,304 バイトまで)"_s);
    EXPECT_EQ(child<QDialog>(u"importReport"_s), nullptr);
}

TEST_F(RosterWindowTest, SaveWritesTheRosterTheDrillProgramReadsAndKeepsTheOldOne)
{
    const QByteArray rosterBefore = fileBytes(rosterPath);
    typeInto(30, RosterModel::NameColumn, u"山田　次郎"_s);
    // Adding opens the new row's name for typing, which typeInEditor then fills.
    click(u"addButton"_s);
    typeInEditor(u"新井　光"_s); // a new row opens its name for typing
    // The new row takes 102, one past the highest number 101, and a birth year that gives 小1 at
    // this clock.
    EXPECT_EQ(cellOf(102, RosterModel::GradeColumn), u"小1"_s) << "the next free number, a first-grader";

    click(u"saveButton"_s);
    EXPECT_FALSE(window->hasUnsavedChanges());
    // The copy's name carries the fake clock's day and minute, and it holds the roster as it was
    // before this save.
    const QString keptCopy = dataRoot + u"新名簿_20260601-1000.txt"_s;
    EXPECT_TRUE(holds(lastMessage(), keptCopy));
    EXPECT_EQ(fileBytes(keptCopy), rosterBefore);

    std::vector<RosterEntry> read;
    ASSERT_FALSE(readRosterFile(files, dataRoot, read));
    std::vector<RosterEntry> expected = kRoster;
    expected[2].Name = u"山田　次郎"_s;
    expected.push_back({102, 2019, 0, 0, u"新井　光"_s, RosterStatus::Listed, {}, {}});
    // The expected names and notes are padded to kRosterTextLength, as the read returns them.
    for (RosterEntry& entry : expected)
        for (QString* text : {&entry.Name, &entry.Note1, &entry.Note2})
            *text = text->leftJustified(kRosterTextLength); // as the drill program fills them
    // Compared as lines of text, so a mismatch prints every field of every entry.
    EXPECT_EQ(entryTexts(read), entryTexts(expected));

    typeInto(12, RosterModel::Note2Column, u"月曜"_s);
    // A second save asks nothing, since the file on disk is the one this window wrote.
    click(u"saveButton"_s);
    EXPECT_TRUE(holds(lastMessage(), u"名簿を保存しました。"_s));
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "the window knows the roster it wrote";
}

TEST_F(RosterWindowTest, SaveRefusesARosterWithProblemsAndNamesTheStudent)
{
    const QByteArray rosterBefore = fileBytes(rosterPath);
    click(u"addButton"_s);
    // Escape closes the editor with no name typed, leaving row 102 nameless.
    QTest::keyClick(openEditor(), Qt::Key_Escape); // left without a name
    click(u"saveButton"_s);
    // The message names the student by number and by the empty name in 「」.
    EXPECT_TRUE(holds(lastMessage(), u"番号 102「」: 名前がありません"_s));
    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(fileBytes(rosterPath), rosterBefore);
}

TEST_F(RosterWindowTest, ClosingWithUnsavedChangesAsksFirst)
{
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "nothing to lose";

    openWindow();
    typeInto(12, RosterModel::Note2Column, u"月曜"_s);
    dialogs.answers = {false};
    // While the teacher declines, close returns false and the window stays.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(holds(lastQuestion(), u"保存していない変更があります"_s));

    dialogs.answers = {true};
    EXPECT_TRUE(window->close());
    // Each close with changes asks once.
    EXPECT_EQ(dialogs.questions.size(), 2);
}

// A roster that cannot be read (other than one not made yet) shows why and
// takes no change, so that no save can replace the school's roster with
// what an empty table holds; 読み直す tries again.
TEST_F(RosterWindowTest, ARosterThatCannotBeReadShowsWhyAndCannotBeSavedOver)
{
    const QByteArray rosterBefore = fileBytes(rosterPath);
    // Two kinds are tried, Other and HeldByOther, each with its system text.
    const FileError failures[] = {
        {FileError::Kind::Other, u"Permission denied"_s, 13},
        {FileError::Kind::Other, u"Input/output error"_s, 5},
        {FileError::Kind::HeldByOther, u"Resource temporarily unavailable"_s, 11},
    };
    for (const FileError& failure : failures) {
        const std::string why = failure.text.toStdString();
        // Set before openWindow, so the window's first read fails.
        files.rosterReadFailure = failure;
        openWindow();
        EXPECT_EQ(rows()->rowCount(), 0) << why;
        // The status begins with a heading, the roster path and the error text, each on its own
        // line.
        EXPECT_TRUE(startsWith(statusText(), u"名簿を読めませんでした。\n%1\n%2\n"_s.arg(rosterPath, failure.text))) << why;
        // Save, add and import are off, so no empty table can be saved; reload stays on.
        for (const QString& button : {u"saveButton"_s, u"addButton"_s, u"importButton"_s})
            EXPECT_FALSE(isEnabled(button)) << why << ": " << button.toStdString();
        EXPECT_TRUE(isEnabled(u"reloadButton"_s)) << why;
        // save() called directly, past the disabled button, still refuses with a message.
        EXPECT_FALSE(window->save()) << why;
        EXPECT_TRUE(holds(lastMessage(), u"名簿を読めていないため、保存できません"_s)) << why;

        click(u"reloadButton"_s);
        EXPECT_FALSE(isEnabled(u"saveButton"_s)) << why << ": the roster still cannot be read";

        files.rosterReadFailure.reset();
        // With the failure cleared, reload brings back all five rows and reports the reread.
        click(u"reloadButton"_s);
        EXPECT_EQ(rows()->rowCount(), static_cast<int>(kRoster.size())) << why;
        EXPECT_EQ(statusText(), u"名簿を読み直しました。"_s) << why;
        for (const QString& button : {u"saveButton"_s, u"addButton"_s, u"importButton"_s})
            EXPECT_TRUE(isEnabled(button)) << why << ": " << button.toStdString();
    }
    // No reload asks anything, since nothing was edited.
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "a reload without edits loses nothing";
    EXPECT_EQ(fileBytes(rosterPath), rosterBefore);

    // After a good reload, an edit saves and namesOnDisk reads the new name back.
    typeInto(30, RosterModel::NameColumn, u"山田　次郎"_s);
    EXPECT_TRUE(window->save());
    EXPECT_TRUE(namesOnDisk().contains(u"山田　次郎"_s));
}

// A school's first roster: nothing to read is no failure.
TEST_F(RosterWindowTest, WithoutARosterTheFirstOneIsTypedAndSaved)
{
    // A missing roster is no read failure: the table and status are empty, and add and save work.
    ASSERT_TRUE(QFile::remove(rosterPath));
    openWindow();
    EXPECT_EQ(rows()->rowCount(), 0);
    EXPECT_EQ(statusText(), QString());
    click(u"addButton"_s);
    typeInEditor(u"新井　光"_s);
    click(u"saveButton"_s);
    EXPECT_TRUE(holds(lastMessage(), u"名簿を保存しました。"_s));
    EXPECT_EQ(namesOnDisk(), QStringList{u"新井　光"_s});
}

TEST_F(RosterWindowTest, ReloadingAsksBeforeDroppingUnsavedEdits)
{
    typeInto(30, RosterModel::NameColumn, u"山田　次郎"_s);
    std::vector<RosterEntry> savedElsewhere = kRoster;
    savedElsewhere.push_back({60, 2016, 0, 0, u"石田　守"_s, RosterStatus::Listed, {}, {}});
    // The file is rewritten behind the window after its edit, with an extra student 60.
    putRoster(savedElsewhere);

    dialogs.answers = {false};
    // Declining keeps the edit and does not show 60.
    click(u"reloadButton"_s);
    EXPECT_TRUE(holds(lastQuestion(), u"保存していない変更があります。読み直すと、この変更は失われます。"_s));
    EXPECT_EQ(cellOf(30, RosterModel::NameColumn), u"山田　次郎"_s);
    EXPECT_EQ(rowOf(60), -1);
    EXPECT_TRUE(window->hasUnsavedChanges());

    dialogs.answers = {true};
    // Agreeing drops the edit and shows the file as it now is: the old name and student 60.
    click(u"reloadButton"_s);
    EXPECT_EQ(cellOf(30, RosterModel::NameColumn), u"山田　太郎"_s);
    EXPECT_EQ(cellOf(60, RosterModel::NameColumn), u"石田　守"_s);
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(dialogs.questions.size(), 2);
}

// Another teacher saved the roster after this window read it: the save
// says so and does what the teacher answers, and the dated copy keeps the
// other roster when this one is saved over it.
TEST_F(RosterWindowTest, ASaveOverARosterSavedElsewhereAsksFirst)
{
    std::vector<RosterEntry> savedElsewhere = kRoster;
    savedElsewhere.push_back({60, 2016, 0, 0, u"石田　守"_s, RosterStatus::Listed, {}, {}});
    // The other teacher's names are kRoster plus 石田; the window's are kRoster with 30 renamed and
    // without 60.
    const QStringList othersNames{u"井上　大和"_s, u"森　花"_s, u"山田　太郎"_s, u"川口　さくら"_s, u"大橋　先生"_s,
                                  u"石田　守"_s};
    const QStringList windowsNames{u"井上　大和"_s, u"森　花"_s, u"山田　次郎"_s, u"川口　さくら"_s, u"大橋　先生"_s};
    const QString keptCopy = dataRoot + u"新名簿_20260601-1000.txt"_s;
    const struct {
        const char* answer;
        std::deque<bool> answers; // reload?, then save over it?
        QStringList onDisk;
        QStringList shown;
        bool keptCopy;
        bool unsaved;
    } cases[] = {
        {"reload", {true}, othersNames, othersNames, false, false},
        {"save anyway", {false, true}, windowsNames, windowsNames, true, false},
        {"neither", {false, false}, othersNames, windowsNames, false, true},
    };
    for (const auto& c : cases) {
        // Each case restores the school and reopens, so the window reads kRoster before the
        // rewrite below.
        putSchool(4, kRoster);
        openWindow();
        typeInto(30, RosterModel::NameColumn, u"山田　次郎"_s);
        putRoster(savedElsewhere);
        const QByteArray othersRoster = fileBytes(rosterPath);
        // Cleared so the count and questions[0] belong to this case alone.
        dialogs.questions.clear();
        dialogs.answers = c.answers;

        click(u"saveButton"_s);
        ASSERT_EQ(dialogs.questions.size(), static_cast<int>(c.answers.size())) << c.answer;
        EXPECT_TRUE(holds(dialogs.questions[0].text, u"名簿ファイルが、この窓で読んだ後に変わっています"_s));
        EXPECT_EQ(namesOnDisk(), c.onDisk) << c.answer;
        // Only "save anyway" keeps a dated copy, and it holds the other teacher's roster.
        EXPECT_EQ(fileBytes(keptCopy), c.keptCopy ? othersRoster : QByteArray()) << c.answer;
        QStringList shown = shownColumn(RosterModel::NameColumn), expectedShown = c.shown;
        // Both sides are sorted, so the check does not depend on row order.
        shown.sort();
        expectedShown.sort();
        EXPECT_EQ(shown, expectedShown) << c.answer;
        EXPECT_EQ(window->hasUnsavedChanges(), c.unsaved) << c.answer;

        // The next save asks only while the roster on disk is still not the one this window knows.
        dialogs.questions.clear();
        // Two declines are queued: in the "neither" case both questions come again; in the others
        // none should.
        dialogs.answers = {false, false};
        typeInto(12, RosterModel::Note2Column, u"月曜"_s);
        click(u"saveButton"_s);
        EXPECT_EQ(dialogs.questions.size(), c.unsaved ? 2 : 0) << c.answer;
        // Removes the dated copy so the next case can expect none.
        removeKeptCopies();
    }
}

// 書き出し pointed at the school's own files is refused and the roster file
// stays as it is: the roster, a recording, a link elsewhere to the roster.
TEST_F(RosterWindowTest, AnExportNeverReplacesTheSchoolsFiles)
{
    const QByteArray rosterBefore = fileBytes(rosterPath);
    ASSERT_TRUE(QDir(dataRoot).mkpath(kSoundFolderName));
    const QString recording = dataRoot + kSoundFolderName + u"/拍手.wav"_s;
    // A small file standing for a recording in the sound folder; only its bytes are compared.
    ASSERT_EQ(writeBytes(realDisk(), recording, "RIFF"), QString());
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(u"名簿.csv"_s);
    // A symbolic link outside the school folder points at the roster, so that path also leads to
    // the school's data.
    ASSERT_TRUE(QFile::link(rosterPath, link));
    for (const QString& path : {rosterPath, recording, link}) {
        const QByteArray before = fileBytes(path);
        // Each export refuses, the message starts with the path as given, and the bytes at the
        // path stay the same.
        EXPECT_FALSE(window->exportTo(path));
        EXPECT_TRUE(startsWith(lastMessage(), path + u" は塾のデータのファイルです。"_s));
        EXPECT_EQ(fileBytes(path), before) << path.toStdString();
    }
    // The link is still a link, not replaced by a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(rosterPath), rosterBefore);

    const QString csv = elsewhere.filePath(u"書き出し.csv"_s);
    // A new file outside the school folder is written, and the test finds a roster name in it as
    // UTF-8 bytes.
    EXPECT_TRUE(window->exportTo(csv));
    EXPECT_TRUE(fileBytes(csv).contains(u"山田　太郎"_s.toUtf8()));
}
