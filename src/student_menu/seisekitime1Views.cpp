// The views of the student menu and the lists they build in the level
// columns.
#include "student_menu/seisekitime1.h"

#include "foundation/FixedPitchList.h"
#include "foundation/ResultsRoutines.h"
#include "foundation/ScreenLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
// How many of the newest records each view reads: 1000 for today's list, 20000 for period lists
// and the own-times view. The own-times view spans 3650 days.
constexpr int kTodayListRecords = 1000;
constexpr int kPeriodListRecords = 20000;
constexpr int kIndividualPeriodDays = 3650;
} // namespace

// Disables going back and starting a level, hides the lists and raises the progress panel. The
// repaint makes this visible before the synchronous build that follows.
void seisekitime1::beginListBuild()
{
    Command1->setEnabled(false);
    setStartButtonsEnabled(false);
    setListsVisible(false);
    Picture6->show();
    Picture6->raise();
    repaint();
}

void seisekitime1::Option2_Click(int index)
{
    Command17->hide();
    Picture11->hide();
    beginListBuild();
    // While ActivationInProgress is set, the switch stops after the preparation above and builds
    // no list here.
    if (ActivationInProgress)
        return;
    switch (index) {
    // Times mode rebuilds whichever element option is checked. The radio buttons leave at most one
    // checked, and with none checked nothing is built.
    case 0:
        Option1[1]->setText(u"BEST表示"_s);
        Option1[2]->setText(u"本日のみ"_s);
        Option1[3]->setEnabled(true);
        DisplayMode = ListDisplay::Times;
        for (int list = 1; list <= 3; ++list)
            if (Option1[list]->isChecked())
                Option1_Click(list);
        break;
    case 1:
        Combo2->hide();
        Option1[1]->setText(u"合計累計"_s);
        Option1[2]->setText(u"合計本日"_s);
        Option1[3]->setText(u"すべて"_s);
        Option1[3]->setEnabled(true);
        DisplayMode = ListDisplay::Points;
        repaint();
        // The checks run in the order 1, 3, 2. Option 3 ("すべて") leaves PointsOrder as it was and
        // goes to the period list.
        if (Option1[1]->isChecked()) {
            PointsOrder = RankingOrder::TotalPoints;
            Option1_Click(1);
        } else if (Option1[3]->isChecked()) {
            Option1_Click(3);
        } else if (Option1[2]->isChecked()) {
            PointsOrder = RankingOrder::TodaysPoints;
            Option1_Click(2);
        }
        break;
    // Own times: individualList builds the lists and undoes the preparation itself, so
    // Option1_Click is not used.
    default:
        Command17->show();
        Combo2->hide();
        individualList();
        break;
    }
}

void seisekitime1::Option1_Click(int index)
{
    beginListBuild();
    Combo2->hide();
    Picture1->setEnabled(false);
    repaint();
    // A view never chosen falls back to times.
    if (DisplayMode == ListDisplay::Unset)
        DisplayMode = ListDisplay::Times;
    if (DisplayMode == ListDisplay::Times) {
        if (index == 1)
            bestList();
        else if (index == 2)
            todayList();
        else
            periodList();
    } else {
        // Gives PointsOrder a value even on the index-3 path, which does not set it.
        if (PointsOrder == RankingOrder::Unset)
            PointsOrder = RankingOrder::TotalPoints;
        if (index == 3) {
            periodList();
        } else {
            PointsOrder = index == 1 ? RankingOrder::TotalPoints : RankingOrder::TodaysPoints;
            Label5->setText(index == 1 ? u"獲得ポイント（今まで順位）"_s : u"獲得ポイント（今日の順位）"_s);
            // Only the all-time ranking also drives ProgressBar1.
            buildRankings(index == 1 ? ProgressBar1 : nullptr);
        }
        Picture1->setEnabled(true);
    }
    // These closing steps run for every branch and undo beginListBuild, apart from the start
    // buttons.
    Command1->setEnabled(true);
    applyLevelLocks();
    setListsVisible(true);
    Picture6->hide();
}

void seisekitime1::Combo1_Click()
{
    // A class change rebuilds as times (0) or points (1) only; with the own-times option chosen
    // this builds the points view.
    Option2_Click(Option2[0]->isChecked() ? 0 : 1);
    if (Command4.size() > 1)
        Command4[1]->setFocus();
}

void seisekitime1::Combo2_Click(int index)
{
    // A period choice takes effect only while the period option is checked. It is stored 1-based.
    if (!Option1[3]->isChecked())
        return;
    context_.state.PeriodChoice = index + 1;
    Option1_Click(3);
}

// ---------------------------------------------------------------- lists

ListingInputs seisekitime1::listingInputs() const
{
    return ListingInputs{context_.state, Combo1->currentText(), levelCount(), context_.clock.today()};
}

