#include "results/ResultsStore.h"

#include "results/RecordSlices.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {
constexpr double kHeldRetrySeconds = 1;
constexpr double kMissingRetrySeconds = 5;
constexpr int kMissingTries = 4;

ResultsFailure failed(ResultsFailure::Step step, const FileError& error) { return {step, error}; }

void takeIn(ResultsState& results, const char* bytes)
{
    LoadedResult& result = results.LoadedResults.emplace_back();
    decodeNumbers(bytes, result);
    if (!fitsTables(result)) {
        results.LoadedResults.pop_back(); // a torn or foreign write: it neither counts nor stops the school
        return;
    }
    std::int32_t& best = results.BestTime(result.Level, result.StudentNo);
    best = std::min(best, result.Seconds);
    if (!isValidRecord(result))
        results.LoadedResults.pop_back();
}

void computeLevelRecords(ResultsState& results)
{
    constexpr int kLastStudentInLevelRecord = 1000;
    for (int level = 1; level <= kMaxLevel; ++level) {
        std::int32_t best = kNoTime;
        for (int student = 1; student <= kLastStudentInLevelRecord; ++student)
            best = std::min(best, std::as_const(results).BestTime(level, student));
        results.LevelRecord[level] = best;
    }
}

// Writes the record at `offset` and flushes it to disk.
FileError writeRecord(RecordFile& file, qint64 offset, const ResultRecord& record)
{
    RecordBytes bytes;
    encodeRecord(record, bytes.data());
    if (const FileError error = file.write(offset, bytes.data(), kRecordSize))
        return error;
    return file.flushToDisk();
}

// Every byte of a file that no one writes meanwhile (the locked results
// file, or the answers file under its lock).
FileError readWhole(const RecordFile& file, QByteArray& bytes)
{
    qint64 size = 0;
    if (const FileError error = file.size(size))
        return error;
    bytes.resize(size);
    qint64 got = 0;
    if (const FileError error = file.read(0, bytes.data(), bytes.size(), got))
        return error;
    bytes.truncate(got);
    return FileError::none();
}

// The complete records of the locked file.
FileError readLockedRecords(const RecordFile& file, QByteArray& bytes)
{
    if (const FileError error = readWhole(file, bytes))
        return error;
    bytes.truncate(bytes.size() / kRecordSize * kRecordSize);
    return FileError::none();
}

bool sameRun(const RecordBytes& one, const RecordBytes& other)
{
    return std::equal(one.begin(), one.begin() + kRunIdentitySize, other.begin());
}

// Where the answer records of the run `identity` names stand in the answers file's bytes.
std::vector<qint64> answersOfRun(const QByteArray& answers, const char* identity)
{
    std::vector<qint64> at;
    for (qint64 offset = 0; offset + kAnswerRecordSize <= answers.size(); offset += kAnswerRecordSize)
        if (std::equal(identity, identity + kRunIdentitySize, answers.constData() + offset))
            at.push_back(offset);
    return at;
}

void giveIdentity(QByteArray& answers, const std::vector<qint64>& at, const char* identity)
{
    for (const qint64 offset : at)
        if (offset + kRunIdentitySize <= answers.size()) // shortened by a hand outside the program
            std::copy(identity, identity + kRunIdentitySize, answers.data() + offset);
}

bool holdsShownRecord(const QByteArray& records, qint64 number, const RecordBytes& shown)
{
    const qint64 offset = (number - 1) * kRecordSize;
    return number >= 1 && offset + kRecordSize <= records.size() &&
           std::equal(shown.begin(), shown.end(), records.constData() + offset);
}

bool isMissing(const FileSystem& files, const QString& path)
{
    FileStamp stamp;
    return files.stamp(path, stamp).kind == FileError::Kind::NotFound;
}

BackupCopy failedCopy(BackupCopy::Step step, const FileError& error) { return {step, error}; }

RecordRewrite failedRewrite(const FileError& error, RecordRewrite::File file = RecordRewrite::File::Results)
{
    return {RecordRewrite::Outcome::Failed, error, file, {}};
}
const RecordRewrite kRecordChanged{RecordRewrite::Outcome::RecordChanged, {}, RecordRewrite::File::Results, {}};
} // namespace

