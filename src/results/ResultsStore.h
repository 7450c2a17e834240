#pragma once
// The cumulative results file: one record per recorded run, appended by
// every computer of the school under a whole-file lock.
//
// A file held by another process is tried again every second without
// limit (a backup's copy waits a limit of its own), the program held still
// meanwhile (Waiting.h). A missing file (its folder gone, as when a
// network share drops) is tried again every five seconds; the fourth
// failure, like any other error, is reported to the caller, which tells
// the user. A file that another computer shortened while it was being read
// ends where it ends: that is the end of the records, not an error.

#include "platform/FileSystem.h"
#include "platform/Waiting.h"
#include "results/RecordSlices.h"
#include "results/ResultRecord.h"
#include "results/ResultsState.h"
#include "results/RunAnswers.h"

#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

// How many of the newest records a load takes in.
inline constexpr int kLoadWindowRecords = kLoadedResultsCapacity;

// What went wrong with the results file, and at which step.
// WritingAnswers: the record is on disk; only the run's answers could not
// be written to the answers file.
struct [[nodiscard]] ResultsFailure {
    enum class Step { None, Opening, Measuring, Reading, Writing, WritingAnswers };
    Step step = Step::None;
    FileError error;

    explicit operator bool() const { return step != Step::None; }
};

// The outcome of a correction or a delete of a single record. Each works
// under the lock of the appends and first reads the record again: when it
// is no longer the record the teacher was shown (another computer deleted
// or corrected meanwhile), nothing is written.
struct [[nodiscard]] RecordRewrite {
    enum class Outcome { Written, RecordChanged, Failed };
    enum class File { Results, Answers };
    Outcome outcome = Outcome::Written;
    FileError error;             // why it failed
    File failedFile = File::Results; // the file it failed on
    // A correction whose record could not be written after its run's
    // answers were moved, and whose answers could not be moved back either:
    // why. The record is as it was; the answers stand under the corrected
    // run until the same correction is made again.
    FileError answersLeftMoved;
};

// A backup's copy of the results and answers files, or the step at which it
// failed. At Locking, HeldByOther means that another computer held the
// lock of the appends longer than the backup would wait.
struct [[nodiscard]] BackupCopy {
    enum class Step { None, Opening, Locking, CopyingResults, CopyingAnswers };
    Step failedAt = Step::None;
    FileError error;
    bool resultsCopied = false; // a school without runs yet has no results file
    bool answersCopied = false; // nor one from before answers were kept an answers file

    bool failed() const { return failedAt != Step::None; }
};

// The results file of a program data folder. Every operation opens the
// file anew and closes it before it returns.
class ResultsStore {
public:
    using TakeSlice = ::TakeSlice;

    // `dataFolder` ends in "/".
    ResultsStore(FileSystem& files, const WaitServices& waits, QString dataFolder);

    QString filePath() const;
    QString answersFilePath() const;
    // What tells whether the file changed (FileSystem::stamp).
    FileError stamp(FileStamp& stamp) const;

    // Opens the file for reading and writing, creating it when missing.
    ResultsFailure open(std::unique_ptr<RecordFile>& file) const;

    // Appends the record directly after the last complete record (a torn
    // fragment at the end is overwritten) and returns once it is on disk.
    // The run's answers go to the answers file first, as one block, under
    // the same lock: a record on disk has its answers on disk. Answers that
    // cannot be written never keep the record from being written; the
    // failure is reported after it (Step::WritingAnswers). The answers file
    // is made by the first run that has answers, with the results file's
    // permission bits and group, for every computer of the school to write.
    ResultsFailure append(const ResultRecord& record, std::span<const JudgedAnswer> answers = {}) const;

    // Loads the newest records: LoadedResults (the valid ones, in file
    // order), BestTime over the same records, and LevelRecord over students
    // 1..1000.
    ResultsFailure load(ResultsState& results) const;

    // The newest `count` records of the file in file order, without those
    // that name no student or level of the tables (torn or foreign writes).
    ResultsFailure readNewest(qint64 count, std::vector<LoadedResult>& records) const;

    // Record access by number (1 = the first record of the file); what lies
    // beyond the end reads as zeros, a record of no one.
    ResultsFailure countRecords(qint64& count) const;
    ResultsFailure readRecord(qint64 number, ResultRecord& record) const;
    // Every complete record of the file, as its bytes stand.
    ResultsFailure readAll(QByteArray& bytes) const;
    // Hands every complete record of the file to `take` in file order, a
    // slice of whole records at a time, read into one small buffer (fresh
    // memory for a whole file of years of runs costs more than reading it).
    ResultsFailure forEachSlice(const TakeSlice& take) const;

    // Writes the record in place and flushes it to disk. A run corrected to
    // another student, level, date or time takes its answers with it: the
    // answers file is first rewritten whole through a temporary file, so
    // that a crash leaves the run's answers whole under its old identity or
    // its new one, and then the record is written. When the record cannot
    // be, the answers are moved back.
    RecordRewrite correct(qint64 number, const RecordBytes& shown, const ResultRecord& corrected) const;
    // Writes every other complete record to the temporary file, flushes it
    // and renames it over the results file: the file is at every moment
    // either the old one or the new one, whole.
    RecordRewrite remove(qint64 number, const RecordBytes& shown) const;

    // Copies the results file and the answers file into the new files
    // `resultsCopy` and `answersCopy` (FileSystem::copyToNewFile) under the
    // lock of the appends: an append writes both under it, so the copies
    // hold the same runs. A lock that another computer holds is waited for
    // up to `waitLimitSeconds`; then nothing is copied.
    BackupCopy copyForBackup(const QString& resultsCopy, const QString& answersCopy, int waitLimitSeconds) const;

private:
    FileError untilDone(const std::function<FileError()>& operation,
                        double heldLimitSeconds = std::numeric_limits<double>::infinity()) const;
    FileError openLocked(std::unique_ptr<RecordFile>& file) const;
    ResultsFailure openMeasured(std::unique_ptr<RecordFile>& file, qint64& size) const;
    FileError readAt(const RecordFile& file, qint64 offset, char* data, qint64 length, qint64& got) const;
    ResultsFailure readNewestSlices(qint64 count, const TakeSlice& take) const;
    FileError appendAnswers(const ResultRecord& record, std::span<const JudgedAnswer> answers) const;
    FileError moveAnswers(const char* fromRun, const char* toRun, std::vector<qint64>& movedAt) const;
    FileError moveAnswersBack(const char* run, const std::vector<qint64>& movedAt) const;
    FileError readAnswers(std::unique_ptr<RecordFile>& file, QByteArray& bytes) const;
    template <typename Rewrite>
    RecordRewrite underLock(Rewrite rewrite) const;
    BackupCopy copyLocked(const QString& resultsCopy, const QString& answersCopy) const;

    FileSystem& files_;
    WaitServices waits_;
    QString dataFolder_;
};
