// The teacher's tool's windows driven from the keyboard, on real folders:
// what they write is read back by the drill program's own reader.
#include "teacher_tool/windows/FolderCheckDialog.h"
#include "teacher_tool/FolderCheckTestSupport.h"
#include "teacher_tool/windows/HardFactsWindow.h"
#include "teacher_tool/windows/JoinSchool.h"
#include "teacher_tool/windows/NewSchoolWizard.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/RosterTestSupport.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/windows/SchoolWindow.h"

#include "foundation/Settings.h"
#include "foundation/SharedState.h"
#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "platform/fakes/FakePrinting.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "results/ResultRecord.h"
#include "school_files/Roster.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/RealDisk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class TeacherTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(programFolder));
        program.onWait = [this](int milliseconds) { clock.advance(milliseconds); };
    }

    QTemporaryDir folder;
    QString root = folder.filePath(u"塾のデータ"_s);
    QString programFolder = folder.filePath(kProgramFolderName);
    FakeClock clock{QDateTime(QDate(2026, 12, 9), QTime(10, 0))};
    FakeDialogs dialogs;
    PosixFileSystem files;
    FakePrinting printing;
    FakeProgramControl program; // a wait for another computer's lock takes virtual time
    ProgramHold hold;
    TeacherContext context{clock, dialogs, files, {QStringLiteral(LOCK_PROBE), {kLockProbeArgument}}, programFolder,
                           printing, program, hold};
};

// What a teacher types on each page of the wizard.
struct Answers {
    QString dataRoot = {}, code = u"12345"_s, name = u"みなも塾"_s, password = u"秘密"_s;
    QString passwordAgain = password;
    int monthsEarlier = 1; // Down presses on the month, from April
    QString csv = {};
};

QWidget* focused() { return QApplication::focusWidget(); }

// Each character as a key of its own, Japanese ones too.
void type(const QString& text)
{
    ASSERT_NE(focused(), nullptr);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void press(Qt::Key key)
{
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), key);
}

QString focusedName() { return focused() ? focused()->objectName() : QString(); }

// Enter, as the teacher goes on; true when the wizard left the page.
bool goOn(NewSchoolWizard& wizard)
{
    const int page = wizard.currentId();
    press(Qt::Key_Return);
    return wizard.currentId() != page || !wizard.isVisible();
}

// Fills the pages at the keyboard and goes on from each, the folder page
// twice when its check cannot confirm the folder; stops on a page that
// does not let the teacher go on and returns its id.
int answerPages(NewSchoolWizard& wizard, const Answers& answers)
{
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    const auto fill = [](std::initializer_list<QString> fields) { // Tab between them
        for (const QString& text : fields) {
            if (&text != fields.begin())
                press(Qt::Key_Tab);
            type(text);
        }
    };
    fill({answers.dataRoot});
    if (!goOn(wizard) && !goOn(wizard))
        return wizard.currentId();
    fill({answers.code, answers.name});
    if (!goOn(wizard))
        return wizard.currentId();
    fill({answers.password, answers.passwordAgain});
    if (!goOn(wizard))
        return wizard.currentId();
    for (int i = 0; i < answers.monthsEarlier; ++i)
        press(Qt::Key_Down);
    if (!goOn(wizard))
        return wizard.currentId();
    type(answers.csv);
    if (!goOn(wizard))
        return wizard.currentId();
    goOn(wizard);
    return wizard.isVisible() ? wizard.currentId() : -1;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Types `typed` and Enter into the password prompt once a later step opens
// it; `asked` counts the prompts.
void answerPasswordPrompt(const QString& typed, int* asked = nullptr)
{
    auto* waiting = new QTimer;
    QObject::connect(waiting, &QTimer::timeout, [waiting, typed, asked] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt)
            return; // not open yet
        waiting->deleteLater();
        waiting->stop();
        ASSERT_EQ(prompt->objectName(), u"passwordPrompt"_s);
        if (asked)
            ++*asked;
        QApplication::setActiveWindow(prompt);
        type(typed);
        press(Qt::Key_Return);
    });
    waiting->start(10);
}

