#pragma once
// The criteria editor's grid as plain texts: what a reload shows, what each
// column means, and the file a save writes. No widgets.

#include "school_files/CriteriaTable.h"
#include "school_files/TextItems.h"

#include <QStringList>

#include <vector>

inline constexpr int kGridColumns = 1 + kCriteriaColumns; // the level number, then the twelve values

// Row 0: "レベル", the nine titles and three empty cells; row k: k and the
// twelve values of level line k, numbers in their plain decimal form.
std::vector<QStringList> criteriaGridRows(const CriteriaTable& table);

// A value as the grid shows it: a number plainly ("1.50" as "1.5"), any
// other text as it stands.
QString plainCellText(const QString& value);

// The explanation of a column, its lines separated by "\n".
QString columnHelp(int column);

// The criteria file of the grid's rows (columns 1..12 of each) and of
// what the file read held beyond them, so that a save loses nothing the
// grid does not show.
QByteArray criteriaGridFileBytes(const std::vector<QStringList>& rows, const CriteriaTable& read);