// ProgressBar2 runs from 0 to levelCount() and moves one step per level, so with 4 levels it reads
// 1/4 after level 1. alsoCounting, when given, follows the same steps.
void seisekitime1::buildRankings(QProgressBar* alsoCounting)
{
    const ListingInputs inputs = listingInputs();
    ProgressBar2->setRange(0, levelCount());
    if (alsoCounting)
        alsoCounting->setRange(0, levelCount());
    for (int level = 1; level <= levelCount(); ++level) {
        Label9[level]->setText(u"今日"_s);
        Label10[level]->setText(u"今まで"_s);
        showFixedPitchRows(List5[level], DisplayMode == ListDisplay::Times ? timeRankingLines(inputs, level)
                                                         : pointsRankingLines(inputs, level, PointsOrder));
        成績リスト色表示単独(level);
        ProgressBar2->setValue(level);
        if (alsoCounting)
            alsoCounting->setValue(level);
    }
}

void seisekitime1::bestList()
{
    Label5->setText(u"ベスト成績"_s);
    context_.state.ListKind = ListingKind::Rankings;
    回数など表示();
    buildRankings(nullptr);
    Picture1->setEnabled(true);
}

void seisekitime1::showLevelLines(const LevelLines& lines)
{
    // The loop stops at whichever is smaller, levelCount() or the last index of lines. Element 0
    // is skipped, matching the hidden template column.
    for (int level = 1; level <= levelCount() && level < static_cast<int>(lines.size()); ++level)
        showFixedPitchRows(List5[level], lines[level]);
}

std::vector<LoadedResult> seisekitime1::readRecordsShowingProgress(qint64 count)
{
    std::vector<LoadedResult> records = ReadNewestRecords(context_, count);
    // The range is 110% of the record count plus one, so the bar stops short of full. For example,
    // 1000 records give range 1101 and value 1000, about 91%. Zero records give range 1 and value
    // 0.
    ProgressBar2->setRange(0, static_cast<int>((records.size() + 1) * 11 / 10));
    ProgressBar2->setValue(static_cast<int>(records.size()));
    return records;
}

void seisekitime1::todayList()
{
    Label5->setText(u"本日の成績"_s);
    context_.state.ListKind = ListingKind::TodaysRuns;
    回数など表示();
    showLevelLines(todayListLines(listingInputs(), readRecordsShowingProgress(kTodayListRecords)));
    成績リスト色表示();
    Picture1->setEnabled(true);
}

void seisekitime1::periodList()
{
    SharedState& state = context_.state;
    state.ListKind = ListingKind::PeriodRuns;
    回数など表示();
    const std::vector<LoadedResult> records = readRecordsShowingProgress(kPeriodListRecords);
    // The period's length comes from the chosen period and today's weekday (QDate: 1 is Monday, 7
    // is Sunday).
    state.PeriodDays = PeriodDays(state.PeriodChoice, context_.clock.today().dayOfWeek());
    Label5->clear();
    showLevelLines(periodListLines(listingInputs(), records, state.PeriodDays, DisplayMode));
    成績リスト色表示();
    Picture1->setEnabled(true);
    // The period combo box is shown only once a period list is built; Option1_Click hides it at
    // every build.
    Combo2->show();
}

// Fixes PeriodDays at 3650 and reads records without the progress bar. It also does the closing
// steps that Option1_Click does for the other views.
void seisekitime1::individualList()
{
    SharedState& state = context_.state;
    state.ListKind = ListingKind::PeriodRuns;
    回数など表示();
    Label5->setText(u"個人別ﾀｲﾑ"_s);
    state.PeriodDays = kIndividualPeriodDays;
    const std::vector<LoadedResult> records = ReadNewestRecords(context_, kPeriodListRecords);
    showLevelLines(individualListLines(listingInputs(), records));
    fillGraphLists();
    Picture6->hide();
    applyLevelLocks();
    setListsVisible(true);
    Command1->setEnabled(true);
}

void seisekitime1::回数など表示()
{
    for (int level = 1; level <= levelCount(); ++level) {
        Label9[level]->setText(u"今日"_s);
        Label10[level]->setText(u"今まで"_s);
        List5[level]->clear();
    }
}

void seisekitime1::成績リスト色表示()
{
    const CriteriaTable& criteria = context_.state.Criteria;
    for (int level = 1; level <= levelCount(); ++level) {
        if (DisplayMode == ListDisplay::Times) {
            QStringList lines;
            for (int row = 0; row < List5[level]->count(); ++row)
                lines << List5[level]->item(row)->text();
            // When listColour yields nothing, the list keeps its previous palette. Points mode
            // skips colouring and only clears the selection.
            if (const auto colour = listColour(lines, criteria.TargetTime[level], criteria.MinimumTime[level])) {
                QPalette colours = List5[level]->palette();
                colours.setColor(QPalette::Base, colourFromBgr(*colour));
                List5[level]->setPalette(colours);
            }
        }
        成績リスト色表示単独(level);
    }
}

void seisekitime1::成績リスト色表示単独(int level)
{
    // With no selection and no current row, no line appears highlighted.
    List5[level]->clearSelection();
    List5[level]->setCurrentRow(-1);
}

