/*
 * Shows and edits the roster in a window whose table views a RosterModel through a
 * RosterFilterModel, so rows picked in the view are mapped back to model rows before any change.
 * loadRoster reads the roster file and keeps its bytes in loadedFile_; a save passes them as what
 * it expects on disk, and when the file has changed since, answerChangedRoster lets the teacher
 * reload or overwrite. While the file cannot be read, the model is read-only and the change
 * buttons are off. Number changes and refused edits arrive from the model as queued signals and
 * are answered with questions and messages after the editor closes. A CSV import is previewed in a
 * dialog and merged only when accepted; an export refuses the school's own data files.
 */
#include "teacher_tool/windows/RosterWindow.h"

#include "results/ResultRecord.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterExport.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/roster/RosterImport.h"
#include "teacher_tool/windows/RosterModel.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"名簿"_s;
constexpr int kProblemsShown = 30; // more would not fit a message box

// One entry of the grade filter; no range means no grade filtering.
struct GradeChoice {
    QString label;
    std::optional<RosterFilterModel::GradeRange> range;
};

// The grade filter's choices: every grade, kindergarten, each school
// grade, and whatever lies beyond (大+).
QList<GradeChoice> gradeChoices()
{
    // The first choice must stay "every grade", since addStudent selects index 0 to show all rows;
    // kindergarten takes every grade of 0 or below.
    QList<GradeChoice> choices = {{u"全学年"_s, std::nullopt}, {u"幼"_s, RosterFilterModel::GradeRange{INT_MIN, 0}}};
    constexpr int kLastSchoolGrade = 12;
    for (int grade = 1; grade <= kLastSchoolGrade; ++grade)
        choices.append({ShortGradeLabel(grade), RosterFilterModel::GradeRange{grade, grade}});
    // Every grade above 12, up to INT_MAX.
    choices.append({u"その他"_s, RosterFilterModel::GradeRange{kLastSchoolGrade + 1, INT_MAX}});
    return choices;
}

// The status is one of three words: a list to pick from, not a text to type.
class StatusDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Offers the same three words the model's refusal message lists as the valid statuses.
        auto* box = new QComboBox(parent);
        box->setObjectName(u"statusEditor"_s);
        box->addItems({statusWord(RosterStatus::Listed), statusWord(RosterStatus::Hidden), statusWord(RosterStatus::ListedUnderSwitch)});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Selects the cell's current word; a text not in the list leaves the box's selection as it
        // was.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Goes through setData like typed text, so the model still parses and checks the word.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

// The save's "行 N: reason" lines name the file's lines; the teacher looks
// for a student in a sorted table, so each line names the student too.
QStringList problemsByStudent(const QStringList& problems, const std::vector<RosterEntry>& entries)
{
    QStringList lines;
    for (const QString& problem : problems.mid(0, kProblemsShown)) {
        // "行 12: reason" is cut at the first ':' to "行 12", whose part after the space is 12; file
        // line N is taken as entries[N - 1], so entry 12 is entries[11].
        const int line = problem.section(u':', 0, 0).section(u' ', 1).toInt();
        const RosterEntry& entry = entries.at(line - 1);
        lines << u"番号 %1「%2」: %3"_s.arg(entry.StudentNo).arg(entry.Name.trimmed(), problem.section(u": "_s, 1));
    }
    // Past the cap one line counts the rest: 45 problems give 30 student lines and "ほか 15 件".
    if (problems.size() > kProblemsShown)
        lines << u"ほか %1 件"_s.arg(problems.size() - kProblemsShown);
    return lines;
}

QString studentText(const RosterEntry& entry)
{
    return u"「%1」（番号 %2）"_s.arg(entry.Name.trimmed()).arg(entry.StudentNo);
}
} // namespace

