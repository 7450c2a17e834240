#include "results/ResultsReader.h"

#include "results/RecordSlices.h"

#include <memory>
#include <unordered_set>
#include <utility>

namespace {
// Results records a slice: they stay in the processor's cache while they are taken in.
constexpr qint64 kResultsSliceRecords = 1024;
// Answer records a slice: a year of answers is tens of megabytes.
constexpr qint64 kAnswersSliceRecords = 8192;

ResultsFailure failed(ResultsFailure::Step step, const FileError& error) { return {step, error}; }
} // namespace

ResultsReader::ResultsReader(const FileSystem& files, QString dataFolder)
    : files_(files), dataFolder_(std::move(dataFolder))
{
}

QString ResultsReader::filePath() const { return dataFolder_ + kResultsFileName; }

QString ResultsReader::answersFilePath() const { return dataFolder_ + kAnswersFileName; }

// Hands every whole record of the file at `path` to `take`, a slice at a
// time read into one buffer, having told `counted` how many the file holds;
// a file that is not there has none.
ResultsFailure ResultsReader::forEachSliceOf(const QString& path, int recordSize, qint64 sliceRecords,
                                             const TakeSlice& take, const TakeCount& counted) const
{
    std::unique_ptr<RecordFile> file;
    if (const FileError error = files_.openRecordFileForReading(path, file))
        return error.kind == FileError::Kind::NotFound ? ResultsFailure{} : failed(ResultsFailure::Step::Opening, error);
    qint64 size = 0;
    if (const FileError error = file->size(size))
        return failed(ResultsFailure::Step::Measuring, error);
    if (counted)
        counted(size / recordSize);
    std::vector<char> slice(sliceRecords * recordSize);
    const auto read = [&](qint64 offset, char* data, qint64 length, qint64& got) {
        return file->read(offset, data, length, got);
    };
    if (const FileError error = readRecordSlices(read, 0, size / recordSize, recordSize, slice, take))
        return failed(ResultsFailure::Step::Reading, error);
    return {};
}

ResultsFailure ResultsReader::readRuns(std::vector<ResultRecord>& runs) const
{
    runs.clear();
    const auto takeRuns = [&](const char* records, qint64 length) {
        LoadedResult numbers;
        for (qint64 offset = 0; offset < length; offset += kRecordSize) {
            decodeNumbers(records + offset, numbers);
            if (isValidRecord(numbers))
                runs.push_back(decodeRecord(records + offset));
        }
    };
    return forEachSliceOf(filePath(), kRecordSize, kResultsSliceRecords, takeRuns,
                          [&](qint64 records) { runs.reserve(records); });
}

ResultsFailure ResultsReader::countRuns(RunCounts& counts) const
{
    counts.fill(0);
    return forEachSliceOf(filePath(), kRecordSize, kResultsSliceRecords, [&](const char* records, qint64 length) {
        LoadedResult numbers;
        for (qint64 offset = 0; offset < length; offset += kRecordSize) {
            decodeNumbers(records + offset, numbers);
            if (isValidRecord(numbers))
                ++counts[numbers.StudentNo];
        }
    });
}

ResultsFailure ResultsReader::readAnswersOf(std::span<const ResultRecord* const> runs,
                                            const AnswerBlockReader::TakeBlock& take) const
{
    std::unordered_set<RunKey> wanted;
    wanted.reserve(runs.size());
    for (const ResultRecord* run : runs)
        wanted.insert(runKeyOf(run->numbers()));
    // A run answered twice under one key (two blocks) counts once: its first.
    AnswerBlockReader reader(take, [&](const LoadedResult& run) { return wanted.erase(runKeyOf(run)) > 0; });
    const ResultsFailure failure =
        forEachSliceOf(answersFilePath(), kAnswerRecordSize, kAnswersSliceRecords,
                       [&](const char* records, qint64 length) { reader.read(records, length); });
    reader.finish();
    return failure;
}
