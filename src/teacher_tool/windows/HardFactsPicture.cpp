/*
 * Paints the hard-facts page with a QPainter into any rectangle, so the screen and the printer
 * share one drawing. paintHardFactsPage measures in units of a hundredth of the area's width. It
 * draws the title, the period and the legend, then for each level a heading, a grid from paintGrid
 * and the list of hardest facts, shrinking cells so that all levels fit the height left.
 * hardFactsDocument wraps the pages in a PrintDocument whose callback draws one page into the
 * largest A4-shaped area centred on the device.
 */
#include "teacher_tool/windows/HardFactsPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Sizes in hundredths of the page's width.
constexpr double kTitleSize = 3.2, kTextSize = 1.9, kMaxCell = 5.5, kGap = 1.2;
// Caps each list line's height as a fraction of a cell; both the row budget and lineHeight use it.
constexpr double kLineInCells = 0.85; // a line of the hardest facts' list, at most

// Sizes are set in points, as a printer's fonts are.
void setFontSize(QPainter& painter, double pixels, bool bold = false)
{
    QFont font = painter.font();
    // Pixels become points as pixels * 72 / dpi, so 19 pixels at 96 dpi is 14.25 points; the size
    // is clamped to at least 1 point.
    font.setPointSizeF(std::max(1.0, pixels * 72 / painter.device()->logicalDpiY()));
    font.setBold(bold);
    painter.setFont(font);
}

// The size, at most `pixels`, at which the longest of the lines fits the width.
void fitFontToWidth(QPainter& painter, double pixels, const QStringList& lines, double width)
{
    // Measures at full size first. If the widest line overflows, the size is scaled in proportion:
    // a 300-pixel line in 240 pixels of room gives 0.8 of the size, since text widths scale
    // roughly with font size.
    setFontSize(painter, pixels);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, painter.fontMetrics().horizontalAdvance(line) * 1.0);
    if (widest > width)
        setFontSize(painter, pixels * width / widest);
}

// The grid of one level at `origin`, cells `cell` wide; returns its width.
double paintGrid(QPainter& painter, QPointF origin, double cell, const LevelFacts& facts)
{
    // Layout: the sign sits in the top-left corner, column labels run along the top row, row
    // labels down the left column, and fact cells start one cell right of and below `origin`.
    const FactGrid& grid = facts.grid;
    setFontSize(painter, cell * 0.42);
    painter.setPen(Qt::black);
    const QRectF corner(origin, QSizeF(cell, cell));
    painter.drawText(corner, Qt::AlignCenter, QString(QChar::fromLatin1(grid.sign)));
    for (int column = 0; column < grid.columns(); ++column)
        painter.drawText(corner.translated(cell * (column + 1), 0), Qt::AlignCenter,
                         QString::number(grid.columnLabels[static_cast<std::size_t>(column)]));
    for (int row = 0; row < grid.rows(); ++row) {
        const double y = origin.y() + cell * (row + 1);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(origin.x(), y, cell, cell), Qt::AlignCenter,
                         QString::number(grid.rowLabels[static_cast<std::size_t>(row)]));
        for (int column = 0; column < grid.columns(); ++column) {
            if (!grid.at(row, column).asked())
                continue; // not a fact of the level: no cell
            // Facts are stored row by row: with 3 columns, row 1, column 2 is index 5.
            const FactReport& fact = facts.facts[static_cast<std::size_t>(row * grid.columns() + column)];
            const QRectF box(origin.x() + cell * (column + 1), y, cell, cell);
            // The border thickens with the cell size, never below 1.
            painter.setPen(QPen(Qt::darkGray, std::max(1.0, cell / 40)));
            painter.setBrush(hardnessColour(fact.whole.hardness));
            painter.drawRect(box);
            // The cell is drawn a second time, with hatching over the grey fill.
            if (fact.whole.hardness == Hardness::NotAsked) {
                painter.setBrush(QBrush(Qt::gray, Qt::BDiagPattern)); // visibly empty, not "easy"
                painter.drawRect(box);
                continue;
            }
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter, QString::number(fact.whole.answered));
        }
    }
    painter.setBrush(Qt::NoBrush);
    // The width includes the label column: 10 columns give 11 cells.
    return cell * (grid.columns() + 1);
}

void paintLegend(QPainter& painter, QPointF at, double unit, const HardFactsPage& page)
{
    // The first three lines get a swatch, in the order Hard, Shaky, Fine; later lines are text
    // only, each 2.3 units below the one before.
    setFontSize(painter, unit * 1.6);
    const QStringList lines = legendLines(page.report, page.whose);
    const Hardness swatches[] = {Hardness::Hard, Hardness::Shaky, Hardness::Fine};
    for (int i = 0; i < lines.size(); ++i) {
        const double y = at.y() + i * unit * 2.3;
        double x = at.x();
        if (i < 3) {
            const QRectF swatch(x, y + unit * 0.3, unit * 1.6, unit * 1.6);
            painter.setPen(Qt::darkGray);
            painter.setBrush(hardnessColour(swatches[i]));
            painter.drawRect(swatch);
            painter.setBrush(Qt::NoBrush);
            x += unit * 2.2;
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x, y, unit * 95, unit * 2.2), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
}
} // namespace

