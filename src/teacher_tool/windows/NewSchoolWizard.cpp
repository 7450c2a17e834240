/*
 * Builds the new-school wizard out of RulePage pages whose validate, complete and initialize hooks
 * are lambdas bound to the wizard's own checks. The folder is checked on Next, and the school and
 * password pages check their fields through settingsProblems. The roster page rereads its CSV
 * whenever it is entered or edited, and the final page's 作成 runs createSchool. createSchool hands
 * everything to createNewSchool, which calls back into replacementAccepted when files or a school
 * already exist. Only after the school is made is this computer's path file written, through
 * pointComputerAt.
 */
#include "teacher_tool/windows/NewSchoolWizard.h"

#include "school_files/Roster.h"
#include "teacher_tool/windows/JoinSchool.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/windows/SchoolPassword.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/roster/StudentRuns.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"新しい塾を作る"_s;

// A page whose going-on and completeness are the wizard's rules.
class RulePage : public QWizardPage {
public:
    RulePage(const QString& title, const QString& subTitle)
    {
        setTitle(title);
        setSubTitle(subTitle);
    }
    // The defaults let a page set only the hooks it needs: without them a page is always valid and
    // complete and does nothing on entry.
    std::function<bool()> validate = [] { return true; };
    std::function<bool()> complete = [] { return true; };
    std::function<void()> initialize = [] {};
    QWidget* firstField = nullptr; // where the keyboard starts on the page

    bool validatePage() override { return validate(); }
    bool isComplete() const override { return complete(); }
    void initializePage() override
    {
        initialize();
        // Each entry through Next runs the page's hook, then puts the keyboard in its first field.
        if (firstField)
            firstField->setFocus();
    }
};

QLineEdit* namedLineEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

QPushButton* browseButton(const QString& name)
{
    auto* button = new QPushButton(u"参照…"_s);
    button->setObjectName(name);
    button->setAutoDefault(false); // Enter goes on, wherever the focus is
    return button;
}

QLabel* problemLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: #b00000;"_s);
    return label;
}

QPlainTextEdit* reportBox(const QString& name)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    return box;
}

QHBoxLayout* fieldWithButton(QWidget* field, QWidget* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(button);
    return row;
}

// Shows the problems on the page; true when there are none.
bool showProblems(QLabel* label, const QStringList& problems)
{
    // The text is set even when the list is empty, so problems from an earlier try are cleared.
    label->setText(problems.join(u'\n'));
    return problems.isEmpty();
}
} // namespace

NewSchoolWizard::NewSchoolWizard(TeacherContext& context, QWidget* parent)
    : QWizard(parent), context_(context)
{
    setObjectName(u"newSchoolWizard"_s);
    setWindowTitle(kTitle);
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::BackButton, u"< 戻る"_s);
    setButtonText(QWizard::NextButton, u"次へ >"_s);
    setButtonText(QWizard::FinishButton, u"作成"_s);
    setButtonText(QWizard::CancelButton, u"キャンセル"_s);
    button(QWizard::BackButton)->setObjectName(u"backButton"_s);
    button(QWizard::NextButton)->setObjectName(u"nextButton"_s);
    button(QWizard::FinishButton)->setObjectName(u"createButton"_s);
    button(QWizard::CancelButton)->setObjectName(u"cancelButton"_s);
    // Each page is registered under its PageId, and QWizard goes to the next higher id, so the
    // enum fixes the page sequence.
    addFolderPage();
    addSchoolPage();
    addPasswordPage();
    addYearStartPage();
    addRosterPage();
    addSummaryPage();
    resize(720, 540);
    // The page in the title too, for whoever follows the wizard from outside.
    connect(this, &QWizard::currentIdChanged, this,
            [this] { setWindowTitle(currentPage() ? kTitle + u" - "_s + currentPage()->title() : kTitle); });
}