template <class Widget> QString textOf(QWidget& parent, const QString& name)
{
    auto* widget = parent.findChild<Widget*>(name);
    if constexpr (std::is_same_v<Widget, QPlainTextEdit>)
        return widget ? widget->toPlainText() : QString();
    else
        return widget ? widget->text() : QString();
}
} // namespace

// A school from nothing, at the keyboard, with a roster whose bad line is
// reported and skipped only once the teacher says so: the drill program
// starts on what was written.
TEST_F(TeacherTool, WizardMakesASchoolTheDrillProgramReads)
{
    const QString csv = folder.filePath(u"名簿.csv"_s);
    ASSERT_TRUE(writeFile(csv, u"番号,名前,生まれ年\r\n1,青木 一郎,2018\r\n2,井上 花子,2017\r\n二,宇田 三郎,2016\r\n"_s.toUtf8()));
    NewSchoolWizard wizard(context);
    const int stoppedOn = answerPages(wizard, {.dataRoot = root, .csv = csv});
    ASSERT_EQ(stoppedOn, NewSchoolWizard::RosterPage) << "a bad line must hold the teacher on the roster page";
    const QString report = textOf<QPlainTextEdit>(wizard, u"rosterReport"_s);
    EXPECT_TRUE(report.contains(u"行 4:"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"2 人を取り込みます"_s)) << report.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root));

    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), u"skipBadLines"_s);
    press(Qt::Key_Space);
    ASSERT_TRUE(goOn(wizard));
    EXPECT_TRUE(textOf<QLabel>(wizard, u"summary"_s).contains(u"2 人"_s));
    ASSERT_TRUE(goOn(wizard)) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.questions.isEmpty());

    SharedState state;
    SettingsFailure failure;
    ASSERT_TRUE(readSettings(files, programFolder, state, failure))
        << failure.path.toStdString() << ": " << failure.errorText.toStdString();
    EXPECT_EQ(state.DataRoot, dataRootItem(root));
    EXPECT_EQ(state.SchoolCode, u"12345"_s);
    EXPECT_EQ(state.SchoolName, u"みなも塾"_s);
    EXPECT_EQ(state.TeacherPassword, u"秘密"_s);
    EXPECT_EQ(state.SchoolYearStartMonth, 3);
    std::vector<RosterEntry> roster;
    ASSERT_FALSE(readRosterFile(files, state.DataRoot, roster));
    ASSERT_EQ(roster.size(), 2u);
    EXPECT_EQ(roster[1].Name.trimmed(), u"井上 花子"_s);
}

// A file too large for a roster holds the teacher on the roster page.
TEST_F(TeacherTool, WizardRefusesARosterFileTooLarge)
{
    const QString csv = folder.filePath(u"大きい.csv"_s);
    ASSERT_TRUE(writeFile(csv, QByteArray(kSpreadsheetFileCap + 1, 'x')));
    NewSchoolWizard wizard(context);
    EXPECT_EQ(answerPages(wizard, {.dataRoot = root, .csv = csv}), NewSchoolWizard::RosterPage);
    const QString report = textOf<QPlainTextEdit>(wizard, u"rosterReport"_s);
    EXPECT_TRUE(report.startsWith(csv + u" が大きすぎて読めません: 4,194,305 バイト"_s)) << report.left(200).toStdString();
    EXPECT_FALSE(QFileInfo::exists(root));
}

// Text that would split an item of the settings file, or a password typed
// differently twice, holds the teacher on its page; nothing is written.
TEST_F(TeacherTool, WizardRefusesTextTheSettingsFileCannotHold)
{
    struct Case {
        const char* why;
        Answers answers;
        int page;
        QString problemsLabel;
    };
    const Case cases[] = {
        {"comma in the name", {.name = u"みなも,塾"_s}, NewSchoolWizard::SchoolPage, u"schoolProblems"_s},
        {"quote in the name", {.name = u"みなも\"塾"_s}, NewSchoolWizard::SchoolPage, u"schoolProblems"_s},
        {"comma in the password", {.password = u"a,b"_s, .passwordAgain = u"a,b"_s}, NewSchoolWizard::PasswordPage,
         u"passwordProblems"_s},
        {"passwords differ", {.password = u"abc"_s, .passwordAgain = u"abd"_s}, NewSchoolWizard::PasswordPage,
         u"passwordProblems"_s},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.why);
        c.answers.dataRoot = root;
        NewSchoolWizard wizard(context);
        EXPECT_EQ(answerPages(wizard, c.answers), c.page);
        EXPECT_FALSE(textOf<QLabel>(wizard, c.problemsLabel).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(root));
        EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));
    }
}

