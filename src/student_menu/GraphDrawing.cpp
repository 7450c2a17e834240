/*
 * Lays out one student's result graphs as lists of lines, dots and texts, one list per page, and
 * paints nothing itself. graphPages keeps the records of the last 3650 days on levels up to the
 * level count and places one LevelGraph per selected level, three to a page. Each LevelGraph draws
 * its heading and counts the student's runs under 1800 seconds to set the scale. It then plots
 * those runs with new bests in red, fills the side panel from the school rankings and labels the
 * red trail.
 */
#include "student_menu/GraphDrawing.h"

#include "foundation/TextColumns.h"
#include "school_files/Limits.h"
#include "school_files/Roster.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kWindowDays = 3650;
// Runs this long or longer are left out of the counts, sums and scale.
constexpr int kCountedBelowSeconds = 1800;
constexpr int kLargestScale = 1000;
// Starting value of the school's best time, which std::min replaces with the level's first run; it
// is what the panel shows for a level with no runs.
constexpr int kNoSchoolBest = 99999;
// Far below any y a run gets, so the student's first counted run starts the trail.
constexpr double kNoTrail = -99999;
constexpr double kGraphSpacing = 0.3;  // of the page height
constexpr double kFirstGraphTop = 0.05;
constexpr double kLastGraphTop = 0.9;
// A graph whose top lies above 0.08 of the page height is the first on its page, and only that
// graph carries the student's name.
constexpr double kPageTop = 0.08;
constexpr int kFrameLineWidth = 2;
constexpr int kTrailLineWidth = 3;
// The unit of a graph's heights: a third of the page, so that each of the
// three graphs of a page, with its dates under the axis, fits in its
// 0.3 of the page height and the third one ends above the page's foot.
constexpr double kGraphHeightUnit = 1.0 / 3.0;

// A value written with a pattern of "#": a number rounded to whole digits,
// nothing for 0; a text that is no number stays as it is.
QString hashFormatted(double value)
{
    // Rounds half away from zero: 0.4 gives nothing and 2.5 gives 3.
    const qint64 whole = std::llround(value);
    return whole == 0 ? QString() : QString::number(whole);
}
QString hashFormatted(const QString& value)
{
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    return isNumber ? hashFormatted(number) : value;
}

struct TrailRow {
    double y = 0; // below the graph's top
    double x = 0;
    QString time;
    QString date;
};

QString dateText(double entryDate) { return dateOfEntry(entryDate).toString(u"yyyy/MM/dd"_s); }

// Whole when the year differs from the previous row's, else mm/dd.
QString trailDateLabel(const std::vector<TrailRow>& trail, std::size_t row)
{
    const QString& date = trail[row].date;
    // Only the "yyyy/" part is compared, so a row in the same year as the row before it shows only
    // its last five characters, MM/dd.
    if (row == 0 || date.left(5) != trail[row - 1].date.left(5))
        return date;
    return date.right(5);
}

class LevelGraph {
public:
    // w2_ is half the surface width and h2_ a third of its height; positions inside a graph are
    // fractions of these, measured down from top_.
    LevelGraph(const GraphRequest& request, const std::vector<const LoadedResult*>& window, int level, double top,
               const GraphSurface& surface, GraphPage& page)
        : request_(request), window_(window), level_(level), top_(top), surface_(surface), page_(page),
          w2_(surface.width / 2), h2_(surface.height * kGraphHeightUnit)
    {
    }

    void draw()
    {
        // countOwnRuns must come before plotRuns, which divides by ownCount_ and scale_. plotRuns
        // must come before the panel and the labels, which read its sums and its trail.
        drawHeading();
        countOwnRuns();
        drawAxes();
        plotRuns();
        drawSidePanel(schoolFigures(request_.listing, level_, request_.pointsOrder, request_.student));
        drawTrailLabels();
    }

private:
    QPointF at(double xOfW2, double yOfH2) const { return {xOfW2 * w2_, top_ + yOfH2 * h2_}; }
    void text(QPointF position, const QString& content, double fontSize)
    {
        page_.push_back(GraphText{position, content, fontSize});
    }
    void line(QPointF from, QPointF to, int width, unsigned colour = kGraphBlack)
    {
        page_.push_back(GraphLine{from, to, colour, width});
    }
    bool isOwnRun(const LoadedResult& record) const
    {
        return record.StudentNo == request_.student && record.Level == level_;
    }