// Without a configured start month the school year starts in month 4; today_ is read once, so
// grades stay those of the day the window opened.
RosterWindow::RosterWindow(TeacherContext& context, const QString& dataRoot, QWidget* parent)
    : QWidget(parent), context_(context), dataRoot_(dataRoot), today_(context.clock.today()),
      schoolYearStartMonth_(schoolYearStartMonthOf(context.files, dataRoot).value_or(4)),
      model_(new RosterModel(today_, schoolYearStartMonth_, this)), filter_(new RosterFilterModel(this))
{
    setObjectName(u"rosterWindow"_s);
    // "[*]" is where Qt shows the modified mark set through setWindowModified.
    setWindowTitle(u"名簿[*]"_s);
    filter_->setSourceModel(model_);

    table_ = new QTableView(this);
    table_->setObjectName(u"rosterTable"_s);
    table_->setModel(filter_);
    // Only the status column gets the combo box; the other columns use the default line editor.
    table_->setItemDelegateForColumn(RosterModel::StatusColumn, new StatusDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing over a selected cell start an edit.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Fixed row heights: a header that measures 5 000 rows would slow the opening.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(RosterModel::NameColumn, 160);
    table_->setSortingEnabled(true);
    // The proxy does the sorting, so the model keeps its entries in file order while the view
    // starts by number.
    table_->sortByColumn(RosterModel::NumberColumn, Qt::AscendingOrder);

    status_ = new QLabel(this);
    status_->setObjectName(u"rosterStatus"_s);
    status_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilterBar());
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addWidget(buildButtons());
    resize(820, 600);

    // edited is the only path by which model edits mark the window; loads and saves clear the mark
    // again.
    connect(model_, &RosterModel::edited, this, [this] { setWindowModified(true); });
    // Asked and told once the cell's editor has closed, so that a message
    // box does not take the focus from an editor still committing.
    connect(model_, &RosterModel::editRefused, this, &RosterWindow::showRefusal, Qt::QueuedConnection);
    // The model has refused the cell edit already, so the number changes only when changeNumber
    // runs after any question.
    connect(model_, &RosterModel::numberChangeRequested, this, &RosterWindow::changeNumberAfterAsking,
            Qt::QueuedConnection);
    // Called last because it writes to status_ and enables changeButtons_, both built above.
    loadRoster();
}

RosterWindow::~RosterWindow() = default;

QWidget* RosterWindow::buildFilterBar()
{
    auto* bar = new QWidget(this);
    gradeFilter_ = new QComboBox(bar);
    gradeFilter_->setObjectName(u"gradeFilter"_s);
    const QList<GradeChoice> choices = gradeChoices();
    for (const GradeChoice& choice : choices)
        gradeFilter_->addItem(choice.label);
    // choices is copied into the slot; an index outside it, such as -1, gives a default choice
    // with no range, so every grade shows.
    connect(gradeFilter_, &QComboBox::currentIndexChanged, this,
            [this, choices](int index) { filter_->setGradeRange(choices.value(index).range); });

    nameFind_ = new QLineEdit(bar);
    nameFind_->setObjectName(u"nameFind"_s);
    nameFind_->setPlaceholderText(u"名前で探す"_s);
    nameFind_->setClearButtonEnabled(true);
    // Each keystroke refilters the rows.
    connect(nameFind_, &QLineEdit::textChanged, filter_, &RosterFilterModel::setNameText);

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"学年"_s, bar));
    layout->addWidget(gradeFilter_);
    layout->addSpacing(16);
    layout->addWidget(nameFind_, 1);
    return bar;
}

QWidget* RosterWindow::buildButtons()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& text, const QString& objectName, auto action) {
        QPushButton* button = makeButton(text, objectName, bar);
        connect(button, &QPushButton::clicked, this, action);
        layout->addWidget(button);
        return button;
    };
    // changeButtons_ collects the buttons that alter the roster; export and reload are left out,
    // so they still work while the roster cannot be read.
    changeButtons_ << add(u"追加"_s, u"addButton"_s, &RosterWindow::addStudent)
                   << add(u"非表示にする"_s, u"hideButton"_s, &RosterWindow::hideSelected)
                   << add(u"削除"_s, u"deleteButton"_s, &RosterWindow::deleteSelected);
    layout->addStretch(1);
    changeButtons_ << add(u"取り込み"_s, u"importButton"_s, &RosterWindow::chooseImport);
    add(u"書き出し"_s, u"exportButton"_s, &RosterWindow::chooseExport);
    add(u"読み直す"_s, u"reloadButton"_s, &RosterWindow::reload);
    changeButtons_ << add(u"保存"_s, u"saveButton"_s, &RosterWindow::save);
    return bar;
}

void RosterWindow::loadRoster(const QString& doneText)
{
    RosterRead read = readRosterForEditing(context_.files, dataRoot_);
    loadedFile_ = read.file; // a missing roster is a school's first, read as no file
    // Without the file the entries are still shown, but the model becomes read-only below.
    if (!loadedFile_)
        showStatus(rosterUnreadableText(dataRoot_, read.error) +
                   u"\n読めるまで名簿は変えられず、保存もできません。「読み直す」でもう一度読みます。"_s);
    else if (read.skippedLines > 0)
        showStatus(u"名簿ファイルに、ドリルが読まない行が %1 行あります。表には出ず、保存すると新しい名簿には入りません"
                   "(前の名簿は日付付きの写しに残ります)。"_s.arg(read.skippedLines));
    else
        showStatus(doneText);
    // setEntries resets the model without emitting edited; the modified mark is cleared explicitly
    // below.
    model_->setEntries(std::move(read.entries));
    allowChanges(loadedFile_.has_value());
    setWindowModified(false);
}