// The folder check decides whether the teacher goes on from the folder
// page: at once when the lock reaches another process, after the warning
// was shown once when the check cannot confirm it, never when it does not.
TEST_F(TeacherTool, FolderPageFollowsTheFolderCheck)
{
    const struct {
        const char* why;
        int probeExit;
        int returnsToGoOn; // 0: held on the page
    } cases[] = {
        {"the lock reaches the probe", LockFoundHeld, 1},
        {"the probe cannot use the file", LockProbeError, 2},
        {"the lock does not reach the probe", LockTaken, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        context.lockProbe = {u"/bin/sh"_s, {u"-c"_s, u"exit %1"_s.arg(c.probeExit)}};
        NewSchoolWizard wizard(context);
        wizard.show();
        QApplication::setActiveWindow(&wizard);
        type(root);
        int returns = 0;
        while (returns < 3 && wizard.currentId() == NewSchoolWizard::FolderPage) {
            press(Qt::Key_Return);
            ++returns;
        }
        EXPECT_EQ(wizard.currentId() == NewSchoolWizard::FolderPage ? 0 : returns, c.returnsToGoOn);
        EXPECT_FALSE(textOf<QPlainTextEdit>(wizard, u"folderReport"_s).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(root));
    }
}

// An existing school is named and overwritten only after a yes; its
// results stay.
TEST_F(TeacherTool, WizardOverwritesAnExistingSchoolOnlyAfterYes)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"古い塾"_s, {}, u"old"_s, 4}), QString());
    const QString results = QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName);
    ASSERT_TRUE(writeFile(results, QByteArray(44, 'r')));
    NewSchoolWizard wizard(context);
    dialogs.answers = {false};
    EXPECT_EQ(answerPages(wizard, {.dataRoot = root}), NewSchoolWizard::SummaryPage);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].text.contains(kCommonSettingsFileName));
    EXPECT_EQ(schoolIdentityOf(realDisk(), root)->name, u"古い塾"_s);
    EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));

    // Yes, then the old school's password: a wrong one writes nothing.
    dialogs.answers = {true};
    answerPasswordPrompt(u"違う"_s);
    EXPECT_FALSE(goOn(wizard));
    EXPECT_EQ(schoolIdentityOf(realDisk(), root)->name, u"古い塾"_s);
    EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));

    dialogs.answers = {true};
    QApplication::setActiveWindow(&wizard); // back from the prompt
    answerPasswordPrompt(u"old"_s);
    ASSERT_TRUE(goOn(wizard));
    EXPECT_EQ(schoolIdentityOf(realDisk(), root)->name, u"みなも塾"_s);
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), dataRootItem(root));
    EXPECT_EQ(QFileInfo(results).size(), 44);
}

// A roster over an existing school's: a number with runs that would pass
// to another child is asked about, with its runs, after the files and the
// old school's password; a no writes nothing.
TEST_F(TeacherTool, WizardAsksBeforeANumbersRunsPassToAnotherChild)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"古い塾"_s, {}, u"old"_s, 4}), QString());
    const QString roster = QDir(root).filePath(kRosterFileName);
    ASSERT_TRUE(writeFile(roster, encodeLines({u"1,2017,0,0,\"山田 花子\",0,\"\",\"\""_s})));
    ASSERT_TRUE(writeFile(QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName), runRecord(1)));
    const QString csv = folder.filePath(u"名簿.csv"_s);
    ASSERT_TRUE(writeFile(csv, u"番号,名前,生まれ年\n1,鈴木 一郎,2017\n"_s.toUtf8()));
    const QByteArray before = fileBytes(roster);

    NewSchoolWizard wizard(context);
    dialogs.answers = {true, false};
    answerPasswordPrompt(u"old"_s);
    EXPECT_EQ(answerPages(wizard, {.dataRoot = root, .csv = csv}), NewSchoolWizard::SummaryPage);
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.questions[1].text.contains(u"番号 1: 「山田 花子」→「鈴木 一郎」"_s))
        << dialogs.questions[1].text.toStdString();
    EXPECT_TRUE(dialogs.questions[1].text.contains(u"1 回"_s));
    EXPECT_EQ(fileBytes(roster), before);
    EXPECT_EQ(schoolIdentityOf(realDisk(), root)->name, u"古い塾"_s);

    dialogs.answers = {true, true};
    QApplication::setActiveWindow(&wizard);
    answerPasswordPrompt(u"old"_s);
    ASSERT_TRUE(goOn(wizard));
    EXPECT_TRUE(decodeCp932(fileBytes(roster)).contains(u"鈴木 一郎"_s));
}