ResultsStore::ResultsStore(FileSystem& files, const WaitServices& waits, QString dataFolder)
    : files_(files), waits_(waits), dataFolder_(std::move(dataFolder))
{
}

QString ResultsStore::filePath() const { return dataFolder_ + kResultsFileName; }

FileError ResultsStore::stamp(FileStamp& stamp) const { return files_.stamp(filePath(), stamp); }

// Runs a file operation until it succeeds or fails for good: a file held
// by another process is waited for up to `heldLimitSeconds`, a missing one
// for four tries. The program holds still from the first wait until the end.
FileError ResultsStore::untilDone(const std::function<FileError()>& operation, double heldLimitSeconds) const
{
    std::optional<FileWait> waiting;
    const auto wait = [&](double seconds) {
        if (!waiting)
            waiting.emplace(waits_);
        waiting->wait(seconds);
    };
    int missing = 0;
    double heldSeconds = 0;
    for (;;) {
        const FileError error = operation();
        if (!error)
            return error;
        if (error.kind == FileError::Kind::HeldByOther && heldSeconds < heldLimitSeconds) {
            wait(kHeldRetrySeconds);
            heldSeconds += kHeldRetrySeconds;
            continue;
        }
        if (error.kind == FileError::Kind::NotFound && ++missing < kMissingTries) {
            wait(kMissingRetrySeconds);
            continue;
        }
        return error;
    }
}

ResultsFailure ResultsStore::open(std::unique_ptr<RecordFile>& file) const
{
    const QString path = filePath();
    if (const FileError error = untilDone([&] { return files_.openRecordFile(path, file); }))
        return failed(ResultsFailure::Step::Opening, error);
    return {};
}

// Opens the results file and takes its lock, waiting as long as another
// process holds it.
FileError ResultsStore::openLocked(std::unique_ptr<RecordFile>& file) const
{
    const QString path = filePath();
    if (const FileError error = untilDone([&] { return files_.openRecordFile(path, file); }))
        return error;
    return untilDone([&] { return file->lockWhole(); });
}

ResultsFailure ResultsStore::openMeasured(std::unique_ptr<RecordFile>& file, qint64& size) const
{
    if (ResultsFailure failure = open(file))
        return failure;
    if (const FileError error = untilDone([&] { return file->size(size); }))
        return failed(ResultsFailure::Step::Measuring, error);
    return {};
}

FileError ResultsStore::readAt(const RecordFile& file, qint64 offset, char* data, qint64 length, qint64& got) const
{
    return untilDone([&] { return file.read(offset, data, length, got); });
}

ResultsFailure ResultsStore::append(const ResultRecord& record, std::span<const JudgedAnswer> answers) const
{
    std::unique_ptr<RecordFile> file;
    if (const FileError error = openLocked(file))
        return failed(ResultsFailure::Step::Writing, error);
    const FileError answersError = answers.empty() ? FileError::none() : appendAnswers(record, answers);
    qint64 size = 0;
    FileError error = file->size(size);
    if (!error)
        error = writeRecord(*file, size / kRecordSize * kRecordSize, record);
    file->unlock();
    if (error)
        return failed(ResultsFailure::Step::Writing, error);
    if (answersError)
        return failed(ResultsFailure::Step::WritingAnswers, answersError);
    return {};
}

// Appends the run's block after the last whole answer record (a torn block
// at the end is overwritten in part; the reader skips what is left of it)
// and flushes it. The caller holds the results file's lock.
FileError ResultsStore::appendAnswers(const ResultRecord& record, std::span<const JudgedAnswer> answers) const
{
    std::unique_ptr<RecordFile> file;
    const QString path = answersFilePath();
    if (const FileError error = untilDone([&] { return files_.openRecordFileLike(path, filePath(), file); }))
        return error;
    const QByteArray block = encodeAnswerBlock(record.numbers(), answers);
    qint64 size = 0;
    if (const FileError error = file->size(size))
        return error;
    if (const FileError error = file->write(size / kAnswerRecordSize * kAnswerRecordSize, block.constData(), block.size()))
        return error;
    return file->flushToDisk();
}

