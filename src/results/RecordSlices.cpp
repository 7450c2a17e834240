/*
 * Reads a range of fixed-size records in buffer-sized slices and hands only whole records to take.
 * A short read ends the range early.
 */
#include "results/RecordSlices.h"

#include <algorithm>

FileError readRecordSlices(const ReadAt& read, qint64 first, qint64 count, int recordSize, std::span<char> buffer,
                           const TakeSlice& take)
{
    // The buffer must hold at least one record, otherwise start never advances.
    const qint64 sliceRecords = static_cast<qint64>(buffer.size()) / recordSize;
    const qint64 end = first + count;
    for (qint64 start = first; start < end; start += sliceRecords) {
        const qint64 length = std::min(sliceRecords, end - start) * recordSize;
        qint64 got = 0;
        if (const FileError error = read(start * recordSize, buffer.data(), length, got))
            return error;
        // A partial record is dropped: got 100 with 44-byte records hands over 88.
        take(buffer.data(), got / recordSize * recordSize);
        // A short read means the file ended.
        if (got < length)
            break;
    }
    return FileError::none();
}