// The window asks for the school's password before it opens; a wrong one
// is told and the window does not open. With no school it opens at once.
TEST_F(TeacherTool, WindowAdmitsOnlyWithTheSchoolsPassword)
{
    {
        SchoolWindow window(context);
        bool prompted = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* prompt = QApplication::activeModalWidget()) {
                prompted = true;
                prompt->close();
            }
        });
        EXPECT_TRUE(window.admitTeacher()) << "no school, no password to ask";
        QCoreApplication::processEvents();
        EXPECT_FALSE(prompted);
    }
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"秘密"_s, 4}), QString());
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    const struct {
        QString typed;
        bool admitted;
    } cases[] = {{u"秘密"_s, true}, {u"ひみつ"_s, false}, {QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.messages.clear();
        SchoolWindow window(context);
        QTimer::singleShot(0, [&] {
            auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->objectName(), u"passwordPrompt"_s);
            QApplication::setActiveWindow(prompt);
            type(c.typed);
            press(Qt::Key_Return);
        });
        EXPECT_EQ(window.admitTeacher(), c.admitted);
        EXPECT_EQ(dialogs.messages.size(), c.admitted ? 0 : 1);
    }
}

// A school whose settings cannot be read lets the teacher in to set up or
// join, and says why; its data stays shut. Once the settings are back, its
// password opens them.
TEST_F(TeacherTool, WindowOnASchoolWithoutReadableSettingsOffersOnlySetUpAndJoining)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"秘密"_s, 4}), QString());
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    const QString settings = QDir(root).filePath(kCommonSettingsFileName);
    ASSERT_TRUE(QFile::rename(settings, settings + u".saved"_s));
    SchoolWindow window(context);
    EXPECT_TRUE(window.admitTeacher());
    const QStringList shut = {u"rosterButton"_s, u"backupButton"_s, u"hardFactsButton"_s};
    for (const QString& button : shut)
        EXPECT_FALSE(window.findChild<QPushButton*>(button)->isEnabled()) << button.toStdString();
    for (const QString& button : {u"newSchoolButton"_s, u"joinButton"_s})
        EXPECT_TRUE(window.findChild<QPushButton*>(button)->isEnabled()) << button.toStdString();
    EXPECT_TRUE(textOf<QLabel>(window, u"school"_s).contains(settings));

    ASSERT_TRUE(QFile::rename(settings + u".saved"_s, settings));
    window.showSchool();
    EXPECT_FALSE(window.findChild<QPushButton*>(u"rosterButton"_s)->isEnabled()) << "not before its password";
    answerPasswordPrompt(u"秘密"_s);
    EXPECT_TRUE(window.admitTeacher());
    for (const QString& button : shut)
        EXPECT_TRUE(window.findChild<QPushButton*>(button)->isEnabled()) << button.toStdString();
}

// This computer's school as the window finds it: through the path file.
TEST_F(TeacherTool, ComputerSchoolIsFoundThroughThePathFile)
{
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), std::nullopt);
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, u"54321"_s, u"秘密"_s, 4}), QString());
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), std::nullopt) << "the school alone does not make it this computer's";
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), dataRootItem(root));
    const std::optional<SchoolIdentity> school = schoolIdentityOf(realDisk(), root);
    ASSERT_TRUE(school);
    EXPECT_EQ(school->code, u"54321"_s);
    EXPECT_EQ(school->password, u"秘密"_s);
}