// Hands each slice of the newest `count` complete records to `take`, in file order.
ResultsFailure ResultsStore::readNewestSlices(qint64 count, const TakeSlice& take) const
{
    std::unique_ptr<RecordFile> file;
    qint64 size = 0;
    if (ResultsFailure failure = openMeasured(file, size))
        return failure;
    const qint64 records = size / kRecordSize;
    const qint64 first = std::max<qint64>(0, records - count);
    // Slices that stay in the processor's cache while they are taken in.
    constexpr qint64 kSliceRecords = 1024;
    std::array<char, kSliceRecords * kRecordSize> slice;
    const auto read = [&](qint64 offset, char* data, qint64 length, qint64& got) {
        return readAt(*file, offset, data, length, got);
    };
    if (const FileError error = readRecordSlices(read, first, records - first, kRecordSize, slice, take))
        return failed(ResultsFailure::Step::Reading, error);
    return {};
}

ResultsFailure ResultsStore::load(ResultsState& results) const
{
    results.BestTime.reset();
    results.LoadedResults.clear();
    results.LoadedResults.reserve(kLoadWindowRecords);
    const ResultsFailure failure = readNewestSlices(kLoadWindowRecords, [&](const char* records, qint64 length) {
        for (qint64 offset = 0; offset < length; offset += kRecordSize)
            takeIn(results, records + offset);
    });
    computeLevelRecords(results);
    return failure;
}

ResultsFailure ResultsStore::readNewest(qint64 count, std::vector<LoadedResult>& records) const
{
    records.clear();
    return readNewestSlices(count, [&](const char* bytes, qint64 length) {
        for (qint64 offset = 0; offset < length; offset += kRecordSize) {
            LoadedResult record;
            decodeNumbers(bytes + offset, record);
            if (fitsTables(record))
                records.push_back(record);
        }
    });
}

ResultsFailure ResultsStore::countRecords(qint64& count) const
{
    std::unique_ptr<RecordFile> file;
    qint64 size = 0;
    if (ResultsFailure failure = openMeasured(file, size))
        return failure;
    count = size / kRecordSize;
    return {};
}

ResultsFailure ResultsStore::readRecord(qint64 number, ResultRecord& record) const
{
    std::unique_ptr<RecordFile> file;
    if (ResultsFailure failure = open(file))
        return failure;
    RecordBytes bytes{};
    qint64 got = 0;
    if (const FileError error = readAt(*file, (number - 1) * kRecordSize, bytes.data(), kRecordSize, got))
        return failed(ResultsFailure::Step::Reading, error);
    record = decodeRecord(bytes.data());
    return {};
}

ResultsFailure ResultsStore::forEachSlice(const TakeSlice& take) const
{
    return readNewestSlices(std::numeric_limits<qint64>::max(), take);
}

QString ResultsStore::answersFilePath() const { return dataFolder_ + kAnswersFileName; }

ResultsFailure ResultsStore::readAll(QByteArray& bytes) const
{
    std::unique_ptr<RecordFile> file;
    qint64 size = 0;
    if (ResultsFailure failure = openMeasured(file, size))
        return failure;
    bytes.resize(size / kRecordSize * kRecordSize);
    qint64 got = 0;
    if (const FileError error = readAt(*file, 0, bytes.data(), bytes.size(), got))
        return failed(ResultsFailure::Step::Reading, error);
    bytes.truncate(got / kRecordSize * kRecordSize); // shortened meanwhile: its end ends the records
    return {};
}

// Runs `rewrite` on the results file while holding its lock.
template <typename Rewrite>
RecordRewrite ResultsStore::underLock(Rewrite rewrite) const
{
    std::unique_ptr<RecordFile> file;
    if (const FileError error = openLocked(file))
        return failedRewrite(error);
    const RecordRewrite outcome = rewrite(*file);
    file->unlock();
    return outcome;
}

RecordRewrite ResultsStore::correct(qint64 number, const RecordBytes& shown, const ResultRecord& corrected) const
{
    return underLock([&](RecordFile& file) {
        RecordBytes current{};
        qint64 got = 0;
        if (number < 1)
            return kRecordChanged;
        if (const FileError error = file.read((number - 1) * kRecordSize, current.data(), kRecordSize, got))
            return failedRewrite(error);
        if (got < kRecordSize || current != shown)
            return kRecordChanged;
        RecordBytes written;
        encodeRecord(corrected, written.data());
        std::vector<qint64> movedAt;
        if (!sameRun(current, written)) {
            if (const FileError error = moveAnswers(current.data(), written.data(), movedAt))
                return failedRewrite(error, RecordRewrite::File::Answers); // nothing was changed
        }
        const FileError error = writeRecord(file, (number - 1) * kRecordSize, corrected);
        if (!error)
            return RecordRewrite{};
        RecordRewrite failure = failedRewrite(error);
        if (!movedAt.empty())
            failure.answersLeftMoved = moveAnswersBack(current.data(), movedAt);
        return failure;
    });
}