// While the roster cannot be read, edits could never be saved: none are taken.
void RosterWindow::allowChanges(bool allowed)
{
    model_->setReadOnly(!allowed);
    for (QPushButton* button : changeButtons_)
        button->setEnabled(allowed);
}

void RosterWindow::reload()
{
    // Asks only when there are unsaved changes; answering no keeps the window as it is.
    if (hasUnsavedChanges() &&
        !context_.dialogs.askYesNo(u"保存していない変更があります。読み直すと、この変更は失われます。読み直しますか？"_s,
                                   kTitle))
        return;
    loadRoster(u"名簿を読み直しました。"_s);
}

void RosterWindow::addStudent()
{
    // The returned row is in model order and must be mapped through the filter to a view index.
    const std::optional<int> row = model_->addStudent();
    if (!row) {
        context_.dialogs.showMessage(u"番号 1～5000 はすべて使われています。"_s, kTitle);
        return;
    }
    QModelIndex name = filter_->mapFromSource(model_->index(*row, RosterModel::NameColumn));
    if (!name.isValid()) { // filtered out: show every row so that the new one can be typed in
        nameFind_->clear();
        // Index 0 is "every grade"; both changes refilter through their signals before the row is
        // mapped again.
        gradeFilter_->setCurrentIndex(0);
        name = filter_->mapFromSource(model_->index(*row, RosterModel::NameColumn));
    }
    table_->setCurrentIndex(name);
    table_->scrollTo(name);
    // Opens the name editor at once so the teacher can type the new student's name.
    table_->edit(name);
}

std::optional<int> RosterWindow::selectedRow()
{
    // With nothing selected the current index is invalid and maps to an invalid one, which gives
    // the message.
    const QModelIndex current = filter_->mapToSource(table_->currentIndex());
    if (!current.isValid()) {
        context_.dialogs.showMessage(u"先に表で生徒を選んでください。"_s, kTitle);
        return std::nullopt;
    }
    return current.row();
}

void RosterWindow::hideSelected()
{
    // Sets the status through setData, so it is checked like an edit and refused the same way.
    if (const auto row = selectedRow())
        model_->setData(model_->index(*row, RosterModel::StatusColumn), statusWord(RosterStatus::Hidden));
}

void RosterWindow::deleteSelected()
{
    const auto row = selectedRow();
    if (!row)
        return;
    // Copied, because the dialogs below run before the model is changed.
    const RosterEntry entry = model_->entries()[*row];
    // Without the run counts nothing is deleted; recordedRuns has already told the teacher why.
    const auto runs = recordedRuns(u"削除"_s);
    if (!runs)
        return;
    // RunCounts is indexed by student number.
    const int studentRuns = (*runs)[entry.StudentNo];
    const QString question =
        studentRuns == 0
            ? u"%1を名簿から削除しますか？"_s.arg(studentText(entry))
            : u"%1には成績が %2 回記録されています。成績を残すため、削除せずに非表示にします。よろしいですか？"_s
                  .arg(studentText(entry))
                  .arg(studentRuns);
    // Both questions end in the same call; with studentRuns above 0 the student is hidden instead
    // of erased.
    if (context_.dialogs.askYesNo(question, kTitle))
        model_->removeStudent(entry.StudentNo, studentRuns);
}

void RosterWindow::changeNumberAfterAsking(int row, int from, int to)
{
    // Runs on the queued request from setData, after the cell's editor has closed.
    const auto runs = recordedRuns(u"番号の変更"_s);
    if (!runs)
        return;
    QStringList warnings;
    // Runs under the old number would stay with that number and no longer belong to this student.
    if ((*runs)[from] > 0)
        warnings << u"番号 %1 には成績が %2 回記録されています。番号を変えると、その成績はこの生徒のものではなくなります。"_s
                        .arg(from)
                        .arg((*runs)[from]);
    // Runs left under the new number by a former student would appear as this student's.
    if ((*runs)[to] > 0)
        warnings << u"番号 %1 には前の生徒の成績が %2 回記録されています。この生徒の成績として見えるようになります。"_s
                        .arg(to)
                        .arg((*runs)[to]);
    // With no runs under either number the change is made without asking.
    if (!warnings.isEmpty() &&
        !context_.dialogs.askYesNo(warnings.join(u'\n') + u"\n番号を %1 から %2 に変えますか？"_s.arg(from).arg(to), kTitle))
        return;
    // changeNumber does nothing if the row no longer holds from, so a roster that changed since
    // the request is left alone.
    model_->changeNumber(row, from, to);
}