// Joining: an incomplete tree is refused with what is missing and nothing
// written; a complete one is what this computer's drill program then uses.
TEST_F(TeacherTool, JoinNeedsACompleteSchool)
{
    ASSERT_TRUE(QDir().mkpath(root));
    JoinSchool dialog(context);
    dialog.findChild<QLineEdit*>(u"joinDataRoot"_s)->setText(root);
    dialog.join();
    EXPECT_TRUE(textOf<QPlainTextEdit>(dialog, u"joinReport"_s).contains(kCommonSettingsFileName));
    EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));

    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"秘密"_s, 4}), QString());
    answerPasswordPrompt(u"ひみつ"_s); // the joined school's password, wrong
    dialog.join();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(cleanPathFileFor(programFolder)));

    int prompts = 0;
    answerPasswordPrompt(u"秘密"_s, &prompts);
    dialog.join();
    if (dialog.result() != QDialog::Accepted) // a folder that cannot be confirmed: on the second press
        dialog.join();
    EXPECT_EQ(prompts, 1) << "asked once for the school";
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << textOf<QPlainTextEdit>(dialog, u"joinReport"_s).toStdString();
    EXPECT_EQ(dataRootOfComputer(realDisk(), programFolder), dataRootItem(root));
}

// A backup names its folder and what it copied, and how to restore.
TEST_F(TeacherTool, WindowBacksUpThisComputersSchool)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"秘密"_s, 4}), QString());
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    const QString destination = folder.filePath(u"バックアップ"_s);
    ASSERT_TRUE(QDir().mkpath(destination));
    SchoolWindow window(context);
    answerPasswordPrompt(u"秘密"_s);
    ASSERT_TRUE(window.admitTeacher());
    window.chooseFolder = [&](const QString&) { return destination; };
    QTest::mouseClick(window.findChild<QPushButton*>(u"backupButton"_s), Qt::LeftButton);
    const QString report = textOf<QPlainTextEdit>(window, u"report"_s);
    const QStringList made = QDir(destination).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(report.contains(QDir(destination).filePath(made[0]))) << report.toStdString();
    EXPECT_TRUE(report.contains(kCommonSettingsFileName)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"コピー"_s));
}

namespace {
// The folder check the window opens: a dialog of its own, found by being shown.
FolderCheckDialog* openFolderCheck(SchoolWindow& window)
{
    QTest::mouseClick(window.findChild<QPushButton*>(u"checkFolderButton"_s), Qt::LeftButton);
    for (FolderCheckDialog* dialog : window.findChildren<FolderCheckDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void click(QWidget& parent, const QString& button)
{
    QTest::mouseClick(parent.findChild<QPushButton*>(button), Qt::LeftButton);
}
} // namespace

// The window's folder check holds the lock for another computer without
// holding the window up: a probe of another process sees it, and it is let
// go, its file removed, when the time is up or the dialog closes. Probing
// with no hold anywhere says to start one.
TEST_F(TeacherTool, FolderCheckHoldsTheLockForAnotherComputerAndLetsItGo)
{
    ASSERT_EQ(writeNewSchool(realDisk(), root, {u"みなも塾"_s, {}, u"秘密"_s, 4}), QString());
    ASSERT_EQ(writePathFile(realDisk(), programFolder, root).error, QString());
    const QString dataFolder = QDir(root).filePath(kProgramFolderName);
    const QString probeFile = QDir(dataFolder).filePath(kHeldLockFileName);
    SchoolWindow window(context);

    FolderCheckDialog* dialog = openFolderCheck(window);
    ASSERT_NE(dialog, nullptr);
    click(*dialog, u"checkHereButton"_s);
    EXPECT_TRUE(textOf<QPlainTextEdit>(*dialog, u"folderCheckReport"_s).contains(dataFolder));
    click(*dialog, u"probeLockButton"_s);
    EXPECT_TRUE(textOf<QPlainTextEdit>(*dialog, u"folderCheckReport"_s).contains(u"「ロックを保つ」"_s));
    EXPECT_FALSE(QFileInfo::exists(probeFile));

    dialog->findChild<QSpinBox*>(u"holdSeconds"_s)->setValue(600);
    click(*dialog, u"holdLockButton"_s);
    EXPECT_EQ(textOf<QLabel>(*dialog, u"holdRemaining"_s), u"残り 600 秒"_s);
    EXPECT_FALSE(dialog->findChild<QPushButton*>(u"probeLockButton"_s)->isEnabled());
    const ProbeRun whileHeld = probeInAnotherProcess(dataFolder);
    EXPECT_EQ(whileHeld.exitCode, static_cast<int>(FolderVerdict::Safe)) << whileHeld.said.toStdString();
    dialog->close();
    EXPECT_FALSE(QFileInfo::exists(probeFile)) << "closing lets the lock go";

    dialog = openFolderCheck(window);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QSpinBox*>(u"holdSeconds"_s)->setValue(2);
    click(*dialog, u"holdLockButton"_s);
    EXPECT_TRUE(QFileInfo::exists(probeFile));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf<QLabel>(*dialog, u"holdRemaining"_s) == u"残り 1 秒"_s; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(probeFile); }, 3000));
    EXPECT_TRUE(textOf<QPlainTextEdit>(*dialog, u"folderCheckReport"_s).contains(u"ロックを放し"_s));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(u"probeLockButton"_s)->isEnabled());
}

