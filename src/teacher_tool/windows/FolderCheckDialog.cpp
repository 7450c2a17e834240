/*
 * Dialog that checks a data root folder. checkHere reports the check made on this computer.
 * holdOrRelease takes a lock in lockFolder_ and keeps it while a one-second timer counts down from
 * the chosen number of seconds. probe, pressed on another computer, reports whether that lock is
 * seen there. held_ is the shared state: holdOrRelease sets it, and only release clears it;
 * release is reached from the button, the timer and done.
 */
#include "teacher_tool/windows/FolderCheckDialog.h"

#include "teacher_tool/windows/JoinSchool.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kHoldText = u"ロックを保つ (ほかのコンピュータで確かめる)"_s;
// Starting value of holdSeconds_: five minutes.
constexpr int kDefaultHoldSeconds = 300; // time to walk to the other computer and try

// Auto-default is turned off so that Enter does not press whichever button has focus; only
// checkButton_ is made the default below.
QPushButton* namedButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
} // namespace

// lockFolder_ is computed from dataRoot_. This works because dataRoot_ is declared first in the
// class, and members are initialised in declaration order.
FolderCheckDialog::FolderCheckDialog(TeacherContext& context, QString dataRoot, QWidget* parent)
    : QDialog(parent), context_(context), dataRoot_(std::move(dataRoot)), lockFolder_(nearestDataFolder(dataRoot_)),
      checkButton_(namedButton(u"このコンピュータで確認"_s, u"checkHereButton"_s)),
      holdButton_(namedButton(kHoldText, u"holdLockButton"_s)), holdSeconds_(new QSpinBox), remaining_(new QLabel),
      probeButton_(namedButton(u"ほかのコンピュータのロックを確かめる"_s, u"probeLockButton"_s)),
      report_(new QPlainTextEdit)
{
    setObjectName(u"folderCheckDialog"_s);
    setWindowTitle(u"フォルダの確認"_s);
    auto* intro = new QLabel(
        u"塾のデータ %1 のフォルダを確かめます。\n"
        "「このコンピュータで確認」はフォルダの種類と空きを調べ、このコンピュータの別のプログラムとの間でロックを"
        "試します。ほかのコンピュータとの間でロックが効くかは2台で確かめます: 1台で「ロックを保つ」を押し、"
        "その間にもう1台で「ほかのコンピュータのロックを確かめる」を押して下さい。"_s.arg(dataRoot_));
    intro->setWordWrap(true);
    holdSeconds_->setObjectName(u"holdSeconds"_s);
    holdSeconds_->setRange(1, kLongestLockHoldSeconds);
    holdSeconds_->setValue(kDefaultHoldSeconds);
    holdSeconds_->setSuffix(u" 秒"_s);
    remaining_->setObjectName(u"holdRemaining"_s);
    report_->setObjectName(u"folderCheckReport"_s);
    report_->setReadOnly(true);
    report_->setTabChangesFocus(true);
    checkButton_->setDefault(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);

    auto* checks = new QGridLayout;
    checks->addWidget(checkButton_, 0, 0);
    checks->addWidget(holdButton_, 1, 0);
    checks->addWidget(holdSeconds_, 1, 1);
    checks->addWidget(remaining_, 1, 2);
    checks->addWidget(probeButton_, 2, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(checks);
    layout->addWidget(report_);
    layout->addWidget(buttons);
    resize(680, 460);

    connect(checkButton_, &QPushButton::clicked, this, &FolderCheckDialog::checkHere);
    connect(holdButton_, &QPushButton::clicked, this, &FolderCheckDialog::holdOrRelease);
    connect(probeButton_, &QPushButton::clicked, this, &FolderCheckDialog::probe);
    connect(&countdown_, &QTimer::timeout, this, &FolderCheckDialog::countDown);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FolderCheckDialog::done(int result)
{
    // The lock is released before the base class closes the dialog, so it is let go however the
    // dialog ends: the Close button, Escape or accept.
    release();
    QDialog::done(result);
}

void FolderCheckDialog::checkHere()
{
    report_->setPlainText(folderCheckText(checkDataRootFolder(context_, dataRoot_)));
}

void FolderCheckDialog::holdOrRelease()
{
    if (held_) {
        release();
        return;
    }
    // holdLock's text is shown whether or not it succeeded; only on success does the lock move
    // into held_.
    LockHold hold = holdLock(lockFolder_);
    report_->setPlainText(hold.text);
    if (!hold.held)
        return;
    held_ = std::move(hold.held);
    // The seconds are read once here. The spin box is disabled while holding, so it cannot change
    // mid-countdown.
    secondsLeft_ = holdSeconds_->value();
    // Ticks every 1000 ms, and each tick calls countDown.
    countdown_.start(1000);
    showHolding(true);
}

void FolderCheckDialog::probe() { report_->setPlainText(findingLine(probeHeldLock(lockFolder_))); }

void FolderCheckDialog::countDown()
{
    // Predecrement: starting from 300, the 300th tick reaches 0 and releases the lock, while every
    // earlier tick refreshes the label.
    if (--secondsLeft_ <= 0)
        release();
    else
        showHolding(true);
}

void FolderCheckDialog::release()
{
    // Does nothing when no lock is held, so done and the timer can call it at any time.
    if (!held_)
        return;
    countdown_.stop();
    // Appended beneath the hold report rather than replacing it.
    report_->appendPlainText(u"\n"_s + held_->release());
    held_.reset();
    showHolding(false);
}

// While the lock is held here, a check or probe of this computer would meet
// this computer's own lock: only letting it go is offered.
void FolderCheckDialog::showHolding(bool holding)
{
    holdButton_->setText(holding ? u"ロックを放す"_s : kHoldText);
    remaining_->setText(holding ? u"残り %1 秒"_s.arg(secondsLeft_) : QString());
    holdSeconds_->setEnabled(!holding);
    checkButton_->setEnabled(!holding);
    probeButton_->setEnabled(!holding);
}
