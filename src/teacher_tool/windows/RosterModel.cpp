/*
 * Keeps the roster entries as a table model, one row per entry in entries_, with each grade
 * derived from the birth year and the school year fixed at construction. A cell edit goes from
 * setData to applyText, which parses the text onto a copy of the entry and checks it against the
 * roster's save rules. Only a change that adds no new rule problem is stored, and edited() is then
 * emitted so the window can mark itself modified. A number change is not stored by setData but
 * passed to the window through numberChangeRequested, and the window later calls changeNumber.
 * RosterFilterModel sits between this model and the view, sorting by SortRole and filtering rows
 * by grade and name.
 */
#include "teacher_tool/windows/RosterModel.h"

#include "school_files/Limits.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/roster/RosterFile.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// Indexed by Column, so the order must match the enum; applyText also takes a cell's title from
// here for its messages.
const std::array<QString, RosterModel::ColumnCount> kColumnTitles = {
    u"番号"_s, u"名前"_s, u"生まれ年"_s, u"学年"_s, u"状態"_s, u"メモ1"_s, u"メモ2"_s};

// The roster's rules against one entry, as sentences without the line prefix.
QStringList problemsOf(const RosterEntry& entry)
{
    // The rules run on a one-entry roster; each line keeps only what follows its first ": ", so "行
    // 1: X" becomes "X" and can be compared with the problems of another version of the entry by
    // text alone.
    QStringList problems = rosterSaveProblems({entry});
    for (QString& problem : problems)
        problem = problem.section(u": "_s, 1);
    return problems;
}

// What the edit adds to the problems the entry had already, so that an
// old fault of another cell does not block this one.
QStringList newProblems(const RosterEntry& before, const RosterEntry& after)
{
    // Compared as whole sentences: if the entry already broke a rule before the edit, that same
    // sentence appears in both lists and is not reported again.
    const QStringList old = problemsOf(before);
    QStringList added;
    for (const QString& problem : problemsOf(after))
        if (!old.contains(problem))
            added << problem;
    return added;
}

// Full-width digits count as digits, as in the spreadsheet import.
std::optional<int> numberFromText(const QString& text)
{
    bool isNumber = false;
    // NFKC turns full-width digits into ASCII ones, so "１２" gives 12; an empty or non-numeric text
    // fails toInt and gives nothing.
    const int number = text.normalized(QString::NormalizationForm_KC).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(number) : std::nullopt;
}
} // namespace

RosterModel::RosterModel(const QDate& today, int schoolYearStartMonth, QObject* parent)
    : QAbstractTableModel(parent), schoolYear_(SchoolYearOn(today, schoolYearStartMonth))
{
}

void RosterModel::setEntries(std::vector<RosterEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

std::optional<int> RosterModel::addStudent()
{
    // taken[n] marks number n as used; slot 0 is never picked because the search below starts at
    // 1.
    std::vector<bool> taken(kStudentSlots, false);
    int number = 1;
    for (const RosterEntry& entry : entries_) {
        // Numbers outside 0..kMaxStudentNo are clamped, so they mark slot 0 or the last slot
        // instead of indexing past the vector.
        taken[std::clamp(entry.StudentNo, 0, kMaxStudentNo)] = true;
        // The usual choice is one past the highest number: with numbers 1, 2 and 5 the new student
        // gets 6, not the free 3.
        number = std::max(number, entry.StudentNo + 1);
    }
    if (number > kMaxStudentNo) // past the last number: the lowest one no line uses
        number = static_cast<int>(std::find(taken.begin() + 1, taken.end(), false) - taken.begin());
    // If no slot from 1 on is free, find returns the end, the number lands past kMaxStudentNo, and
    // this check gives nothing.
    if (number > kMaxStudentNo)
        return std::nullopt;
    const int row = rowCount();
    constexpr int kFirstGrade = 1;
    beginInsertRows({}, row, row);
    // New rows start as listed students with the birth year of a first grader in the current
    // school year, so their grade column shows grade 1; name and notes are empty.
    entries_.push_back({number, BirthYearOfGrade(schoolYear_, kFirstGrade), 0, 0, {}, RosterStatus::Listed, {}, {}});
    endInsertRows();
    emit edited();
    // The row is in the model's own order; the window maps it through the filter before selecting
    // it.
    return row;
}

void RosterModel::changeNumber(int row, int from, int to)
{
    if (row < 0 || row >= rowCount() || entries_[row].StudentNo != from)
        return; // the row changed meanwhile
    // No further check is made here: applyText has already refused a number used by another row
    // before the request was sent.
    entries_[row].StudentNo = to;
    updateRow(row);
}

StudentRemoval RosterModel::removeStudent(int studentNo, int recordedRuns)
{
    // A reset rather than row signals, because the removal may erase the row or only change its
    // status.
    beginResetModel();
    const StudentRemoval removal = ::removeStudent(entries_, studentNo, recordedRuns);
    endResetModel();
    // NotInRoster leaves the entries as they were, so only the other outcomes mark the window
    // modified.
    if (removal != StudentRemoval::NotInRoster)
        emit edited();
    return removal;
}

int RosterModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RosterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const RosterEntry& entry = entries_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The edit role gets the same trimmed text as the display, so an editor opens on what the
        // cell shows.
        return displayText(entry, index.column());
    case SortRole:
        return sortKey(entry, index.column());
    case GradeNumberRole:
        return gradeNumberOf(entry);
    case Qt::TextAlignmentRole:
        if (index.column() == NumberColumn || index.column() == BirthYearColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant RosterModel::displayText(const RosterEntry& entry, int column) const
{
    switch (column) {
    case NumberColumn: return QString::number(entry.StudentNo);
    case NameColumn: return entry.Name.trimmed();
    case BirthYearColumn: return QString::number(entry.BirthYear);
    // Derived from the birth year and the school year on each call; the grade is never stored in
    // the entry.
    case GradeColumn: return ShortGradeLabel(gradeNumberOf(entry));
    case StatusColumn: return statusWord(entry.Status);
    case Note1Column: return entry.Note1.trimmed();
    case Note2Column: return entry.Note2.trimmed();
    default: return {};
    }
}

QVariant RosterModel::sortKey(const RosterEntry& entry, int column) const
{
    switch (column) {
    // Numbers sort as integers, so 10 comes after 9 rather than after 1; the status sorts by its
    // enum value, not by its word.
    case NumberColumn: return entry.StudentNo;
    case BirthYearColumn: return entry.BirthYear;
    case GradeColumn: return gradeNumberOf(entry);
    case StatusColumn: return static_cast<int>(entry.Status);
    // Name and notes sort by their shown text, which the filter model compares locale-aware.
    default: return displayText(entry, column);
    }
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return kColumnTitles[section];
}

Qt::ItemFlags RosterModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!readOnly_ && index.isValid() && index.column() != GradeColumn) // the grade follows from the birth year
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RosterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The same gates as flags(), since setData is also called directly, as the window's hide
    // button does.
    if (readOnly_ || role != Qt::EditRole || !index.isValid() || index.column() == GradeColumn)
        return false;
    const int row = index.row();
    RosterEntry changed = entries_[row];
    QString reason;
    // Works on a copy, so a refused edit leaves the stored entry untouched.
    if (!applyText(changed, index.column(), value.toString(), reason)) {
        emit editRefused(reason);
        return false;
    }
    // Compared by the line the roster file would hold, so retyping the same value, or one
    // differing only in spaces that applyText trims, neither changes the row nor emits edited.
    if (rosterFileLine(changed) == rosterFileLine(entries_[row]))
        return true; // the same as saved: nothing to save
    // Returning false leaves the cell as it was; the window asks about recorded runs and then
    // calls changeNumber with this row and both numbers.
    if (changed.StudentNo != entries_[row].StudentNo) {
        emit numberChangeRequested(row, entries_[row].StudentNo, changed.StudentNo);
        return false;
    }
    entries_[row] = changed;
    updateRow(row);
    return true;
}

