/*
 * An in-memory file tree for tests: each path maps to a shared byte buffer, and every record file
 * opened on that path works on the same buffer, so its writes are seen at once by readFile and
 * other open files. Public maps make chosen paths fail with a given error, counters record lock
 * attempts, reads, writes and replacements, and the change counter serves as the stamps'
 * modification time. Errors carry the text and number of the matching system failure.
 */
#include "platform/fakes/FakeFileSystem.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {
FileError notFound() { return {FileError::Kind::NotFound, QStringLiteral("No such file or directory"), 2}; }
FileError notOpenForWriting() { return {FileError::Kind::Other, QStringLiteral("Bad file descriptor"), 9}; }

class FakeRecordFile final : public RecordFile {
public:
    FakeRecordFile(FakeFileSystem& files, QString path, std::shared_ptr<QByteArray> bytes, bool writable = true)
        : files_(files), path_(std::move(path)), bytes_(std::move(bytes)), writable_(writable) {}

    FileError lockWhole() override
    {
        if (!writable_)
            return notOpenForWriting(); // a write lock needs a file open for writing
        ++files_.lockAttempts;
        // A test setting 2 sees attempts 1 and 2 report HeldByOther and attempt 3 succeed; all
        // three count in lockAttempts, while a refused read-only lock counts in neither.
        if (files_.lockHeldByOtherTries > 0) {
            --files_.lockHeldByOtherTries;
            return {FileError::Kind::HeldByOther, QStringLiteral("Resource temporarily unavailable"), 11};
        }
        return FileError::none();
    }
    void unlock() override {}

    FileError size(qint64& bytes) const override
    {
        bytes = bytes_->size();
        return FileError::none();
    }
    FileError read(qint64 offset, char* data, qint64 length, qint64& got) const override
    {
        ++files_.reads;
        if (offset < 0)
            return {FileError::Kind::Other, QStringLiteral("Invalid argument"), 22};
        // With a 10-byte file, offset 8 and length 4 give 2 bytes; offset 12 gives 0, read as end
        // of file rather than an error.
        got = std::clamp<qint64>(bytes_->size() - offset, 0, length);
        if (got > 0)
            std::memcpy(data, bytes_->constData() + offset, static_cast<size_t>(got));
        return FileError::none();
    }
    FileError write(qint64 offset, const char* data, qint64 length) override
    {
        if (!writable_)
            return notOpenForWriting();
        if (files_.writeFailures.contains(path_))
            return files_.writeFailures.value(path_);
        // A write past the end grows the buffer with zero bytes: writing at offset 10 into a
        // 4-byte file leaves bytes 4 to 9 zero.
        if (bytes_->size() < offset + length)
            bytes_->resize(offset + length, '\0');
        std::memcpy(bytes_->data() + offset, data, static_cast<size_t>(length));
        ++files_.changes;
        return FileError::none();
    }
    FileError flushToDisk() override { return FileError::none(); }
    FileError replaceContents(const QByteArray& bytes) override
    {
        if (!writable_)
            return notOpenForWriting();
        if (files_.replaceFailures.contains(path_))
            return files_.replaceFailures.value(path_);
        *bytes_ = bytes; // the path names the new contents at once
        ++files_.replacements;
        ++files_.changes;
        // The callback runs after the counters, so it sees this replacement already counted.
        if (files_.replaced)
            files_.replaced(path_);
        return FileError::none();
    }

private:
    FakeFileSystem& files_;
    QString path_;
    std::shared_ptr<QByteArray> bytes_;
    bool writable_;
};
} // namespace

QByteArray FakeFileSystem::contents(const QString& path) const
{
    // A missing path reads as an empty array, like an empty file; exists tells the two apart.
    const auto file = files_.value(path);
    return file ? *file : QByteArray();
}

FileError FakeFileSystem::readFile(const QString& path, QByteArray& bytes) const
{
    if (failures.contains(path))
        return failures.value(path);
    const auto file = files_.value(path);
    if (!file)
        return notFound();
    bytes = *file;
    return FileError::none();
}

FileError FakeFileSystem::replaceFile(const QString& path, const QByteArray& bytes)
{
    if (failures.contains(path))
        return failures.value(path);
    // put gives the path a new buffer, so record files already open keep the old bytes and the
    // stamp's inode changes.
    put(path, bytes);
    return FileError::none();
}

FileError FakeFileSystem::stamp(const QString& path, FileStamp& stamp) const
{
    if (failures.contains(path))
        return failures.value(path);
    const auto file = files_.value(path);
    if (!file)
        return notFound();
    // The inode is the buffer's address: writes in place keep it, and only put, which gives the
    // path a new buffer, changes it.
    stamp.inode = reinterpret_cast<quintptr>(file.get());
    stamp.size = file->size();
    stamp.modifiedNanoseconds = changes;
    stamp.settled = stampsSettled;
    return FileError::none();
}

FileError FakeFileSystem::openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file)
{
    if (failures.contains(path))
        return failures.value(path);
    // operator[] inserts a null entry for a missing path, which then gets an empty buffer, so
    // opening creates the file.
    auto& bytes = files_[path];
    if (!bytes)
        bytes = std::make_shared<QByteArray>();
    file = std::make_unique<FakeRecordFile>(*this, path, bytes);
    return FileError::none();
}

FileError FakeFileSystem::openRecordFileForReading(const QString& path, std::unique_ptr<RecordFile>& file) const
{
    if (failures.contains(path))
        return failures.value(path);
    const auto bytes = files_.value(path);
    if (!bytes)
        return notFound();
    // Reads are counted on the tree, as a record file opened for writing counts them.
    file = std::make_unique<FakeRecordFile>(const_cast<FakeFileSystem&>(*this), path, bytes, false);
    return FileError::none();
}

FileError FakeFileSystem::openRecordFileLike(const QString& path, const QString&, std::unique_ptr<RecordFile>& file)
{
    return openRecordFile(path, file);
}

FileError FakeFileSystem::copyToNewFile(const QString& from, const QString& to)
{
    // Both paths' failure maps are checked first, so a failing target fails even when the source
    // is missing.
    for (const QString& path : {from, to})
        if (failures.contains(path))
            return failures.value(path);
    // An existing target is left untouched and the copy fails with the standard file-exists error
    // number.
    if (files_.contains(to))
        return {FileError::Kind::Other, QStringLiteral("File exists"), static_cast<int>(std::errc::file_exists)};
    QByteArray bytes;
    // A missing source returns readFile's not-found error and creates no target.
    if (const FileError error = readFile(from, bytes))
        return error;
    put(to, bytes);
    return FileError::none();
}
