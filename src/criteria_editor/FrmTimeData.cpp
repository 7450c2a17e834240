/*
 * Runs the criteria editor. A table widget shows the criteria grid, and a line edit laid over the
 * current cell does all the editing. Two lists show the distribution for the current row's level,
 * and buttons reload, save or leave. Row, Col and RowSel are the shared cursor: each key or click
 * moves them, places the edit box, refreshes the lists and copies the cell into the box. Text
 * typed into the box flows back to the cell through textChanged. A save builds rows from every
 * cell, writes them with the table last read, and then rereads the file into the program's state.
 */
#include "criteria_editor/FrmTimeData.h"

#include "foundation/Buttons.h"
#include "foundation/Controls.h"
#include "foundation/FailurePolicy.h"
#include "foundation/ScreenLayout.h"
#include "foundation/ScreenNames.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
// A provisional row count applied before the reload. A successful read replaces it with the file's
// own count.
constexpr int kActivationRows = 16;
// The grid is made tall enough to show 33 rows at once: 33 × 18 = 594 px, plus the frame on both
// sides.
constexpr int kVisibleRows = 33;
constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 44;
constexpr int kCaretPosition = 10;
const QColor kChangedCell(255, 255, 0);

} // namespace

FrmTimeData::FrmTimeData(AppContext& context) : context_(context)
{
    setWindowTitle(u"Form1"_s);
    setFixedSize(kScreenWidth, kScreenHeight);
    Picture1 = new QFrame(this);
    Picture1->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    // The working panel stays hidden until activate.
    Picture1->hide();
    Label5 = makeLabel(u"成績の基準となるデータを変更できます"_s, Picture1, QRect(16, 6, 600, 30), 15);
    Label1 = makeLabel(u"スペース：セルクリア　　Shift + ↓：セルコピー"_s, Picture1, QRect(16, 36, 600, 22), 11);
    buildGrid();
    buildDistributionPanel();
    buildButtons();

    Picture6 = new QFrame(this);
    Picture6->setGeometry(twipsRect(0, 0, 15360, 11520));
    fillBackground(Picture6, QColor(255, 255, 224));
    // The please-wait panel is created after the working panel, so it is drawn above it. It is
    // shown only while saving or leaving.
    Label8 = makeLabel(u"Just a moment,please."_s, Picture6, QRect(0, 340, kScreenWidth, 60), 28);
    Label8->setAlignment(Qt::AlignCenter);
    Picture6->hide();
}

