/*
 * Builds the tool's main window: a label describing this computer's school, a grid of six buttons
 * and a read-only report pane. showSchool reads the data root and the school's settings again from
 * the files each time it runs. It enables the roster, backup and hard-facts buttons only for a
 * root in admittedRoots_, the set of schools whose password was given in this window. The
 * new-school and join dialogs add their root to that set when accepted, and showChangedSchool then
 * redraws and asks for the password of a school still not admitted. The roster, hard-facts and
 * folder-check windows are created on each click and delete themselves when closed.
 */
#include "teacher_tool/windows/SchoolWindow.h"

#include "teacher_tool/school/Backup.h"
#include "teacher_tool/windows/FolderCheckDialog.h"
#include "teacher_tool/windows/HardFactsWindow.h"
#include "teacher_tool/windows/JoinSchool.h"
#include "teacher_tool/windows/NewSchoolWizard.h"
#include "teacher_tool/windows/RosterWindow.h"
#include "teacher_tool/windows/SchoolPassword.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"ミナモドリルの塾"_s;

// Creates the button without a parent; adding it to the layout below reparents it to the central
// widget, which then owns it. The object name lets findChild locate it.
QPushButton* namedButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}
} // namespace

// school_ and report_ are created in the initializer list, before the body configures them; the
// four stored buttons are assigned in the body.
SchoolWindow::SchoolWindow(TeacherContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), school_(new QLabel), report_(new QPlainTextEdit)
{
    setObjectName(u"schoolWindow"_s);
    setWindowTitle(kTitle);
    school_->setObjectName(u"school"_s);
    school_->setWordWrap(true);
    school_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    report_->setObjectName(u"report"_s);
    report_->setReadOnly(true);
    report_->setTabChangesFocus(true);
    newSchoolButton_ = namedButton(u"新しい塾を作る"_s, u"newSchoolButton"_s);
    QPushButton* joinButton = namedButton(u"塾に加わる"_s, u"joinButton"_s);
    rosterButton_ = namedButton(u"名簿"_s, u"rosterButton"_s);
    backupButton_ = namedButton(u"今すぐバックアップ"_s, u"backupButton"_s);
    QPushButton* checkButton = namedButton(u"フォルダの確認"_s, u"checkFolderButton"_s);
    hardFactsButton_ = namedButton(u"苦手な問題"_s, u"hardFactsButton"_s);

    auto* buttons = new QGridLayout;
    buttons->addWidget(newSchoolButton_, 0, 0);
    buttons->addWidget(joinButton, 0, 1);
    buttons->addWidget(rosterButton_, 1, 0);
    buttons->addWidget(backupButton_, 1, 1);
    buttons->addWidget(checkButton, 2, 0);
    buttons->addWidget(hardFactsButton_, 2, 1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(school_);
    layout->addLayout(buttons);
    layout->addWidget(report_);
    setCentralWidget(central);
    resize(720, 520);

    // A public member, so callers may replace it; this default opens the directory picker, which
    // gives an empty string on cancel, and backUp and checkSchoolFolder treat empty as "do
    // nothing".
    chooseFolder = [this](const QString& caption) { return QFileDialog::getExistingDirectory(this, caption); };
    connect(newSchoolButton_, &QPushButton::clicked, this, &SchoolWindow::newSchool);
    connect(joinButton, &QPushButton::clicked, this, &SchoolWindow::joinSchool);
    connect(rosterButton_, &QPushButton::clicked, this, &SchoolWindow::openRoster);
    connect(backupButton_, &QPushButton::clicked, this, &SchoolWindow::backUp);
    connect(checkButton, &QPushButton::clicked, this, &SchoolWindow::checkSchoolFolder);
    connect(hardFactsButton_, &QPushButton::clicked, this, &SchoolWindow::openHardFacts);
    // Called last, once every button it enables or focuses exists.
    showSchool();
}

void SchoolWindow::showSchool()
{
    // With no drill program folder there is no data root; otherwise the result of
    // dataRootOfComputer may still be empty.
    dataRoot_ = context_.programFolder.isEmpty() ? std::nullopt
                                                 : dataRootOfComputer(context_.files, context_.programFolder);
    const std::optional<SchoolIdentity> school =
        dataRoot_ ? schoolIdentityOf(context_.files, *dataRoot_) : std::nullopt;
    // Three cases: no school at all, a root whose settings cannot be read (the problems are listed
    // one per line), or a readable school with its optional code.
    if (!dataRoot_)
        school_->setText(u"このコンピュータのドリルはまだどの塾のデータも使っていません。"
                         "「新しい塾を作る」か「塾に加わる」から始めて下さい。"_s);
    else if (!school)
        school_->setText(u"このコンピュータのドリルは %1 のデータを使いますが、塾の設定が読めません。"
                         "「新しい塾を作る」か「塾に加わる」だけができます。\n%2"_s.arg(
                             *dataRoot_, schoolTreeProblems(context_.files, *dataRoot_).join(u'\n')));
    else
        school_->setText(u"塾: %1%2\nデータのフォルダ: %3"_s.arg(
            school->name, school->code.isEmpty() ? QString() : u" (塾コード %1)"_s.arg(school->code), *dataRoot_));
    // The school's data only once its password was given in this window.
    const bool admitted = school && admittedRoots_.contains(*dataRoot_);
    // A school whose settings cannot be read is never admitted, even when its root is in the set,
    // so its buttons stay off.
    rosterButton_->setEnabled(admitted);
    backupButton_->setEnabled(admitted);
    hardFactsButton_->setEnabled(admitted);
    if (!dataRoot_)
        newSchoolButton_->setFocus();
}

bool SchoolWindow::admitTeacher()
{
    // Reads the settings again instead of using showSchool's earlier read. No readable school, or
    // one already admitted, counts as admitted.
    const std::optional<SchoolIdentity> school =
        dataRoot_ ? schoolIdentityOf(context_.files, *dataRoot_) : std::nullopt;
    if (!school || admittedRoots_.contains(*dataRoot_))
        return true;
    if (!askSchoolPassword(context_, this, *school))
        return false;
    // Inserted before showSchool so that the redraw enables the school's buttons.
    admittedRoots_.insert(*dataRoot_);
    showSchool();
    return true;
}

// After a dialog that may have pointed this computer at another school:
// that school's data stays shut until its password is given.
void SchoolWindow::showChangedSchool()
{
    // showSchool first, so that dataRoot_ is current before admitTeacher reads it.
    showSchool();
    admitTeacher();
}

void SchoolWindow::newSchool()
{
    NewSchoolWizard wizard(context_, this);
    // The teacher has just chosen the new school's password.
    if (wizard.exec() == QDialog::Accepted)
        admittedRoots_.insert(wizard.dataRoot());
    showChangedSchool();
}

void SchoolWindow::joinSchool()
{
    JoinSchool dialog(context_, this);
    // The joined school's password was asked before joining.
    if (dialog.exec() == QDialog::Accepted)
        admittedRoots_.insert(dialog.joinedDataRoot());
    showChangedSchool();
}

void SchoolWindow::backUp()
{
    // The button is disabled without an admitted school; this check stops a direct call from
    // acting with no root.
    if (!dataRoot_)
        return;
    const QString destination = chooseFolder(u"バックアップを置くフォルダ"_s);
    if (destination.isEmpty())
        return;
    // The wait services let a wait for another computer's lock keep the windows still. A non-empty
    // error means no backup, reported with a note that it did not finish.
    const BackupResult result = backUpSchool(context_.files, context_.waits(), *dataRoot_, destination, context_.clock.now());
    if (!result.error.isEmpty()) {
        report_->setPlainText(result.error + u"\nバックアップは終わっていません。"_s);
        return;
    }
    // %1 is the backup folder, %2 the file count, %3 the files one per line and %4 the data root
    // to copy them back into.
    report_->setPlainText(u"%1 に %2 個のファイルをバックアップしました:\n  %3\n"
                          "戻すときは、このフォルダの中身を %4 にコピーして下さい。"_s
                              .arg(result.folder)
                              .arg(result.files.size())
                              .arg(result.files.join(u"\n  "_s), *dataRoot_));
}

// This computer's school's folder, or, with none, a folder the teacher chooses.
void SchoolWindow::checkSchoolFolder()
{
    // With a data root, the check runs on it without asking; an empty choice stops here.
    const QString folder = dataRoot_ ? *dataRoot_ : chooseFolder(u"確認するフォルダ"_s);
    if (folder.isEmpty())
        return;
    // A window of its own, gone when closed: a lock it holds for another
    // computer goes with it, and this window works on meanwhile.
    auto* dialog = new FolderCheckDialog(context_, folder, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void SchoolWindow::openRoster()
{
    if (!dataRoot_)
        return;
    // A window of its own, gone when closed; it asks before unsaved changes go.
    auto* roster = new RosterWindow(context_, *dataRoot_, this);
    // The flag makes this child a top-level window while this window stays its parent, so it also
    // goes when this window is deleted.
    roster->setWindowFlag(Qt::Window);
    roster->setAttribute(Qt::WA_DeleteOnClose);
    roster->show();
}

void SchoolWindow::openHardFacts()
{
    if (!dataRoot_)
        return;
    // Like the roster, a top-level window of its own that is deleted on close.
    auto* window = new HardFactsWindow(context_, *dataRoot_, this);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