namespace {
// A school of two third-graders: child 1 gets 8 + 7 wrong half the time.
class HardFactsOfASchool : public TeacherTool {
protected:
    void SetUp() override
    {
        TeacherTool::SetUp();
        dataRoot = dataRootItem(root);
        ASSERT_EQ(writeNewSchool(realDisk(), dataRoot, {u"みなも塾"_s, u"12345"_s, u"pw"_s, 4, false}), QString());
        std::vector<RosterEntry> roster;
        for (const int student : {1, 2}) {
            RosterEntry& entry = roster.emplace_back();
            entry.StudentNo = student;
            entry.BirthYear = 2017;
            entry.Name = student == 1 ? u"山田 花子"_s : u"佐藤 太郎"_s;
        }
        ASSERT_TRUE(saveRoster(files, dataRoot, roster, clock.now()).saved());
        QByteArray results, answers;
        for (int day = 0; day < 10; ++day)
            for (const int student : {1, 2}) {
                ResultRecord run;
                run.EntryDate = entryDateOf(clock.today().addDays(-day));
                run.EntryTime = (36000 + student) / 86400.0;
                run.StudentNo = static_cast<std::int16_t>(student);
                run.Level = 3;
                run.Seconds = 45;
                RecordBytes bytes;
                encodeRecord(run, bytes.data());
                results.append(bytes.data(), kRecordSize);
                std::vector<JudgedAnswer> given;
                for (const auto& [a, b] : {std::pair{8, 7}, {9, 4}, {6, 6}, {5, 8}})
                    given.push_back({a, b, '+', !(student == 1 && a == 8 && day % 2 == 0), false, false,
                                     static_cast<double>(a + b), 2000});
                answers += encodeAnswerBlock(run.numbers(), given);
            }
        const QString folder = dataRoot + kProgramFolderName + u'/';
        ASSERT_FALSE(files.replaceFile(folder + kResultsFileName, results));
        ASSERT_FALSE(files.replaceFile(folder + kAnswersFileName, answers));
    }
    QString dataRoot;
};

TEST_F(HardFactsOfASchool, TheWindowShowsAChildsHardFactsAndPrintsAPagePerChildOfAGrade)
{
    HardFactsWindow window(context, dataRoot);
    window.scopeChoice->setCurrentIndex(0);
    window.studentChoice->setCurrentIndex(0);
    window.showReport();
    const HardFactsPage& shown = window.view->page();
    EXPECT_TRUE(shown.title.contains(u"山田 花子 (小3)"_s)) << shown.title.toStdString();
    ASSERT_EQ(shown.report.levels.size(), 1u);
    const LevelFacts& level = shown.report.levels[0];
    ASSERT_EQ(level.hardest.size(), 1u);
    EXPECT_TRUE(factWords(level.grid, level.facts[static_cast<std::size_t>(level.hardest[0])])
                    .startsWith(u"8 + 7: 苦手, 10回中5回まちがい, 平均 2.0秒"_s));

    // A grade's pages hold the level chosen and no other.
    window.scopeChoice->setCurrentIndex(1);
    for (const int level : {1, 3}) {
        window.levelChoice->setCurrentIndex(level);
        const HardFactsWindow::Printout printout = window.printout();
        ASSERT_EQ(printout.pages.size(), 2u) << level;
        for (const HardFactsPage& page : printout.pages) {
            ASSERT_EQ(page.report.levels.size(), level == 3 ? 1u : 0u) << level; // the runs are all of level 3
            if (level == 3) {
                EXPECT_EQ(page.report.levels[0].grid.level, 3);
            }
        }
    }
    window.levelChoice->setCurrentIndex(0);

    printing.defaultPrinter.clear(); // no printer: a PDF in the school's folder
    window.scopeChoice->setCurrentIndex(1);
    window.print();
    ASSERT_EQ(printing.pdfs.size(), 1);
    EXPECT_EQ(printing.pdfs[0].pages.size(), 2); // one page per child of 小3
    EXPECT_TRUE(printing.pdfs[0].pdfPath.startsWith(dataRoot + kProgramFolderName));
    EXPECT_TRUE(window.status->text().contains(printing.pdfs[0].pdfPath));

    printing.defaultPrinter = u"教室プリンター"_s;
    window.scopeChoice->setCurrentIndex(2);
    window.print();
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_EQ(printing.jobs[0].pages.size(), 1);
}
} // namespace