// NotAsked, and any value not listed, gets light grey.
QColor hardnessColour(Hardness hardness)
{
    switch (hardness) {
    case Hardness::Hard:
        return {236, 96, 84};
    case Hardness::Shaky:
        return {247, 208, 82};
    case Hardness::Fine:
        return {140, 208, 132};
    case Hardness::NotAsked:
        break;
    }
    return {232, 232, 232};
}

void paintHardFactsPage(QPainter& painter, const QRectF& area, const HardFactsPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // For an area 800 pixels wide, the unit is 8 pixels; margins are 3 units on the left and at
    // the top.
    const double unit = area.width() / 100;
    const double left = area.left() + unit * 3;
    double y = area.top() + unit * 3;
    const HardFactsReport& report = page.report;

    setFontSize(painter, unit * kTitleSize, true);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left, y, unit * 94, unit * 4.5), Qt::AlignLeft | Qt::AlignVCenter, page.title);
    y += unit * 5;
    setFontSize(painter, unit * kTextSize);
    painter.drawText(QRectF(left, y, unit * 94, unit * 3), Qt::AlignLeft | Qt::AlignVCenter, periodLine(report));
    y += unit * 3.5;
    paintLegend(painter, QPointF(left, y), unit, page);
    // Leaves room for four legend lines at 2.3 units each, plus a gap.
    y += unit * 2.3 * 4 + unit * kGap;
    // Restores the painter before the early return, so the caller's painter state is left as it
    // was.
    if (report.levels.empty()) {
        setFontSize(painter, unit * kTextSize * 1.3);
        painter.drawText(QRectF(left, y, unit * 94, unit * 6), Qt::AlignLeft | Qt::AlignVCenter,
                         u"この期間に記録された答えはありません。"_s);
        painter.restore();
        return;
    }

    // Cells as large as the levels' rows let them be in the height left.
    double rowsNeeded = 0;
    for (const LevelFacts& facts : report.levels) // the grid with its labels or the list, and the heading
        rowsNeeded += std::max(facts.grid.rows() + 1.0, (kHardestFactsShown + 1.0) * kLineInCells) + 1.6;
    // The cell is the smaller of 5.5 units and the height left, less a 2-unit bottom margin,
    // divided by rowsNeeded: 600 pixels over 24 rows gives 25-pixel cells.
    const double cell = std::min(unit * kMaxCell, (area.bottom() - y - unit * 2) / rowsNeeded);
    for (const LevelFacts& facts : report.levels) {
        setFontSize(painter, std::min(unit * kTextSize * 1.15, cell * 0.9), true);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, y, unit * 94, cell * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                         levelHeading(page.levelNames, facts.grid.level));
        y += cell * 1.5;
        const double width = paintGrid(painter, QPointF(left, y), cell, facts);
        // The list starts at least 5 cells from the grid's left edge, plus a 3-unit gap, so a
        // narrow grid does not crowd it.
        const double textLeft = left + std::max(width, cell * 5) + unit * 3;
        QStringList lines = hardestLines(facts);
        lines.prepend(u"苦手な問題"_s);
        fitFontToWidth(painter, std::min(unit * kTextSize, cell * 0.6), lines, area.right() - textLeft - unit * 2);
        painter.setPen(Qt::black);
        const double lineHeight = std::min(unit * kTextSize * 1.4, cell * kLineInCells);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRectF(textLeft, y + i * lineHeight, area.right() - textLeft - unit, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
        // Advances by the taller of the grid and the list, plus the 0.1 cell counted in
        // rowsNeeded.
        y += std::max(cell * (facts.grid.rows() + 1), lineHeight * lines.size()) + cell * 0.1;
    }
    painter.restore();
}

PrintDocument hardFactsDocument(const QString& title, std::vector<HardFactsPage> pages, const QString& fontFamily)
{
    // The pages live in a shared_ptr captured by the callback, so every copy of the callback
    // shares them and keeps them alive.
    const auto shared = std::make_shared<const std::vector<HardFactsPage>>(std::move(pages));
    return {title, static_cast<int>(shared->size()), [shared, fontFamily](QPainter& painter, int page) {
                // A page number out of range draws nothing.
                if (page < 0 || page >= static_cast<int>(shared->size()))
                    return;
                // The page in A4 proportions, as large as the printable area allows.
                const QPaintDevice& device = *painter.device();
                // The width is limited by the device's width and by its height over the A4 ratio:
                // a 1000 × 1000 device gives a page about 707 wide and 1000 high, centred
                // horizontally.
                const double width = std::min<double>(device.width(), device.height() / kA4HeightToWidth);
                const QRectF area((device.width() - width) / 2, (device.height() - width * kA4HeightToWidth) / 2, width,
                                  width * kA4HeightToWidth);
                // The family is set here, and setFontSize changes only the size and weight of
                // painter.font(), so the family is kept.
                painter.setFont(QFont(fontFamily));
                paintHardFactsPage(painter, area, (*shared)[static_cast<std::size_t>(page)]);
            }};
}