QString NewSchoolWizard::dataRoot() const
{
    const QString typed = dataRoot_->text().trimmed();
    // Blank input gives an empty root; otherwise dataRootItem puts the trimmed text in the form
    // the path file uses.
    return typed.isEmpty() ? QString() : dataRootItem(typed);
}

SchoolSettings NewSchoolWizard::settings() const
{
    // The name is taken as typed and only the code is trimmed; the password is never trimmed.
    return {schoolName_->text(), schoolCode_->text().trimmed(), password_->text(), yearStartMonth_->value()};
}

void NewSchoolWizard::addFolderPage()
{
    auto* page = new RulePage(u"データのフォルダ"_s,
                              u"塾のデータを置くフォルダです。ほかのコンピュータと共有するなら、"
                              "共有フォルダ (ネットワークのフォルダ) を選んで下さい。「次へ」でフォルダを確認します。"_s);
    dataRoot_ = namedLineEdit(u"dataRoot"_s);
    folderReport_ = reportBox(u"folderReport"_s);
    QPushButton* browse = browseButton(u"dataRootBrowse"_s);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fieldWithButton(dataRoot_, browse));
    layout->addWidget(folderReport_);
    page->firstField = dataRoot_;
    // Next stays disabled until something other than spaces is typed; textChanged below rechecks
    // this on every keystroke.
    page->complete = [this] { return !dataRoot_->text().trimmed().isEmpty(); };
    page->validate = [this] { return folderMayBeUsed(); };
    connect(dataRoot_, &QLineEdit::textChanged, page, &QWizardPage::completeChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, u"データのフォルダ"_s, dataRoot_->text());
        if (!folder.isEmpty())
            dataRoot_->setText(folder);
    });
    setPage(FolderPage, page);
}

// A folder is checked when the teacher first goes on with it: a safe one
// lets them go on at once, one that cannot be confirmed on the next try,
// after the warning was read, an unsafe one never.
bool NewSchoolWizard::folderMayBeUsed()
{
    // A malformed entry clears the remembered folder, so the next valid entry is checked afresh
    // even if it matches the last one checked.
    if (const QString problem = dataRootProblem(dataRoot_->text().trimmed()); !problem.isEmpty()) {
        folderReport_->setPlainText(problem);
        checkedFolder_.clear();
        return false;
    }
    const QString root = dataRoot();
    // Example: the first Next on a CannotConfirm root runs the check, stores the root and returns
    // false; a second Next with the same root skips to the last line and returns true. A Safe root
    // passes on the first Next, and an Unsafe one fails both times.
    if (root != checkedFolder_) {
        folderCheck_ = checkDataRootFolder(context_, root);
        checkedFolder_ = root;
        QString text = folderCheckText(*folderCheck_);
        if (folderCheck_->verdict == FolderVerdict::CannotConfirm)
            text += u"\n\n警告を読んだうえでこのフォルダを使うときは、もう一度「次へ」を押して下さい。"_s;
        else if (folderCheck_->verdict == FolderVerdict::Unsafe)
            text += u"\n\nこのフォルダは使えません。別のフォルダを選んで下さい。"_s;
        folderReport_->setPlainText(text);
        return folderCheck_->verdict == FolderVerdict::Safe;
    }
    return folderCheck_->verdict != FolderVerdict::Unsafe;
}

void NewSchoolWizard::addSchoolPage()
{
    auto* page = new RulePage(u"塾"_s, u"塾コード (5桁の数字、なければ空) と塾の名前です。名前はドリルの画面に出ます。"_s);
    schoolCode_ = namedLineEdit(u"schoolCode"_s);
    schoolName_ = namedLineEdit(u"schoolName"_s);
    schoolProblems_ = problemLabel(u"schoolProblems"_s);
    auto* form = new QFormLayout(page);
    form->addRow(u"塾コード"_s, schoolCode_);
    form->addRow(u"塾の名前"_s, schoolName_);
    form->addRow(schoolProblems_);
    page->firstField = schoolCode_;
    // The name and the code alone: the later pages' fields stand in valid.
    page->validate = [this] {
        return showProblems(schoolProblems_, settingsProblems({schoolName_->text(), schoolCode_->text().trimmed(),
                                                               u"-"_s, 4}));
    };
    setPage(SchoolPage, page);
}

