#pragma once
// The real disk behind the FileSystem interface, for tests that change one
// of its operations (a read that fails, a read that is counted) and leave
// the rest to the disk.

#include "platform/PosixFileSystem.h"

class DiskFiles : public FileSystem {
public:
    FileError readFile(const QString& path, QByteArray& bytes) const override { return disk_.readFile(path, bytes); }
    FileError replaceFile(const QString& path, const QByteArray& bytes) override
    {
        return disk_.replaceFile(path, bytes);
    }
    FileError stamp(const QString& path, FileStamp& stamp) const override { return disk_.stamp(path, stamp); }
    FileError openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file) override
    {
        return disk_.openRecordFile(path, file);
    }
    FileError openRecordFileForReading(const QString& path, std::unique_ptr<RecordFile>& file) const override
    {
        return disk_.openRecordFileForReading(path, file);
    }
    FileError openRecordFileLike(const QString& path, const QString& model, std::unique_ptr<RecordFile>& file) override
    {
        return disk_.openRecordFileLike(path, model, file);
    }
    FileError copyToNewFile(const QString& from, const QString& to) override { return disk_.copyToNewFile(from, to); }

private:
    PosixFileSystem disk_;
};