std::optional<RunCounts> RosterWindow::recordedRuns(const QString& forWhat)
{
    QString error;
    // error is filled only on failure and is shown with the name of the refused action.
    std::optional<RunCounts> counts = recordedRunsOf(context_.files, dataRoot_, error);
    if (!counts)
        context_.dialogs.showMessage(u"%1はできません。\n%2"_s.arg(forWhat, error), kTitle);
    return counts;
}

void RosterWindow::showRefusal(const QString& reason)
{
    // reason holds the model's refusal, one rule per line.
    context_.dialogs.showMessage(u"この値には変えられません。\n"_s + reason, kTitle);
}

void RosterWindow::chooseImport()
{
    const QString path = QFileDialog::getOpenFileName(this, u"取り込む CSV ファイル"_s, QString(),
                                                      u"CSV ファイル (*.csv);;すべてのファイル (*)"_s);
    if (!path.isEmpty())
        importFrom(path);
}

void RosterWindow::importFrom(const QString& csvPath)
{
    QByteArray bytes;
    // A non-empty error text means the file could not be read; nothing is imported.
    if (const QString error = readSpreadsheetFile(context_.files, csvPath, bytes); !error.isEmpty()) {
        context_.dialogs.showMessage(error, kTitle);
        return;
    }
    // The current entries go along so the import is checked against the roster as it stands.
    showImportReport(importRosterCsv(bytes, {today_, schoolYearStartMonth_, model_->entries()}));
}

void RosterWindow::showImportReport(const RosterImport& import)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"importReport"_s);
    dialog->setWindowTitle(u"取り込みの確認"_s);
    // Deleted when closed; open() returns at once, so taking the import happens in the accepted
    // slot below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);

    auto* summary = new QLabel(u"取り込める行: %1 行　取り込めない行: %2 件\n"
                               "下の表の内容で名簿に入ります（保存するまでファイルは変わりません）。"_s
                                   .arg(import.entries.size())
                                   .arg(import.report.size()),
                               dialog);
    summary->setObjectName(u"importSummary"_s);
    layout->addWidget(summary);
    if (!import.report.isEmpty()) {
        auto* problems = new QPlainTextEdit(import.report.join(u'\n'), dialog);
        problems->setObjectName(u"importProblems"_s);
        problems->setReadOnly(true);
        layout->addWidget(problems);
    }
    // A separate read-only model owned by the dialog, so the roster itself is untouched until the
    // import is accepted.
    auto* preview = new RosterModel(today_, schoolYearStartMonth_, dialog);
    preview->setReadOnly(true);
    preview->setEntries(import.entries);
    auto* previewTable = new QTableView(dialog);
    previewTable->setObjectName(u"importPreview"_s);
    previewTable->setModel(preview);
    previewTable->verticalHeader()->hide();
    layout->addWidget(previewTable, 1);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* take = makeButton(u"取り込む"_s, u"takeImport"_s, dialog);
    // There is nothing to take when no line could be imported.
    take->setEnabled(!import.entries.empty());
    buttons->addButton(take, QDialogButtonBox::AcceptRole);
    buttons->addButton(makeButton(u"やめる"_s, u"cancelImport"_s, dialog), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // The slot runs after this function has returned, so it holds its own copy of the entries.
    connect(dialog, &QDialog::accepted, this, [this, imported = import.entries] {
        // Merged into the current entries only; nothing is written until the teacher saves.
        model_->setEntries(mergeIntoRoster(model_->entries(), imported));
        setWindowModified(true);
        showStatus(u"%1 行を取り込みました。保存すると名簿ファイルに書かれます。"_s.arg(imported.size()));
    });
    dialog->resize(720, 520);
    dialog->open();
}

void RosterWindow::chooseExport()
{
    const QString path = QFileDialog::getSaveFileName(this, u"書き出す CSV ファイル"_s, u"名簿.csv"_s,
                                                      u"CSV ファイル (*.csv)"_s);
    if (!path.isEmpty())
        exportTo(path);
}