// The whole answers file, opened to be replaced. The caller holds the
// results file's lock, without which no one writes the answers file.
FileError ResultsStore::readAnswers(std::unique_ptr<RecordFile>& file, QByteArray& bytes) const
{
    if (const FileError error = files_.openRecordFileLike(answersFilePath(), filePath(), file))
        return error;
    return readWhole(*file, bytes);
}

// Gives the answers of the run `fromRun` names (its record's first bytes)
// the identity of `toRun`, and tells where they stand. The answers file is
// rewritten whole through a temporary file: it holds the run's answers
// under one identity or the other, whatever becomes of this computer. No
// answers file, or none of the run's answers in it, is nothing to move.
FileError ResultsStore::moveAnswers(const char* fromRun, const char* toRun, std::vector<qint64>& movedAt) const
{
    if (isMissing(files_, answersFilePath()))
        return FileError::none();
    std::unique_ptr<RecordFile> file;
    QByteArray answers;
    if (const FileError error = readAnswers(file, answers))
        return error;
    const std::vector<qint64> at = answersOfRun(answers, fromRun);
    if (at.empty())
        return FileError::none();
    giveIdentity(answers, at, toRun);
    if (const FileError error = file->replaceContents(answers))
        return error;
    movedAt = at;
    return FileError::none();
}

// Gives the answers moved to another run their own run's identity again.
FileError ResultsStore::moveAnswersBack(const char* run, const std::vector<qint64>& movedAt) const
{
    std::unique_ptr<RecordFile> file;
    QByteArray answers;
    if (const FileError error = readAnswers(file, answers))
        return error;
    giveIdentity(answers, movedAt, run);
    return file->replaceContents(answers);
}

RecordRewrite ResultsStore::remove(qint64 number, const RecordBytes& shown) const
{
    return underLock([&](RecordFile& file) {
        QByteArray records;
        if (const FileError error = readLockedRecords(file, records))
            return failedRewrite(error);
        if (!holdsShownRecord(records, number, shown))
            return kRecordChanged;
        records.remove((number - 1) * kRecordSize, kRecordSize);
        if (const FileError error = file.replaceContents(records))
            return failedRewrite(error);
        return RecordRewrite{};
    });
}

BackupCopy ResultsStore::copyForBackup(const QString& resultsCopy, const QString& answersCopy, int waitLimitSeconds) const
{
    const QString path = filePath();
    if (isMissing(files_, path))
        return {}; // a school without runs yet
    std::unique_ptr<RecordFile> file;
    if (const FileError error = untilDone([&] { return files_.openRecordFile(path, file); }, waitLimitSeconds))
        return failedCopy(BackupCopy::Step::Opening, error);
    if (const FileError error = untilDone([&] { return file->lockWhole(); }, waitLimitSeconds))
        return failedCopy(BackupCopy::Step::Locking, error);
    const BackupCopy copy = copyLocked(resultsCopy, answersCopy);
    file->unlock();
    return copy;
}

// The copies themselves, the caller holding the lock of the appends.
BackupCopy ResultsStore::copyLocked(const QString& resultsCopy, const QString& answersCopy) const
{
    if (const FileError error = files_.copyToNewFile(filePath(), resultsCopy))
        return failedCopy(BackupCopy::Step::CopyingResults, error);
    BackupCopy copy;
    copy.resultsCopied = true;
    if (isMissing(files_, answersFilePath()))
        return copy; // a school from before answers were kept
    if (const FileError error = files_.copyToNewFile(answersFilePath(), answersCopy)) {
        copy.failedAt = BackupCopy::Step::CopyingAnswers;
        copy.error = error;
        return copy;
    }
    copy.answersCopied = true;
    return copy;
}