    void drawHeading()
    {
        const SharedState& state = request_.listing.state;
        // Only the first graph of a page names the student, and only when the number lies inside
        // the student tables.
        if (top_ < kPageTop * surface_.height && request_.student >= 0 && request_.student <= kMaxStudentNo)
            text({0.01 * w2_, 0.02 * h2_}, state.StudentNames[static_cast<std::size_t>(request_.student)],
                 3 * surface_.fontSize);
        for (const double y : {0.0, 0.09})
            line({0, top_ + y * h2_}, {surface_.width, top_ + y * h2_}, kFrameLineWidth);
        text(at(0.7, 0.01), state.ProgramTitle + u' ' + state.LevelNames[static_cast<std::size_t>(level_)],
             (surface_.paper ? 3 : 2) * surface_.fontSize);
    }

    void countOwnRuns()
    {
        for (const LoadedResult* record : window_)
            if (isOwnRun(*record) && record->Seconds < kCountedBelowSeconds) {
                ++ownCount_;
                ownSum_ += record->Seconds;
                ownLargest_ = std::max(ownLargest_, record->Seconds);
            }
        // Rounds the longest counted run up to the next multiple of 10 above it: 47 gives 50, 50
        // gives 60 and no runs give 10. The result never goes past 1000.
        scale_ = std::min(10 * (ownLargest_ / 10 + 1), kLargestScale);
    }

    void drawAxes()
    {
        line(at(0.2, 0.8), at(0.9, 0.8), surface_.lineWidth);
        line(at(0.2, 0.8), at(0.2, 0.1), surface_.lineWidth);
    }

    // Only runs below the limit are plotted: a longer one would lie far
    // above its own graph, in the graph over it.
    void plotRuns()
    {
        const ListingInputs& listing = request_.listing;
        const SharedState& state = listing.state;
        const bool shown = request_.student >= 0 && request_.student <= kMaxStudentNo &&
                           GradeFilterPasses(listing.classText,
                                             GradeNumber(state.SchoolYear, state.StudentBirthYears[static_cast<std::size_t>(
                                                                               request_.student)]));
        int k = 0;
        for (const LoadedResult* record : window_) {
            if (record->Level != level_)
                continue;
            if (record->Seconds < kCountedBelowSeconds) {
                schoolSum_ += record->Seconds;
                ++schoolCount_;
            }
            schoolBest_ = std::min(schoolBest_, record->Seconds);
            if (!isOwnRun(*record) || record->Seconds >= kCountedBelowSeconds)
                continue;
            // k numbers the student's counted runs in file order, so the k-th of ownCount_ sits at
            // 0.2 + 0.7k/ownCount_ of the half width, and the last one at 0.9.
            ++k;
            if (!shown)
                continue;
            const double x = w2_ * (0.2 + 0.7 * k / ownCount_);
            // y rises from the axis at 0.8 toward 0.1 as the time nears scale_: with a scale of
            // 50, a 25-second run sits at 0.45 of the graph height.
            const double y = h2_ * (0.8 - 0.7 * record->Seconds / scale_);
            // Only a run strictly faster than the last trail row counts as a new best; a run with
            // an equal time stays blue.
            const bool newBest = y > (trail_.empty() ? kNoTrail : trail_.back().y);
            if (newBest)
                trail_.push_back({y, x, QString::number(record->Seconds) + u'秒', dateText(record->EntryDate)});
            page_.push_back(GraphDot{{x, top_ + y}, newBest ? kGraphRed : kGraphBlue, surface_.lineWidth});
            lastPlottedX_ = x;
            lastPlottedDate_ = record->EntryDate;
        }
    }