void NewSchoolWizard::addPasswordPage()
{
    auto* page = new RulePage(u"データ変更パスワード"_s,
                              u"先生が成績の訂正や基準の変更をするときと、この道具を開くときに聞かれます。"_s);
    password_ = namedLineEdit(u"password"_s);
    passwordAgain_ = namedLineEdit(u"passwordAgain"_s);
    password_->setEchoMode(QLineEdit::Password);
    passwordAgain_->setEchoMode(QLineEdit::Password);
    passwordProblems_ = problemLabel(u"passwordProblems"_s);
    auto* form = new QFormLayout(page);
    form->addRow(u"パスワード"_s, password_);
    form->addRow(u"もう一度"_s, passwordAgain_);
    form->addRow(passwordProblems_);
    page->firstField = password_;
    page->validate = [this] {
        // A placeholder name, an empty code and month 4 leave only the password's own rules to
        // report; the match is checked only once those pass, so one kind of message shows at a
        // time.
        QStringList problems = settingsProblems({u"塾"_s, {}, password_->text(), 4});
        if (problems.isEmpty() && password_->text() != passwordAgain_->text())
            problems << u"二つのパスワードが違います。同じものを二度入れて下さい。"_s;
        return showProblems(passwordProblems_, problems);
    };
    setPage(PasswordPage, page);
}

void NewSchoolWizard::addYearStartPage()
{
    auto* page = new RulePage(u"学年の始まる月"_s, u"この月に子どもの学年が一つ上がります。"_s);
    yearStartMonth_ = new QSpinBox;
    yearStartMonth_->setObjectName(u"yearStartMonth"_s);
    // With the month held to 1 to 12 by the spin box, the page has no validate hook of its own.
    yearStartMonth_->setRange(1, 12);
    yearStartMonth_->setValue(4);
    yearStartMonth_->setSuffix(u" 月"_s);
    auto* form = new QFormLayout(page);
    form->addRow(u"学年の始まる月"_s, yearStartMonth_);
    page->firstField = yearStartMonth_;
    setPage(YearStartPage, page);
}

void NewSchoolWizard::addRosterPage()
{
    auto* page = new RulePage(u"名簿"_s,
                              u"表計算ソフトの CSV ファイルから名簿を取り込めます。空のままなら名簿は空で始まり、"
                              "あとで「名簿」から入れられます。"_s);
    rosterCsv_ = namedLineEdit(u"rosterCsv"_s);
    QPushButton* browse = browseButton(u"rosterBrowse"_s);
    skipBadLines_ = new QCheckBox(u"問題のある行を飛ばして取り込む"_s);
    skipBadLines_->setObjectName(u"skipBadLines"_s);
    rosterReport_ = reportBox(u"rosterReport"_s);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fieldWithButton(rosterCsv_, browse));
    layout->addWidget(skipBadLines_);
    layout->addWidget(rosterReport_);
    page->firstField = rosterCsv_;
    page->initialize = [this] { readRosterCsv(); }; // the school year may have changed
    page->complete = [this] { return rosterMayBeTaken(); };
    // Every edit rereads the file and re-evaluates completeness, so Next follows the path as it
    // now stands.
    connect(rosterCsv_, &QLineEdit::textChanged, this, [this, page] {
        readRosterCsv();
        emit page->completeChanged();
    });
    // Ticking the box rereads nothing; it only changes whether a report with problems may be
    // taken.
    connect(skipBadLines_, &QCheckBox::toggled, page, &QWizardPage::completeChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, u"名簿の CSV ファイル"_s, rosterCsv_->text(),
                                                          u"CSV (*.csv);;すべてのファイル (*)"_s);
        if (!file.isEmpty())
            rosterCsv_->setText(file);
    });
    setPage(RosterPage, page);
}

