#pragma once
// What the teacher's reports read of a school: who the children are, the
// settings the drill program runs with, and every recorded run with the
// answers kept for it.

#include "platform/FileSystem.h"
#include "school_files/CriteriaTable.h"
#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "school_files/Roster.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

struct SchoolHistory {
    QString dataRoot; // ends in "/"
    std::vector<RosterEntry> roster;
    int yearStartMonth = 4;
    QString schoolCode; // this school's; runs under another code are another school's ("他塾")
    CriteriaTable criteria;
    std::array<QString, kLevelSlots> levelNames{};
    std::vector<ResultRecord> runs; // the recorded runs (valid records), in file order

    const RosterEntry* student(int studentNo) const;
    // The grade label ("小3") of a student on a date; empty for one not in the roster.
    QString gradeOn(int studentNo, const QDate& date) const;
    QString gradeOf(const RosterEntry& entry, const QDate& date) const;
};

// Reads the school of `dataRoot`: its roster, settings, criteria and
// runs. A school without a results file has no runs. Empty on success,
// else what the teacher is told.
QString readSchoolHistory(const FileSystem& files, const QString& dataRoot, SchoolHistory& history);

// Whose runs a report takes: one child, the children of a grade as it
// stands on `today`, or the whole school; and from when to when.
struct ReportScope {
    enum class Kind { Student, Grade, School };
    Kind kind = Kind::School;
    int studentNo = 0;
    QString grade; // "小3"
    QDate today;
    std::optional<QDate> from, to; // whole days, both included

    bool takesStudent(const SchoolHistory& history, int studentNo) const;
    bool takesDate(const QDate& date) const;
    // The runs of the history it takes, in file order. Each student is
    // judged once, not once per run: a grade looks the student up.
    std::vector<const ResultRecord*> takenRuns(const SchoolHistory& history) const;
};

// Hands the answers of every run of `runs` to `take` once, in the answers
// file's order; runs without kept answers (before the school kept them,
// or deleted since) have none. Empty on success, else what the teacher is
// told.
QString readAnswersOf(const FileSystem& files, const QString& dataRoot, const std::vector<const ResultRecord*>& runs,
                      const AnswerBlockReader::TakeBlock& take);

