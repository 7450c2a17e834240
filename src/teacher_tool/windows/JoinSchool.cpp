/*
 * Drives the join dialog. join() takes the typed folder, lets schoolToJoin vet its tree, asks the
 * school's password once per data root, runs the folder check, and then points this computer's
 * drill at the root through pointComputerAt. Where the path file needs the administrator,
 * pointComputerAt reruns this same program with a join command under pkexec. It does this through
 * runAsAdministrator, which keeps a local event loop going so the dialog still paints. Two
 * remembered folders shape repeated presses: the one whose warning was shown and the one whose
 * password was given.
 */
#include "teacher_tool/windows/JoinSchool.h"

#include "teacher_tool/windows/SchoolPassword.h"
#include "teacher_tool/school/SchoolJoining.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString runAsAdministrator(QWidget& heldStill, const QStringList& command)
{
    const QString pkexec = QStandardPaths::findExecutable(u"pkexec"_s);
    // Without pkexec nothing is started and the window is never disabled; the message itself
    // becomes the refusal.
    if (pkexec.isEmpty())
        return u"管理者の権限を求めるプログラム (pkexec) がありません。"_s;
    QProcess process;
    // Merged channels put the helper's output and its errors into the one readAll() used for the
    // failure text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop waiting;
    QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
    // A process that fails to start emits no finished signal, so that error alone must also end
    // the wait.
    QObject::connect(&process, &QProcess::errorOccurred, &waiting, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            waiting.quit();
    });
    // The window keeps drawing while the rights prompt is up; no click or
    // key reaches it meanwhile.
    heldStill.setEnabled(false);
    process.start(pkexec, command);
    // When start() has already failed, the loop is skipped, since its quit may have come before
    // exec() and nothing would end it then.
    if (process.state() != QProcess::NotRunning)
        waiting.exec();
    heldStill.setEnabled(true);
    // The raw outcome goes to administratorStepFailure, which yields the empty string on success
    // and a reason otherwise.
    const bool started = process.error() != QProcess::FailedToStart;
    return administratorStepFailure({started, process.exitStatus() == QProcess::CrashExit, process.exitCode(),
                                     QString::fromUtf8(process.readAll()), process.errorString()});
}

FolderCheck checkDataRootFolder(const TeacherContext& context, const QString& dataRoot)
{
    return checkDataRoot(dataRoot, context.lockProbe);
}

ComputerPointing pointComputerAt(const TeacherContext& context, QWidget& heldStill, const QString& dataRoot)
{
    // No program folder means no drill on this computer to point, so the result is not done and
    // join() stops before accepting.
    if (context.programFolder.isEmpty())
        return {false, u"このコンピュータにはドリルがないので、ドリルの設定はしていません。"_s};
    const PathFileWrite written = writePathFile(context.files, context.programFolder, dataRoot);
    QString refusal = written.error;
    // The write's own error gives way to the outcome of rerunning this executable as `join <root>
    // --program-folder <folder>` with administrator rights; an empty refusal from that counts as
    // written.
    if (written.needsAdministrator)
        refusal = runAsAdministrator(heldStill, {QCoreApplication::applicationFilePath(), u"join"_s,
                                                 dataRootItem(dataRoot), u"--program-folder"_s, context.programFolder});
    if (refusal.isEmpty())
        return {true, u"このコンピュータのドリルは %1 のデータを使います。"_s.arg(dataRootItem(dataRoot))};
    QString text = u"このコンピュータのドリルの設定を書けませんでした: %1"_s.arg(refusal);
    // The hand-run command is offered only when rights were the obstacle, not for other write
    // errors.
    if (written.needsAdministrator)
        text += u"\n管理者として次を実行して下さい:\n  "_s + administratorJoinCommand(dataRoot, context.programFolder);
    return {false, text};
}

JoinSchool::JoinSchool(TeacherContext& context, QWidget* parent)
    : QDialog(parent), context_(context), dataRoot_(new QLineEdit), report_(new QPlainTextEdit)
{
    setWindowTitle(u"塾に加わる"_s);
    setObjectName(u"joinSchool"_s);
    dataRoot_->setObjectName(u"joinDataRoot"_s);
    report_->setObjectName(u"joinReport"_s);
    report_->setReadOnly(true);
    report_->setTabChangesFocus(true);
    auto* browseButton = new QPushButton(u"参照…"_s);
    browseButton->setObjectName(u"joinBrowse"_s);
    // Browse and Cancel are not auto-default, so Enter presses 加わる wherever the focus is.
    browseButton->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* joinButton = buttons->addButton(u"加わる"_s, QDialogButtonBox::ActionRole);
    joinButton->setObjectName(u"joinButton"_s);
    joinButton->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"joinCancel"_s);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(dataRoot_);
    folderRow->addWidget(browseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"塾のデータのフォルダ (ほかのコンピュータと共有しているフォルダ):"_s));
    layout->addLayout(folderRow);
    layout->addWidget(report_);
    layout->addWidget(buttons);
    resize(640, 420);

    connect(browseButton, &QPushButton::clicked, this, &JoinSchool::browse);
    connect(joinButton, &QPushButton::clicked, this, &JoinSchool::join);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void JoinSchool::browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, u"塾のデータのフォルダ"_s, dataRoot_->text());
    if (!folder.isEmpty())
        dataRoot_->setText(folder);
}

void JoinSchool::join()
{
    const QString typed = dataRoot_->text().trimmed();
    if (typed.isEmpty())
        return;
    const SchoolToJoin school = schoolToJoin(context_.files, typed);
    if (school.fault != SchoolToJoin::Fault::None) {
        QString text = school.problems.join(u'\n');
        if (school.fault == SchoolToJoin::Fault::Tree)
            text += u"\nこのフォルダは塾のデータとして使えません。"_s;
        report_->setPlainText(text);
        return;
    }
    const QString& dataRoot = school.dataRoot;
    // A declined or cancelled password stops here without touching the report.
    if (!schoolPasswordGiven(dataRoot))
        return;
    const FolderCheck check = checkDataRootFolder(context_, dataRoot);
    report_->setPlainText(folderCheckText(check));
    // Example: a CannotConfirm folder is stored in warnedFolder_ on the first press and the method
    // returns; a second press on the same root finds warningRead true and goes on. Typing another
    // root makes the warning unread again, and Unsafe stops every time.
    const bool warningRead = warnedFolder_ == dataRoot;
    if (check.verdict == FolderVerdict::Unsafe || (check.verdict == FolderVerdict::CannotConfirm && !warningRead)) {
        warnedFolder_ = dataRoot;
        return;
    }
    const ComputerPointing pointed = pointComputerAt(context_, *this, dataRoot);
    report_->appendPlainText(u"\n"_s + pointed.text);
    context_.dialogs.showMessage(pointed.text, windowTitle());
    if (!pointed.done)
        return;
    // Set before accept() so the caller can read joinedDataRoot() once exec() returns.
    joinedDataRoot_ = dataRoot;
    accept();
}

// The window acts on the joined school afterwards: its password first, once.
bool JoinSchool::schoolPasswordGiven(const QString& dataRoot)
{
    // Only success is remembered, so a failed or cancelled password is asked again on the next
    // press.
    if (passwordGivenFor_ == dataRoot)
        return true;
    const std::optional<SchoolIdentity> school = schoolIdentityOf(context_.files, dataRoot);
    if (!school || !askSchoolPassword(context_, this, *school))
        return false;
    passwordGivenFor_ = dataRoot;
    return true;
}
