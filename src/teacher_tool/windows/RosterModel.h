#pragma once
// The roster as the teacher's table shows it: one row per roster line, the
// grade that follows from the birth year today beside it, cells checked
// against the roster's rules as they are edited.

#include "school_files/Roster.h"
#include "teacher_tool/roster/StudentRuns.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

class RosterModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, BirthYearColumn, GradeColumn, StatusColumn, Note1Column, Note2Column, ColumnCount };
    enum Role {
        SortRole = Qt::UserRole, // numbers as numbers, texts as shown
        GradeNumberRole,
    };

    RosterModel(const QDate& today, int schoolYearStartMonth, QObject* parent = nullptr);

    const std::vector<RosterEntry>& entries() const { return entries_; }
    void setEntries(std::vector<RosterEntry> entries);
    // Rows can be looked at but not changed (an import's preview).
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Adds a listed student under the next free number; its row, or
    // nothing when every number is taken.
    std::optional<int> addStudent();
    // The number of the row is changed without asking (the caller has
    // asked); nothing happens when the row no longer holds `from`.
    void changeNumber(int row, int from, int to);
    // Removes the student, or hides it while runs are recorded under its number.
    StudentRemoval removeStudent(int studentNo, int recordedRuns);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A number is not changed here: numberChangeRequested lets the window
    // ask first when runs are recorded under the old one.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void edited(); // the roster differs from what was loaded or saved
    void editRefused(const QString& reason);
    void numberChangeRequested(int row, int from, int to);

private:
    int gradeNumberOf(const RosterEntry& entry) const { return GradeNumber(schoolYear_, entry.BirthYear); }
    QVariant displayText(const RosterEntry& entry, int column) const;
    QVariant sortKey(const RosterEntry& entry, int column) const;
    // The entry with the cell's new value, or the reason it cannot take it.
    bool applyText(RosterEntry& entry, int column, const QString& text, QString& reason) const;
    bool numberInUse(int studentNo) const;
    void updateRow(int row);

    int schoolYear_;
    bool readOnly_ = false;
    std::vector<RosterEntry> entries_;
};

// The table's rows of one grade range and whose names contain a text.
class RosterFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct GradeRange {
        int lowest;
        int highest;
    };
    explicit RosterFilterModel(QObject* parent = nullptr);

    void setGradeRange(std::optional<GradeRange> range); // nothing: every grade
    void setNameText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::optional<GradeRange> gradeRange_;
    QString nameText_;
};
