/*
 * Turns a criteria table into the editor grid's rows of text, and turns edited rows back into file
 * bytes. It also supplies the help text for each column. criteriaGridRows builds a title row, then
 * one row per level line from 1 upward. criteriaGridFileBytes removes the level-number cell from
 * every row and passes the rest to criteriaFileBytes, together with the table last read.
 */
#include "criteria_editor/CriteriaGrid.h"

using namespace Qt::StringLiterals;

std::vector<QStringList> criteriaGridRows(const CriteriaTable& table)
{
    std::vector<QStringList> rows;
    // The titles are followed by three empty cells, so the title row spans the level column plus
    // every value column.
    rows.push_back(QStringList{u"レベル"_s} + criteriaColumnTitles() + QStringList{QString(), QString(), QString()});
    for (int level = 1; level < table.LineCount; ++level) {
        QStringList row{QString::number(level)};
        for (const QString& value : table.Cells[static_cast<std::size_t>(level)])
            row << plainCellText(value);
        rows.push_back(row);
    }
    return rows;
}

QString plainCellText(const QString& value)
{
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    // A number is printed with up to 15 significant digits, so " 1.50 " becomes "1.5" and "1e3"
    // becomes "1000". Any text that does not parse is returned as it stands, without trimming.
    return isNumber ? QString::number(number, 'g', 15) : value;
}

QString columnHelp(int column)
{
    static const QStringList help = {
        QString(),
        u"合格基準タイム\n　大部分の人ががんばったら出せそうなタイムにしてください"_s,
        u"合格最低ラインタイム\n  この５倍が時間切れになります"_s,
        u"目標ポイント\n　　 目標ポイント"_s,
        u"目標回数\n　　 目標回数"_s,
        u"ポイント倍率\n  ポイントを何倍にして加算するか\n  むずかしいレベルや生徒のいやがるレベルは高くしてください"_s,
        u"やりすぎ禁止回数\n  何回やったらやりすぎ禁止にするか\n  "_s,
        u"やりすぎ禁止ポイント\n  何ポイントとったらやりすぎ禁止にするか\n "_s,
        u"合格判定をする日数\n　何日前からのポイントを有効にするか"_s,
        u"やりすぎ判定をする日数\n　何日前からのポイントを有効にするか"_s,
    };
    // Column 0 (the level column) has an empty entry, and any index outside the list also gives
    // empty text.
    return column >= 0 && column < help.size() ? help[column] : QString();
}

QByteArray criteriaGridFileBytes(const std::vector<QStringList>& rows, const CriteriaTable& read)
{
    std::vector<QStringList> lines;
    for (const QStringList& row : rows)
        lines.push_back(row.mid(1));
    return criteriaFileBytes(lines, read);
}
