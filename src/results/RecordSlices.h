#pragma once
// A file of fixed-size records read a slice at a time into one buffer:
// fresh memory for a whole file of years of runs costs more than reading it.

#include "platform/FileError.h"

#include <QtGlobal>

#include <functional>
#include <span>

// Reads as RecordFile::read does.
using ReadAt = std::function<FileError(qint64 offset, char* data, qint64 length, qint64& got)>;
// Takes the whole records of one slice.
using TakeSlice = std::function<void(const char* records, qint64 length)>;

// Reads `count` records of `recordSize` bytes from record `first` on (0 is
// the file's first), as many at a time as `buffer` holds, and hands each
// slice to `take` in file order. A file that ends sooner (another computer
// shortened it meanwhile) ends the records there.
FileError readRecordSlices(const ReadAt& read, qint64 first, qint64 count, int recordSize, std::span<char> buffer,
                           const TakeSlice& take);
