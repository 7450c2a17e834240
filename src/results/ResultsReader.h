#pragma once
// The results and answers files as the teacher's tool reads them: only
// read, never made, locked or waited for, so that a school on a disk that
// may only be read (a backup copy, a read-only mount) reads as any other.
// A link at a file's name is refused, not followed. A school without a
// results file has no runs yet, and one without an answers file (it began
// before answers were kept) has no answers: neither is a failure.

#include "platform/FileSystem.h"
#include "school_files/Limits.h"
#include "results/ResultRecord.h"
#include "results/ResultsStore.h"
#include "results/RunAnswers.h"

#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

// Recorded runs by student number 0..5000.
using RunCounts = std::array<int, kStudentSlots>;

class ResultsReader {
public:
    // `dataFolder` ends in "/".
    ResultsReader(const FileSystem& files, QString dataFolder);

    QString filePath() const;
    QString answersFilePath() const;

    // Every recorded run (valid record) of the results file, in file order.
    ResultsFailure readRuns(std::vector<ResultRecord>& runs) const;
    // The recorded runs of each student, counted from the records' numbers
    // alone. Records that name no student or level (torn or foreign
    // writes) are no one's runs, as everywhere in the program.
    ResultsFailure countRuns(RunCounts& counts) const;

    // Hands the answers of every run of `runs` to `take` once, in the
    // answers file's order, joined on the run's identity (RunKey); a run
    // answered twice under one identity counts once: its first block. Runs
    // without kept answers (before the school kept them, or deleted since)
    // have none.
    ResultsFailure readAnswersOf(std::span<const ResultRecord* const> runs,
                                 const AnswerBlockReader::TakeBlock& take) const;

private:
    using TakeCount = std::function<void(qint64 records)>;
    ResultsFailure forEachSliceOf(const QString& path, int recordSize, qint64 sliceRecords, const TakeSlice& take,
                                  const TakeCount& counted = {}) const;

    const FileSystem& files_;
    QString dataFolder_;
};