void NewSchoolWizard::readRosterCsv()
{
    // Clearing first means any early return leaves roster_ empty, which rosterMayBeTaken treats as
    // not usable for a named file.
    roster_.reset();
    const QString path = rosterCsv_->text().trimmed();
    if (path.isEmpty()) {
        rosterReport_->setPlainText(u"名簿は空で始まります。"_s);
        return;
    }
    QByteArray bytes;
    if (const QString error = readSpreadsheetFile(context_.files, path, bytes); !error.isEmpty()) {
        rosterReport_->setPlainText(error);
        return;
    }
    roster_ = importRosterCsv(bytes, {context_.clock.today(), yearStartMonth_->value(), {}});
    QStringList lines = roster_->report;
    lines << u"%1 人を取り込みます。"_s.arg(roster_->entries.size());
    if (!roster_->report.isEmpty())
        lines << u"問題のある行は取り込みません。その行を飛ばして進むときは「問題のある行を飛ばして取り込む」を選んで下さい。"_s;
    // What will be saved, as the roster table will show it.
    const int schoolYear = SchoolYearOn(context_.clock.today(), yearStartMonth_->value());
    lines << QString() << u"番号\t名前\t生まれ年\t学年\t状態"_s;
    // The grade shown is derived from that school year and the birth year.
    for (const RosterEntry& entry : roster_->entries)
        lines << u"%1\t%2\t%3\t%4\t%5"_s.arg(entry.StudentNo)
                     .arg(entry.Name)
                     .arg(entry.BirthYear)
                     .arg(ShortGradeLabel(GradeNumber(schoolYear, entry.BirthYear)), statusWord(entry.Status));
    rosterReport_->setPlainText(lines.join(u'\n'));
}

bool NewSchoolWizard::rosterMayBeTaken() const
{
    // A blank path is complete: the school starts with an empty roster.
    if (rosterCsv_->text().trimmed().isEmpty())
        return true;
    // A named file must have been read; a file with problem rows passes only with the skip box
    // ticked, and an unreadable file never passes.
    return roster_ && (roster_->report.isEmpty() || skipBadLines_->isChecked());
}

void NewSchoolWizard::addSummaryPage()
{
    auto* page = new RulePage(u"作成"_s, u"次の内容で塾のデータを作ります。よければ「作成」を押して下さい。"_s);
    summary_ = new QLabel;
    summary_->setObjectName(u"summary"_s);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(summary_);
    layout->addStretch();
    // Marked final so 作成 appears here; its validate hook does the creating, so a failure keeps the
    // wizard open on this page.
    page->setFinalPage(true);
    // The summary is rebuilt on each entry so it picks up edits made on earlier pages.
    page->initialize = [this] { summary_->setText(summaryText()); };
    page->validate = [this] { return createSchool(); };
    setPage(SummaryPage, page);
}

QString NewSchoolWizard::summaryText() const
{
    const SchoolSettings school = settings();
    // The roster line reads 空 when no CSV was named, since the roster page cannot be passed with a
    // named file that failed to read.
    QStringList lines{u"データのフォルダ: %1"_s.arg(dataRoot()),
                      u"塾コード: %1"_s.arg(school.schoolCode.isEmpty() ? u"なし"_s : school.schoolCode),
                      u"塾の名前: %1"_s.arg(school.schoolName),
                      u"学年の始まる月: %1 月"_s.arg(school.yearStartMonth),
                      roster_ ? u"名簿: %1 人を取り込みます"_s.arg(roster_->entries.size()) : u"名簿: 空で始めます"_s};
    lines << (context_.programFolder.isEmpty()
                  ? u"このコンピュータにはドリルがないので、ドリルの設定はしません。"_s
                  : u"このコンピュータのドリル (%1) がこのデータを使うようにします。"_s.arg(context_.programFolder));
    // Files found now are only listed for the teacher; the overwrite question itself comes later
    // through replacementAccepted.
    if (const QStringList existing = existingSchoolFiles(dataRoot()); !existing.isEmpty())
        lines << u"\n次のファイルはもうあり、上書きされます (成績はそのまま残ります):\n  "_s + existing.join(u"\n  "_s);
    return lines.join(u'\n');
}