// The administrator's step as the desktop runs it, with a stand-in for
// pkexec on the PATH: however it ends, the teacher is told why, and a
// success is only a success; while it waits the window keeps drawing and
// a click or a key arriving meanwhile does nothing.
TEST(AdministratorStep, EveryEndIsToldAndTheWindowHoldsStillMeanwhile)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* pkexec; // what the stand-in does after logging that it ran
        QStringList told;   // in the failure; none for a success
    } cases[] = {
        {"exit 0", {}},
        {"/bin/sleep 1; exit 126", {u"取り消され"_s}},
        {"echo 'Not authorized'; exit 127", {u"認証ができません"_s, u"Not authorized"_s}},
        {"kill -9 $$", {u"途中で止まりました"_s}},
        {"exit 3", {u"終了コード 3"_s}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pkexec);
        const QString log = bin.filePath(u"ran"_s);
        QFile::remove(log);
        ASSERT_TRUE(writeFile(bin.filePath(u"pkexec"_s),
                              QByteArray("#!/bin/sh\necho \"$@\" >>'") + log.toUtf8() + "'\n" + row.pkexec + "\n"));
        ASSERT_TRUE(QFile::setPermissions(bin.filePath(u"pkexec"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QWidget window;
        auto* button = new QPushButton(u"加わる"_s, &window);
        int clicks = 0, ticks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        window.show();
        QTimer drawing;
        QObject::connect(&drawing, &QTimer::timeout, [&] { ++ticks; });
        drawing.start(20);
        QTimer::singleShot(100, button, [button] {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_Space);
        });
        qputenv("PATH", bin.path().toUtf8());
        const QString failure = runAsAdministrator(window, {u"join"_s, u"/srv/塾/"_s});
        qputenv("PATH", path);
        for (const QString& told : row.told)
            EXPECT_TRUE(failure.contains(told)) << failure.toStdString();
        EXPECT_EQ(failure.isEmpty(), row.told.isEmpty()) << failure.toStdString();
        EXPECT_EQ(QString::fromUtf8(fileBytes(log)), u"join /srv/塾/\n"_s) << "run once, with its words";
        if (QByteArray(row.pkexec).contains("sleep")) {
            EXPECT_GT(ticks, 10) << "the window froze while the rights were asked";
            EXPECT_EQ(clicks, 0) << "a click during the wait acted";
        }
        EXPECT_TRUE(window.isEnabled());
    }
    QTemporaryDir noPkexec;
    qputenv("PATH", noPkexec.path().toUtf8());
    QWidget window;
    EXPECT_TRUE(runAsAdministrator(window, {u"join"_s}).contains(u"pkexec"_s));
    qputenv("PATH", path);
}