void FrmTimeData::buildGrid()
{
    MSFlexGrid1 = new QTableWidget(Picture1);
    MSFlexGrid1->setColumnCount(kGridColumns);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The grid itself never edits or takes focus, so every key reaches Gridinputtext and its event
    // filter.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    MSFlexGrid1->setFont(QFont(u"IPAGothic"_s, 8));
    // A title too wide for its cell is cut at the cell's edge, on one line.
    MSFlexGrid1->setWordWrap(false);
    MSFlexGrid1->setTextElideMode(Qt::ElideNone);
    // The width fits every column at 44 px with no horizontal scrolling.
    MSFlexGrid1->setGeometry(16, 62, kGridColumns * kColumnWidth + 2 * MSFlexGrid1->frameWidth(), 100);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) { MSFlexGrid1_Click(row, column); });

    Gridinputtext = new QLineEdit(Picture1);
    Gridinputtext->setFrame(false);
    Gridinputtext->setFont(MSFlexGrid1->font());
    Gridinputtext->hide();
    // Key presses reach eventFilter before the line edit handles them.
    Gridinputtext->installEventFilter(this);
    // Every change of text, typed or set in code, goes to TextToGrid転送. Its equal-text check stops
    // GridToText転送's own setText from marking the cell.
    connect(Gridinputtext, &QLineEdit::textChanged, this, [this] { TextToGrid転送(); });

    Label6 = makeLabel(u"列の説明"_s, Picture1, QRect(16, 676, 120, 22), 11);
    Label3 = makeLabel(QString(), Picture1, QRect(16, 698, 600, 66), 11);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FrmTimeData::buildDistributionPanel()
{
    Picture3 = new QFrame(Picture1);
    Picture3->setGeometry(600, 6, 416, 640);
    Picture3->setFrameShape(QFrame::StyledPanel);
    Label7 = makeLabel(u"現在までの成績度数分布"_s, Picture3, QRect(8, 4, 400, 26), 13);
    Label9 = makeLabel(u"全成績"_s, Picture3, QRect(8, 32, 196, 22), 11);
    Label10 = makeLabel(u"最高タイム"_s, Picture3, QRect(212, 32, 196, 22), 11);
    for (QListWidget** list : {&List3, &List4}) {
        *list = new QListWidget(Picture3);
        (*list)->setFont(QFont(u"IPAGothic"_s, 8)); // full-width stars two columns wide
        (*list)->setFocusPolicy(Qt::NoFocus);
    }
    List3->setGeometry(8, 56, 196, 540);
    List4->setGeometry(212, 56, 196, 540);
    auto* options = new QButtonGroup(this);
    const char16_t* captions[] = {u"度数表示", u"度数非表示"};
    for (int index = 0; index < 2; ++index) {
        Option1[index] = new QRadioButton(QString::fromUtf16(captions[index]), Picture3);
        Option1[index]->setGeometry(8 + 204 * index, 604, 190, 28);
        Option1[index]->setFocusPolicy(Qt::NoFocus);
        options->addButton(Option1[index]);
        // Both radio buttons do the same thing: show the panel and recount the distribution.
        connect(Option1[index], &QRadioButton::clicked, this, [this] {
            Picture3->show();
            Command7_Click();
        });
    }
}

void FrmTimeData::buildButtons()
{
    const char16_t* captions[] = {u"元に戻す", u"更新記録", u"戻る"};
    std::array<QPushButton*, 3> buttons{};
    for (int index = 0; index < 3; ++index) {
        buttons[index] = makeButton(QString::fromUtf16(captions[index]), Picture1);
        buttons[index]->setGeometry(600 + 140 * index, 660, 132, 56);
        buttons[index]->setFocusPolicy(Qt::NoFocus); // the keys stay with the edit box
    }
    Command2 = buttons[0];
    Command3 = buttons[1];
    Command4 = buttons[2];
    // A reload replaces every cell, so the edit box is placed again and refilled from the new
    // cell.
    connect(Command2, &QPushButton::clicked, this, [this] {
        Command2_Click();
        PlaceEditBox();
        GridToText転送();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void FrmTimeData::activate()
{
    MSFlexGrid1->setRowCount(kActivationRows);
    Picture1->show();
    Command2_Click();
    // Each activation starts at the first level's first value, after the reload has clamped Row.
    Row = RowSel = 1;
    Col = 1;
    Gridinputtext->show();
    PlaceEditBox();
    GridToText転送();
    Command7_Click();
}

QString FrmTimeData::cellText(int row, int column) const
{
    const QTableWidgetItem* item = MSFlexGrid1->item(row, column);
    return item ? item->text() : QString();
}

void FrmTimeData::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = MSFlexGrid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        MSFlexGrid1->setItem(row, column, item);
    }
    item->setText(text);
}

void FrmTimeData::Command2_Click()
{
    const QString folder = context_.state.ProgramDataFolder;
    // When the read fails, the grid keeps what it showed and gridLoaded_ is left unchanged. A grid
    // that was never loaded therefore stays unsavable.
    if (const QString error = readCriteriaTable(context_.files, folder, read_); !error.isEmpty()) {
        context_.dialogs.showMessage(u"基準データを読めませんでした。\n%1\n%2"_s.arg(criteriaFilePath(folder), error),
                                     u"注意"_s);
        return;
    }
    gridLoaded_ = true;
    const std::vector<QStringList> rows = criteriaGridRows(read_);
    // clearContents deletes the items, which removes their yellow backgrounds. setCellText below
    // creates fresh items.
    MSFlexGrid1->clearContents(); // the yellow marks go with the old cells
    MSFlexGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            // value returns empty text for a column the row lacks.
            setCellText(row, column, rows[static_cast<std::size_t>(row)].value(column));
            if (row == 0 || column == 0)
                MSFlexGrid1->item(row, column)->setBackground(palette().color(QPalette::Button));
        }
    // The count excludes the title row, so it equals the number of editable levels.
    CriteriaRowCount = static_cast<int>(rows.size()) - 1;
    MSFlexGrid1->setFixedHeight(kVisibleRows * kRowHeight + 2 * MSFlexGrid1->frameWidth());
    // The cursor is clamped to the new last level. For example, Row 15 with a reloaded table of 12
    // levels becomes 12. It never goes below 1, even for an empty table.
    Row = std::min(Row, std::max(1, CriteriaRowCount));
    RowSel = Row;
}

