#pragma once
#include "platform/FileError.h"
#include "platform/RecordFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What tells whether a file changed: which file the path names, its size
// and its modification time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    // Last modified long enough ago that a change now would show in the
    // modification time (file times move in coarse steps).
    bool settled = false;

    bool sameAs(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// Whole-file access to the school tree.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual FileError readFile(const QString& path, QByteArray& bytes) const = 0;

    // Writes the bytes to a new temporary file beside `path` (created
    // exclusively, under a name no one can guess), flushes it to disk and
    // renames it over `path`, so that readers see the old or the new file
    // and never a half-written one. A failure leaves `path` as it was.
    virtual FileError replaceFile(const QString& path, const QByteArray& bytes) = 0;

    virtual FileError stamp(const QString& path, FileStamp& stamp) const = 0;

    // Opens (creating it when missing) a record file for reading and
    // writing; a link at its name is refused, not followed.
    virtual FileError openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file) = 0;
    // Opens an existing record file only to read it (a read-only mount, a
    // backup copy, an account that may only read); a link is refused.
    virtual FileError openRecordFileForReading(const QString& path, std::unique_ptr<RecordFile>& file) const = 0;
    // The same for a file that other computers share with the file at
    // `model`: when this call creates it (exclusively, a lost race opening
    // the one another computer made), it takes the model's permission bits
    // and group, not this computer's defaults.
    virtual FileError openRecordFileLike(const QString& path, const QString& model, std::unique_ptr<RecordFile>& file) = 0;

    // Copies `from` into the new file `to`, which must not exist yet (its
    // code then is std::errc::file_exists), and flushes it to disk; a link
    // at either name is refused, not followed. A failure removes the copy.
    virtual FileError copyToNewFile(const QString& from, const QString& to) = 0;
};
