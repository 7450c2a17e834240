#pragma once
#include "platform/FileSystem.h"

// Files on the local or a mounted network disk. The whole-file lock is an
// open-file-description lock, so two screens of one process exclude each
// other as two computers do.
//
// The shared folder may be written by anyone who can reach it: no file is
// opened for writing through a link planted at its name, and new files are
// created exclusively.
//
// Not final: a test or a tool that changes one operation (a read that
// fails, a flush left out) derives from it and keeps the disk for the rest.
class PosixFileSystem : public FileSystem {
public:
    FileError readFile(const QString& path, QByteArray& bytes) const override;
    FileError replaceFile(const QString& path, const QByteArray& bytes) override;
    FileError stamp(const QString& path, FileStamp& stamp) const override;
    FileError openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file) override;
    FileError openRecordFileForReading(const QString& path, std::unique_ptr<RecordFile>& file) const override;
    FileError openRecordFileLike(const QString& path, const QString& model, std::unique_ptr<RecordFile>& file) override;

    // A record file that must not exist yet (a probe file of the folder check).
    FileError createNewRecordFile(const QString& path, std::unique_ptr<RecordFile>& file);
    // A record file that must exist already; none is created.
    FileError openExistingRecordFile(const QString& path, std::unique_ptr<RecordFile>& file);
    FileError copyToNewFile(const QString& from, const QString& to) override;
};

// Whether this process has the administrator's rights over every file.
bool runsAsAdministrator();