    void drawSidePanel(const SchoolFigures& figures)
    {
        const double rowHeight = (surface_.paper ? 0.06 : 0.08) * h2_;
        const double size = 1.5 * surface_.fontSize;
        const auto row = [&](double k, const QString& content) {
            text({1.05 * w2_, top_ + 0.05 * h2_ + k * rowHeight}, content, size);
        };
        const auto cut = [](const QString& value) { return lastOf(5, 6, value); };
        const QString ownBest = trail_.empty() ? QString() : trail_.back().time;
        row(1, u"回数　　　　　　　"_s + lastOf(3, 6, hashFormatted(ownCount_)) + u'回');
        row(2, u"タイム  　　 　    本人 / 塾全体"_s);
        row(3, u"　　順位　　　　"_s + lastOf(5, 5, hashFormatted(figures.timeRank)) + u'位');
        row(4, u"　　最高　　　　"_s + lastOf(6, 6, ownBest) + u" /"_s + cut(hashFormatted(schoolBest_)) + u'秒');
        // This row is left out when the student has no counted run. Each counted run is also in
        // the school's count, so neither division can meet zero.
        if (ownCount_ != 0)
            row(5, u"　　平均　　　　"_s + cut(hashFormatted(std::floor(ownSum_ / ownCount_))) + u"秒 /"_s +
                       cut(hashFormatted(schoolSum_ / schoolCount_)) + u'秒');
        row(6, u"ポイント  　　　"_s);
        row(7, u"　　順位　　　　"_s + cut(hashFormatted(figures.pointsRank)) + u'位');
        row(8, u"　　獲得ポイント"_s + cut(hashFormatted(figures.ownPoints)) + u'点');
        if (figures.pointsHolders != 0)
            row(9, u"　　　　　　　　　　　　/"_s +
                       cut(hashFormatted(static_cast<double>(figures.pointsSum) / figures.pointsHolders)) + u'点');
        row(9.5, u"　　　　　　　　　　　　 (塾平均)"_s);
    }

    void drawTrailLabels()
    {
        if (trail_.empty())
            return;
        const double size = surface_.fontSize;
        const auto label = [&](double x, double yOfH2, const QString& content) {
            text({x - 0.025 * w2_, top_ + yOfH2 * h2_}, content, size);
        };
        // The date of the student's last plotted run, under its dot.
        label(lastPlottedX_, 0.815, dateText(lastPlottedDate_));
        for (std::size_t row = 1; row < trail_.size(); ++row)
            line({trail_[row - 1].x, top_ + trail_[row - 1].y}, {trail_[row].x, top_ + trail_[row].y},
                 kTrailLineWidth, kGraphRed);
        text(at(0.12, 0.79), u"0秒"_s, size);
        text(at(0.12, 0.1), QString::number(scale_) + u'秒', size);
        const TrailRow& first = trail_.front();
        text({0.12 * w2_, top_ + first.y - 0.01 * h2_}, first.time, size);
        label(first.x, 0.815, trailDateLabel(trail_, 0));
        const std::size_t rows = trail_.size();
        const auto nearRow = [&](std::size_t row, double timeBelow, double dateBelow) {
            const TrailRow& r = trail_[row];
            label(r.x, (r.y / h2_) + timeBelow, r.time);
            label(r.x, (r.y / h2_) + dateBelow, trailDateLabel(trail_, row));
        };
        // With six or more bests, the rows at index 2, 5, 8 and so on get their time and date
        // beside the dot, as long as they lie at least two rows before the last.
        if (rows > 5)
            for (std::size_t row = 3; row + 2 <= rows; row += 3)
                nearRow(row - 1, 0.01, 0.03);
        // The last best always gets its labels, placed lower than those of the rows above it.
        nearRow(rows - 1, 0.04, 0.07);
    }

    const GraphRequest& request_;
    const std::vector<const LoadedResult*>& window_;
    const int level_;
    const double top_;
    const GraphSurface& surface_;
    GraphPage& page_;
    const double w2_;
    const double h2_;