void FrmTimeData::placeCaret()
{
    Gridinputtext->setCursorPosition(std::min<int>(kCaretPosition, static_cast<int>(Gridinputtext->text().size())));
}

void FrmTimeData::PlaceEditBox()
{
    // The cell's rectangle is in viewport coordinates. Adding the grid's position and the
    // viewport's offset maps it into Picture1, the edit box's parent.
    const QRect cell = MSFlexGrid1->visualItemRect(MSFlexGrid1->item(Row, Col));
    const QPoint topLeft = MSFlexGrid1->pos() + MSFlexGrid1->viewport()->pos() + cell.topLeft();
    Gridinputtext->setGeometry(QRect(topLeft, cell.size()));
    Gridinputtext->raise();
    Gridinputtext->setFocus();
    placeCaret();
    Label3->setText(columnHelp(Col));
}

void FrmTimeData::TextToGrid転送()
{
    const QString text = Gridinputtext->text();
    // Equal text means nothing changed. This is also what keeps refills from GridToText転送
    // unmarked.
    if (text == cellText(Row, Col))
        return;
    if (splitsItems(text)) {
        // A comma or a quote would split the saved line into other fields.
        const QSignalBlocker quiet(Gridinputtext);
        // The signal is blocked so that restoring the old text does not re-enter this method.
        Gridinputtext->setText(cellText(Row, Col));
        context_.dialogs.showMessage(u"「,」と「\"」は入力できません"_s, u"注意"_s);
        return;
    }
    setCellText(Row, Col, text);
    // The item exists here because setCellText has just created it if it was missing.
    MSFlexGrid1->item(Row, Col)->setBackground(kChangedCell);
    CriteriaChanged = true;
}

void FrmTimeData::GridToText転送()
{
    // No events run here: a key typed quickly after this one would be
    // handled inside it and land before it ("25" typed, "52" written).
    Gridinputtext->setText(cellText(Row, Col));
    placeCaret();
}

void FrmTimeData::Command7_Click()
{
    EndOnFailure(context_, distribution_.refresh(context_.resultsStore()));
    const DistributionTables& tables = distribution_.tables();
    List3->clear();
    // Row is also the level, since grid row k holds level line k.
    List3->addItems(allRunLines(tables, Row));
    List4->clear();
    List4->addItems(bestRunLines(tables, Row));
}

void FrmTimeData::moveTo(int row, int column)
{
    // A move off the editable area is ignored. For example, Up from row 1 or Right from the last
    // value column leaves the cursor where it is.
    if (row < 1 || row > CriteriaRowCount || column < 1 || column > kCriteriaColumns)
        return;
    Row = RowSel = row;
    Col = column;
    GridToText転送();
    PlaceEditBox();
}