bool RosterModel::applyText(RosterEntry& entry, int column, const QString& text, QString& reason) const
{
    // Kept to tell whether the number changed and which rule problems the edit adds.
    const RosterEntry before = entry;
    switch (column) {
    case NumberColumn:
    case BirthYearColumn: {
        const auto number = numberFromText(text);
        const QString title = kColumnTitles[column];
        if (!number) {
            reason = u"%1は数字で入れてください"_s.arg(title);
            return false;
        }
        (column == NumberColumn ? entry.StudentNo : entry.BirthYear) = *number;
        // The row still holds its old number, so the check runs only when the number actually
        // changes and never matches the row itself.
        if (column == NumberColumn && entry.StudentNo != before.StudentNo && numberInUse(entry.StudentNo)) {
            reason = u"番号 %1 はほかの生徒が使っています"_s.arg(entry.StudentNo);
            return false;
        }
        break;
    }
    case StatusColumn: {
        // Normalized and trimmed like numbers, so full-width or padded words can still match.
        const auto status = statusFromText(text.normalized(QString::NormalizationForm_KC).trimmed());
        if (!status) {
            reason = u"状態は「%1」「%2」「%3」のどれかです"_s.arg(statusWord(RosterStatus::Listed),
                                                             statusWord(RosterStatus::Hidden),
                                                             statusWord(RosterStatus::ListedUnderSwitch));
            return false;
        }
        entry.Status = *status;
        break;
    }
    case NameColumn: entry.Name = text.trimmed(); break;
    case Note1Column: entry.Note1 = text.trimmed(); break;
    case Note2Column: entry.Note2 = text.trimmed(); break;
    default: return false;
    }
    // Only the problems this edit brings count; the reason lists them one per line and is empty on
    // success.
    const QStringList problems = newProblems(before, entry);
    reason = problems.join(u'\n');
    return problems.isEmpty();
}

bool RosterModel::numberInUse(int studentNo) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [studentNo](const RosterEntry& entry) { return entry.StudentNo == studentNo; });
}

void RosterModel::updateRow(int row)
{
    // The whole row is reported because a birth-year change also changes the grade column.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit edited();
}

RosterFilterModel::RosterFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting reads SortRole, so numeric columns sort as numbers and text columns by their shown
    // text.
    setSortRole(RosterModel::SortRole);
    setSortLocaleAware(true);
}

void RosterFilterModel::setGradeRange(std::optional<GradeRange> range)
{
    gradeRange_ = range;
    // invalidateFilter reruns filterAcceptsRow over every source row.
    invalidateFilter();
}

void RosterFilterModel::setNameText(const QString& text)
{
    // Trimmed, so a text of only spaces clears the name filter.
    nameText_ = text.trimmed();
    invalidateFilter();
}

bool RosterFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* roster = sourceModel();
    if (gradeRange_) {
        const int grade = roster->index(sourceRow, RosterModel::GradeColumn, sourceParent)
                              .data(RosterModel::GradeNumberRole)
                              .toInt();
        // Both ends are inclusive: the range {3, 3} keeps third graders only, and {INT_MIN, 0}
        // keeps every grade of 0 or below.
        if (grade < gradeRange_->lowest || grade > gradeRange_->highest)
            return false;
    }
    // Matched against the displayed, trimmed name, ignoring case.
    return nameText_.isEmpty() ||
           roster->index(sourceRow, RosterModel::NameColumn, sourceParent).data().toString().contains(nameText_, Qt::CaseInsensitive);
}