bool RosterWindow::exportTo(const QString& csvPath)
{
    // Refuses any path that is one of the school's data files, so an export cannot overwrite them.
    if (isSchoolFile(dataRoot_, csvPath)) {
        context_.dialogs.showMessage(
            u"%1 は塾のデータのファイルです。書き出しには別のファイル名を指定してください。何も書きませんでした。"_s.arg(csvPath),
            kTitle);
        return false;
    }
    const QByteArray bytes = exportRosterCsv(model_->entries(), today_, schoolYearStartMonth_);
    // The FileError tests true when replaceFile failed.
    if (const FileError error = context_.files.replaceFile(csvPath, bytes)) {
        context_.dialogs.showMessage(u"書き出せませんでした。\n%1\n%2"_s.arg(csvPath, error.text), kTitle);
        return false;
    }
    showStatus(u"%1 に書き出しました。"_s.arg(csvPath));
    return true;
}

bool RosterWindow::save()
{
    // Without the read bytes there is nothing to compare the disk with, so no save is tried.
    if (!loadedFile_) {
        context_.dialogs.showMessage(
            u"名簿を読めていないため、保存できません。「読み直す」で名簿を読んでから保存してください。"_s, kTitle);
        return false;
    }
    return saveOver(*loadedFile_);
}

bool RosterWindow::saveOver(const RosterFileBytes& expected)
{
    // expected holds what this window believes is on disk; saveRoster reports changedSinceRead
    // when the file differs from it.
    const RosterSave outcome =
        saveRoster(context_.files, dataRoot_, model_->entries(), context_.clock.now(), expected);
    // Rule problems are listed by student and the save ends here.
    if (!outcome.problems.isEmpty()) {
        context_.dialogs.showMessage(u"保存できません。次の生徒を直してください。\n"_s +
                                         problemsByStudent(outcome.problems, model_->entries()).join(u'\n'),
                                     kTitle);
        return false;
    }
    if (outcome.error) {
        context_.dialogs.showMessage(u"保存できませんでした。\n%1"_s.arg(outcome.errorText), kTitle);
        return false;
    }
    // The teacher chooses between the file now on disk and this window's roster.
    if (outcome.changedSinceRead)
        return answerChangedRoster(outcome.file);
    // The saved bytes become the new expectation, so the next save compares against what was just
    // written.
    loadedFile_ = outcome.file;
    setWindowModified(false);
    QString text = u"名簿を保存しました。"_s;
    if (!outcome.keptCopyPath.isEmpty())
        text += u"\n前の名簿は次のファイルに残してあります。\n"_s + outcome.keptCopyPath;
    context_.dialogs.showMessage(text, kTitle);
    return true;
}

bool RosterWindow::answerChangedRoster(const RosterFileBytes& onDisk)
{
    const QString reloadQuestion =
        u"名簿ファイルが、この窓で読んだ後に変わっています（ほかの先生かコンピュータが保存したようです）。\n"
        "いまの名簿ファイルを読み直しますか？この窓での変更は失われます。\n"
        "（「いいえ」なら、この窓の名簿で上書きするかを聞きます）"_s;
    // A yes reloads and drops this window's edits; the save counts as not done.
    if (context_.dialogs.askYesNo(reloadQuestion, kTitle)) {
        loadRoster(u"ほかで保存された名簿を読み直しました。"_s);
        return false;
    }
    QString overwriteQuestion = u"この窓の名簿で、いまの名簿ファイルを上書きしますか？"_s;
    // The note about the kept copy is shown only when the file on disk has content.
    if (!onDisk.bytes.isEmpty())
        overwriteQuestion += u"\nいまの名簿は、日付付きの写し（新名簿_日付.txt）に残ります。"_s;
    // Saving over onDisk expects exactly those bytes, so a file changed yet again leads back to
    // this question.
    if (context_.dialogs.askYesNo(overwriteQuestion, kTitle))
        return saveOver(onDisk);
    showStatus(u"保存しませんでした。名簿ファイルは、ほかで保存されたままです。"_s);
    return false;
}

void RosterWindow::closeEvent(QCloseEvent* event)
{
    if (hasUnsavedChanges() &&
        !context_.dialogs.askYesNo(u"保存していない変更があります。保存しないで閉じますか？"_s, kTitle)) {
        // Ignoring the event keeps the window open with its edits.
        event->ignore();
        return;
    }
    event->accept();
}

void RosterWindow::showStatus(const QString& text) { status_->setText(text); }