// The files of the school, its roster, then this computer's path file, in
// the order the command line writes them; nothing is written before the
// teacher has agreed to replace an existing school.
bool NewSchoolWizard::createSchool()
{
    const QString root = dataRoot();
    const SchoolSettings school = settings();
    // Without an import the entries stay nullopt rather than an empty list.
    std::optional<std::vector<RosterEntry>> entries;
    if (roster_)
        entries = roster_->entries;
    // The replacement callback is handed in so the creation step can put its questions to the
    // teacher before any write.
    const NewSchoolOutcome outcome =
        createNewSchool(context_.files, {root, school, entries}, context_.clock.now(),
                        [&](const SchoolReplacement& replacement) { return replacementAccepted(replacement); });
    using Step = NewSchoolOutcome::Step;
    // Every stop but Done returns false, which keeps the wizard open on the summary page so the
    // teacher can go back and change things.
    switch (outcome.stoppedAt) {
    case Step::Settings:
        context_.dialogs.showMessage(outcome.problems.join(u'\n') + u"\n何も書きませんでした。"_s, kTitle);
        return false;
    case Step::Replacement:
        context_.dialogs.showMessage(outcome.error + u"\n何も書きませんでした。"_s, kTitle);
        return false;
    // A refusal needs no message: the teacher has just given it.
    case Step::Declined:
        return false;
    case Step::SchoolFiles:
        context_.dialogs.showMessage(u"塾のデータを作れませんでした: %1"_s.arg(outcome.error), kTitle);
        return false;
    // At this stop the school files are already on disk, so the message says so instead of saying
    // nothing was written.
    case Step::Roster: {
        QStringList why = outcome.rosterSave.problems;
        if (outcome.rosterSave.error)
            why << outcome.rosterSave.errorText;
        context_.dialogs.showMessage(u"塾のデータは作りましたが、名簿を保存できませんでした:\n"_s + why.join(u'\n'),
                                     kTitle);
        return false;
    }
    case Step::Done:
        break;
    }
    const QString made = u"塾「%1」のデータを %2 に作りました。"_s.arg(school.schoolName, root);
    // The path file comes last and its outcome is only reported: the wizard closes even if the
    // drill could not be pointed, since the school itself exists.
    context_.dialogs.showMessage(made + u'\n' + pointComputerAt(context_, *this, root).text, kTitle);
    return true;
}

// A school already in the folder is replaced only after the teacher has
// seen every file that would be overwritten and said yes, has given that
// school's password, and has said yes to every number whose runs the new
// roster would give to another child.
bool NewSchoolWizard::replacementAccepted(const SchoolReplacement& replacement)
{
    // With no existing files the overwrite question is skipped altogether.
    if (!replacement.existingFiles.isEmpty()) {
        const QString question = u"次のファイルがもうあります:\n  %1\n上書きしますか (成績はそのまま残ります)。"_s
                                     .arg(replacement.existingFiles.join(u"\n  "_s));
        if (!context_.dialogs.askYesNo(question, kTitle))
            return false;
    }
    // The existing school's password is asked after the overwrite question, so a teacher who
    // declines the overwrite is never asked for it.
    if (replacement.existingSchool && !askSchoolPassword(context_, this, *replacement.existingSchool))
        return false;
    // No numbers changing hands means no third question; otherwise that answer decides.
    return replacement.numbersChangingHands.empty() ||
           context_.dialogs.askYesNo(u"新しい名簿では、成績のある次の番号がほかの名前になります:\n%1\nこのまま作りますか？"_s.arg(
                                         numbersChangingHandsLines(replacement.numbersChangingHands).join(u'\n')),
                                     kTitle);
}
