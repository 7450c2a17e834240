#pragma once
// The picture of hard facts, drawn alike on the screen and on an A4 page:
// who and when, the legend, and for each level its grid of facts coloured
// by how hard each is, with the five hardest in words beside it.

#include "platform/Printing.h"
#include "teacher_tool/reports/HardFacts.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// An A4 sheet's height over its width: the page's proportions.
inline constexpr double kA4HeightToWidth = 297.0 / 210.0;

struct HardFactsPage {
    QString title;  // "苦手な問題  山田 花子 (小3)"
    QString whose;  // whose usual times the legend names: "この子", "小3", "塾全体"
    std::array<QString, kLevelSlots> levelNames{};
    HardFactsReport report;
};

QColor hardnessColour(Hardness hardness);

// Draws the page into `area`, its text scaled to the area's width.
void paintHardFactsPage(QPainter& painter, const QRectF& area, const HardFactsPage& page);

// The pages as one print document: one A4 page each, in `fontFamily`.
PrintDocument hardFactsDocument(const QString& title, std::vector<HardFactsPage> pages, const QString& fontFamily);