bool FrmTimeData::Gridinputtext_KeyDown(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Space:
        // Clearing emits textChanged, so the current cell empties too and is marked yellow.
        Gridinputtext->clear();
        return true;
    case Qt::Key_Up:
        moveTo(Row - 1, Col);
        return true;
    case Qt::Key_Down:
        if (key.modifiers() & Qt::ShiftModifier) {
            // A copy down, as the teacher fills a column: no marks.
            if (RowSel < CriteriaRowCount) {
                ++RowSel;
                for (int row = Row; row <= RowSel; ++row)
                    setCellText(row, Col, Gridinputtext->text());
            }
        } else {
            moveTo(Row + 1, Col);
        }
        return true;
    case Qt::Key_Left:
        moveTo(Row, Col - 1);
        return true;
    case Qt::Key_Right:
        moveTo(Row, Col + 1);
        return true;
    default:
        return false;
    }
}

bool FrmTimeData::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Gridinputtext || event->type() != QEvent::KeyPress)
        return Screen::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Escape is swallowed and does nothing.
    if (key.key() == Qt::Key_Escape)
        return true;
    const bool usedUp = Gridinputtext_KeyDown(key);
    // The distribution and the edit box are refreshed after every key press, including keys left
    // for the line edit to type afterwards.
    Command7_Click();
    GridToText転送();
    return usedUp; // any other key is then typed at the caret, position 10
}

void FrmTimeData::MSFlexGrid1_Click(int row, int column)
{
    if (row < 1 || column < 1) // the title row and the level column are fixed
        return;
    Row = RowSel = row;
    Col = column;
    PlaceEditBox();
    Command7_Click();
    GridToText転送();
}

bool FrmTimeData::Command3_Click()
{
    if (!gridLoaded_) {
        // A grid that never held the table would overwrite it with nothing.
        context_.dialogs.showMessage(u"基準データを読めていないので記録できません。"_s, u"注意"_s);
        return false;
    }
    const QString folder = context_.state.ProgramDataFolder;
    const QString path = criteriaFilePath(folder);
    if (const FileError error = writeGrid(path)) {
        context_.dialogs.showMessage(u"基準データを記録できませんでした。変更は画面に残っています。\n%1\n%2"_s.arg(path, error.text),
                                     u"注意"_s);
        return false;
    }

    // Runs started from now on use the new table.
    if (const QString error = readCriteriaTable(context_.files, folder, read_); error.isEmpty())
        context_.state.Criteria = read_;
    else
        context_.dialogs.showMessage(u"基準データを読み直せませんでした。\n%1\n%2"_s.arg(path, error), u"注意"_s);
    return true;
}

FileError FrmTimeData::writeGrid(const QString& path)
{
    // The please-wait panel is painted while the file is written; no key or
    // click acts on the grid meanwhile.
    const ProgramHold::Scope still(context_.hold);
    // While the panel is up, the grid cannot take input; processPendingEvents lets the panel paint
    // before the write begins.
    Picture6->show();
    Picture6->raise();
    context_.program.processPendingEvents();
    std::vector<QStringList> rows;
    // Row 0, the title row, is included; criteriaGridFileBytes then drops column 0 from every row.
    for (int row = 0; row <= CriteriaRowCount; ++row) {
        QStringList cells;
        for (int column = 0; column < kGridColumns; ++column)
            cells << cellText(row, column);
        rows.push_back(cells);
    }
    // Written beside the table and renamed over it: a failure leaves the old table whole.
    const FileError error = context_.files.replaceFile(path, criteriaGridFileBytes(rows, read_));
    if (!error) {
        // The flag is cleared only after a successful write, so a failed save still prompts on
        // leaving.
        CriteriaChanged = false;
        context_.program.processPendingEvents();
    }
    Picture6->hide();
    return error;
}

void FrmTimeData::Command4_Click()
{
    // With no changes, or a No answer, the screen closes without saving. A Yes whose save fails
    // keeps the screen open with the edits.
    if (CriteriaChanged && context_.dialogs.askYesNo(u"データが変更されています。記録しますか？"_s, u"注意"_s) &&
        !Command3_Click())
        return; // the edits stay on the screen
    // The please-wait panel covers the screen while navigation to the next screen takes place.
    Picture6->show();
    Picture6->raise();
    context_.navigator.show(ScreenNames::seisekitime1);
    context_.navigator.close(ScreenNames::FrmTimeData);
}