    int ownCount_ = 0;
    double ownSum_ = 0;
    std::int32_t ownLargest_ = 0;
    int scale_ = 10;
    double schoolSum_ = 0;
    int schoolCount_ = 0;
    std::int32_t schoolBest_ = kNoSchoolBest;
    std::vector<TrailRow> trail_;
    double lastPlottedX_ = 0;
    double lastPlottedDate_ = 0;
};
} // namespace

GraphSurface screenSurface(double widthTwips, double heightTwips, double fontSize)
{
    return {widthTwips, heightTwips, 5, fontSize, false};
}

GraphSurface paperSurface(double widthDots, double heightDots) { return {widthDots, heightDots, 30, 6, true}; }

SchoolFigures schoolFigures(const ListingInputs& inputs, int level, RankingOrder order, int student)
{
    SchoolFigures figures;
    for (const RankingLine& line : pointsRanking(inputs, level, order, RankColumn::Graph)) {
        // The ranking line ends with the student's total points in its last five characters. Text
        // that is no number reads as 0 and adds no holder.
        const int points = line.text.right(5).trimmed().toInt();
        if (points > 0) {
            ++figures.pointsHolders;
            figures.pointsSum += points;
        }
        if (line.studentNo == student && figures.pointsRank.isNull()) {
            figures.pointsRank = line.text.left(3);
            figures.ownPoints = points;
        }
    }
    for (const RankingLine& line : timeRanking(inputs, level, RankColumn::Graph))
        if (line.studentNo == student) {
            figures.timeRank = line.text.left(3);
            break;
        }
    return figures;
}

std::vector<GraphPage> graphPages(const GraphRequest& request, const GraphSurface& surface)
{
    const ListingInputs& listing = request.listing;
    // Only entries after this date count, so a run exactly 3650 days back is already left out.
    const double firstExcluded = entryDateOf(listing.today) - kWindowDays;
    std::vector<const LoadedResult*> window;
    window.reserve(request.records.size());
    for (const LoadedResult& record : request.records)
        if (record.Level <= listing.levelCount && record.EntryDate > firstExcluded)
            window.push_back(&record);

    std::vector<GraphPage> pages(1);
    const double height = surface.height;
    // Starts one spacing above the first slot, so the first step lands on 0.05 of the height. The
    // fourth step reaches 0.95, past 0.9, and opens a new page.
    double top = (kFirstGraphTop - kGraphSpacing) * height;
    for (const int level : request.levelLines) {
        // The first selected level outside 1 to the level count, or past kMaxLevel, ends the
        // layout, and no level after it is drawn.
        if (level < 1 || level > listing.levelCount || level > kMaxLevel)
            break;
        top += kGraphSpacing * height;
        if (top > kLastGraphTop * height) {
            pages.emplace_back();
            top = kFirstGraphTop * height;
        }
        LevelGraph(request, window, level, top, surface, pages.back()).draw();
    }
    return pages;
}

QStringList graphStudentLines(const SharedState& state, const std::vector<RosterEntry>& roster)
{
    QStringList lines;
    for (const RosterEntry& entry : roster) {
        if (entry.Status != RosterStatus::Listed)
            continue;
        const QString grade = fullGradeName(GradeNumber(state.SchoolYear, entry.BirthYear))
                                  .value_or(state.StudentGrades[static_cast<std::size_t>(entry.StudentNo)]);
        lines << grade + u" /  "_s + entry.Name + u'/' + QString::number(entry.StudentNo);
    }
    return lines;
}

std::optional<int> graphStudentOfLine(const QString& line)
{
    bool isNumber = false;
    // Reads everything after the last "/"; a line without one is read whole, because lastIndexOf
    // then gives -1.
    const int student = line.mid(line.lastIndexOf(u'/') + 1).trimmed().toInt(&isNumber);
    if (!isNumber || student < 0 || student > kMaxStudentNo)
        return std::nullopt;
    return student;
}
