/*
 * The teacher's dialog for joining a school, with the two free functions it relies on. join()
 * first rejects a folder whose school tree has problems, then runs the folder check. An unsafe
 * folder always stops it. A folder that cannot be confirmed stops only the first press, and
 * warnedFolder_ remembers which folder was warned about. pointComputerAt then writes this
 * computer's path file. When only the administrator may write it, pointComputerAt reruns this
 * tool's own join command through pkexec. The dialog accepts only when that succeeded; otherwise
 * it stays open with the report.
 */
#include "teacher_tool/JoinSchool.h"

#include "teacher_tool/SchoolSetup.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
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

namespace {
// The tool again, as the administrator, through the desktop's rights
// prompt: the same join as on the command line. Empty when it worked.
QString joinAsAdministrator(const QString& dataRoot, const QString& programFolder)
{
    const QString pkexec = QStandardPaths::findExecutable(u"pkexec"_s);
    if (pkexec.isEmpty())
        return u"pkexec がありません。"_s;
    QProcess process;
    // Merged channels let readAll below collect both the child's output and its errors as one
    // refusal text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable given the command-line join arguments, with the data root
    // in the same dataRootItem form the command line uses.
    process.start(pkexec, {QCoreApplication::applicationFilePath(), u"join"_s, dataRootItem(dataRoot),
                           u"--program-folder"_s, programFolder});
    // waitForFinished(-1) blocks with no time limit until the rights prompt is answered and the
    // child exits. A failed start or wait, a crash or a nonzero exit status turns the child's
    // trimmed output into the refusal.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAll()).trimmed();
    return {};
}
} // namespace

FolderCheck checkDataRootFolder(const TeacherContext& context, const QString& dataRoot)
{
    return checkDataRoot(dataRoot, context.lockProbe);
}

ComputerPointing pointComputerAt(const TeacherContext& context, const QString& dataRoot)
{
    // With no drill program on this computer nothing is written, and done stays false, so the
    // dialog does not close.
    if (context.programFolder.isEmpty())
        return {false, u"このコンピュータにはドリルがないので、ドリルの設定はしていません。"_s};
    const PathFileWrite written = writePathFile(context.programFolder, dataRoot);
    QString refusal = written.error;
    // In the administrator case the elevated run's outcome replaces written.error, so an empty
    // refusal here means one of the two writes succeeded.
    if (written.needsAdministrator)
        refusal = joinAsAdministrator(dataRoot, context.programFolder);
    if (refusal.isEmpty())
        return {true, u"このコンピュータのドリルは %1 のデータを使います。"_s.arg(dataRootItem(dataRoot))};
    QString text = u"このコンピュータのドリルの設定を書けませんでした: %1"_s.arg(refusal);
    // The command to run by hand is offered only when rights were the obstacle, not for other
    // write errors.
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
    // Neither browse nor Cancel auto-defaults, so Enter in the folder field presses the join
    // button, which is the default.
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
    // Only Cancel closes through rejected. The join button has ActionRole, so pressing it never
    // closes the dialog by itself; join() calls accept.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void JoinSchool::browse()
{
    // The folder picker starts at the typed folder. Cancelling it returns an empty string, which
    // leaves the field unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, u"塾のデータのフォルダ"_s, dataRoot_->text());
    if (!folder.isEmpty())
        dataRoot_->setText(folder);
}

void JoinSchool::join()
{
    const QString dataRoot = dataRoot_->text().trimmed();
    // An empty field does nothing at all, and the previous report stays.
    if (dataRoot.isEmpty())
        return;
    if (const QStringList problems = schoolTreeProblems(dataRoot); !problems.isEmpty()) {
        report_->setPlainText(problems.join(u'\n') + u"\nこのフォルダは塾のデータとして使えません。"_s);
        return;
    }
    const FolderCheck check = checkDataRootFolder(context_, dataRoot);
    report_->setPlainText(folderCheckText(check));
    // Presses are compared in the dataRootItem form. For example, the first press on a folder that
    // cannot be confirmed stores it and returns; a second press on the same folder goes on to the
    // join.
    const bool warningRead = warnedFolder_ == dataRootItem(dataRoot);
    // Unsafe also records the folder, but it returns on every press regardless.
    if (check.verdict == FolderVerdict::Unsafe || (check.verdict == FolderVerdict::CannotConfirm && !warningRead)) {
        warnedFolder_ = dataRootItem(dataRoot);
        return;
    }
    const ComputerPointing pointed = pointComputerAt(context_, dataRoot);
    // The outcome is appended under the check text in the report and also shown as a message.
    report_->appendPlainText(u"\n"_s + pointed.text);
    context_.dialogs.showMessage(pointed.text, windowTitle());
    if (pointed.done)
        accept();
}
