#include "platform/PosixFileSystem.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include <vector>

namespace {
QByteArray nativePath(const QString& path) { return path.toUtf8(); }

FileError errorFromErrno(int error, bool heldByOther = false)
{
    FileError result;
    result.text = error == ELOOP ? QStringLiteral("a symbolic link stands at the file's place; links are not followed")
                                 : QString::fromLocal8Bit(std::strerror(error));
    result.code = error;
    if (error == ENOENT || error == ENOTDIR)
        result.kind = FileError::Kind::NotFound;
    else if (heldByOther || error == EBUSY || error == ETXTBSY)
        result.kind = FileError::Kind::HeldByOther;
    else
        result.kind = FileError::Kind::Other;
    return result;
}

FileError lastError() { return errorFromErrno(errno); }

FileError writeAll(int fd, qint64 offset, const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<size_t>(length), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        data += written;
        offset += written;
        length -= written;
    }
    return FileError::none();
}

// The permission bits a new file gets from this process: 0666 less the
// umask, read without changing it (umask() would, for every thread).
mode_t newFileMode()
{
    unsigned int umask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &umask) == 1)
                break;
        std::fclose(status);
    }
    return static_cast<mode_t>(0666 & ~umask);
}

// The school's computers may write the shared files as different users:
// the new file keeps the permission bits and the group of the one it
// replaces (or of the file it is made to go with), as far as the system
// lets this user give them (a share without permissions takes the file all
// the same), and never its set-user-id or set-group-id bit. A link at the
// path is not followed: the new file then gets this process's defaults.
void takeModeAndGroupOf(const QByteArray& path, int fd)
{
    struct stat model {};
    if (::lstat(path.constData(), &model) != 0 || !S_ISREG(model.st_mode)) {
        [[maybe_unused]] const int mode = ::fchmod(fd, newFileMode());
        return;
    }
    [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
    [[maybe_unused]] const int mode = ::fchmod(fd, model.st_mode & 0777);
}

// Flushes the folder that holds `path`, so that a rename in it lasts.
void flushFolderOf(const QString& path)
{
    const int folder = ::open(nativePath(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Closes the descriptor; a network file system may report a failed write
// only here.
FileError closeChecked(int fd, FileError error)
{
    if (::close(fd) != 0 && !error)
        return lastError();
    return error;
}

// Writes the bytes to a new file beside `path`, under a name no one can
// guess and created exclusively (mkstemp), so that a link planted in the
// folder is never followed and two writers never share a temporary file;
// flushes it and renames it over `path`. A failure leaves `path` as it was
// and removes the temporary file.
FileError replaceThroughTemporary(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = nativePath(path);
    const QFileInfo info(path);
    QByteArray temporary = nativePath(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return lastError();
    takeModeAndGroupOf(target, fd);
    FileError error = writeAll(fd, 0, bytes.constData(), bytes.size());
    if (!error && ::fsync(fd) != 0)
        error = lastError();
    error = closeChecked(fd, error);
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = lastError();
    if (error) {
        ::unlink(temporary.constData());
        return error;
    }
    flushFolderOf(path);
    return FileError::none();
}

// Opens a file of the shared folder for reading and writing, never through
// a link planted at its name.
int openRecordDescriptor(const QString& path, int creation)
{
    return ::open(nativePath(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | creation, 0666);
}

class PosixRecordFile final : public RecordFile {
public:
    PosixRecordFile(QString path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~PosixRecordFile() override { ::close(fd_); }

    FileError lockWhole() override
    {
        for (;;) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET; // start 0, length 0: the whole file, however long
            if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
                const int error = errno;
                const bool held = error == EAGAIN || error == EACCES;
                return errorFromErrno(error, held);
            }
            // A rewrite renames a new file over the path while we waited;
            // our descriptor then points at the old one. Follow the path.
            if (stillAtPath())
                return FileError::none();
            const int fresh = openRecordDescriptor(path_, O_CREAT);
            if (fresh < 0)
                return lastError();
            ::close(fd_);
            fd_ = fresh;
        }
    }

    void unlock() override
    {
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(fd_, F_OFD_SETLK, &lock);
    }

    FileError size(qint64& bytes) const override
    {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            return lastError();
        bytes = info.st_size;
        return FileError::none();
    }

    FileError read(qint64 offset, char* data, qint64 length, qint64& got) const override
    {
        got = 0;
        while (got < length) {
            const ssize_t part = ::pread(fd_, data + got, static_cast<size_t>(length - got), offset + got);
            if (part < 0) {
                if (errno == EINTR)
                    continue;
                return lastError();
            }
            if (part == 0)
                break; // the end of the file
            got += part;
        }
        return FileError::none();
    }

    FileError write(qint64 offset, const char* data, qint64 length) override
    {
        return writeAll(fd_, offset, data, length);
    }

    FileError flushToDisk() override { return ::fsync(fd_) == 0 ? FileError::none() : lastError(); }

    FileError replaceContents(const QByteArray& bytes) override { return replaceThroughTemporary(path_, bytes); }

private:
    bool stillAtPath() const
    {
        struct stat open {}, named {};
        if (::fstat(fd_, &open) != 0 || ::stat(nativePath(path_).constData(), &named) != 0)
            return false;
        return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }

    QString path_;
    int fd_;
};
} // namespace

FileError PosixFileSystem::readFile(const QString& path, QByteArray& bytes) const
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const FileError error = lastError();
            ::close(fd);
            return error;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return FileError::none();
}

FileError PosixFileSystem::replaceFile(const QString& path, const QByteArray& bytes)
{
    return replaceThroughTemporary(path, bytes);
}

FileError PosixFileSystem::stamp(const QString& path, FileStamp& stamp) const
{
    struct stat info {};
    if (::stat(nativePath(path).constData(), &info) != 0)
        return lastError();
    // A network disk's times may step by whole seconds.
    constexpr qint64 kCoarsestStepNanoseconds = 2'000'000'000;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto nanoseconds = [](const struct timespec& time) {
        return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNanoseconds = nanoseconds(info.st_mtim);
    stamp.settled = nanoseconds(now) - stamp.modifiedNanoseconds > kCoarsestStepNanoseconds;
    return FileError::none();
}

namespace {
FileError openRecordFileWith(const QString& path, int creation, std::unique_ptr<RecordFile>& file)
{
    const int fd = openRecordDescriptor(path, creation);
    if (fd < 0)
        return lastError();
    file = std::make_unique<PosixRecordFile>(path, fd);
    return FileError::none();
}
} // namespace

FileError PosixFileSystem::openRecordFile(const QString& path, std::unique_ptr<RecordFile>& file)
{
    return openRecordFileWith(path, O_CREAT, file);
}

FileError PosixFileSystem::openRecordFileForReading(const QString& path, std::unique_ptr<RecordFile>& file) const
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    file = std::make_unique<PosixRecordFile>(path, fd);
    return FileError::none();
}

FileError PosixFileSystem::openRecordFileLike(const QString& path, const QString& model,
                                              std::unique_ptr<RecordFile>& file)
{
    const FileError existing = openExistingRecordFile(path, file);
    if (existing.kind != FileError::Kind::NotFound)
        return existing;
    const int fd = openRecordDescriptor(path, O_CREAT | O_EXCL);
    if (fd < 0)
        return errno == EEXIST ? openExistingRecordFile(path, file) : lastError();
    takeModeAndGroupOf(nativePath(model), fd);
    file = std::make_unique<PosixRecordFile>(path, fd);
    return FileError::none();
}

FileError PosixFileSystem::createNewRecordFile(const QString& path, std::unique_ptr<RecordFile>& file)
{
    return openRecordFileWith(path, O_CREAT | O_EXCL, file);
}

FileError PosixFileSystem::openExistingRecordFile(const QString& path, std::unique_ptr<RecordFile>& file)
{
    return openRecordFileWith(path, 0, file);
}

FileError PosixFileSystem::copyToNewFile(const QString& from, const QString& to)
{
    const int source = ::open(nativePath(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return lastError();
    const int copy = ::open(nativePath(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (copy < 0) {
        const FileError error = lastError();
        ::close(source);
        return error;
    }
    // Slices: years of runs need not fit in memory at once.
    std::vector<char> slice(4 << 20);
    FileError error;
    for (qint64 offset = 0; !error;) {
        const ssize_t got = ::read(source, slice.data(), slice.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                error = lastError();
            break;
        }
        error = writeAll(copy, offset, slice.data(), got);
        offset += got;
    }
    if (!error && ::fsync(copy) != 0)
        error = lastError();
    error = closeChecked(copy, error);
    ::close(source);
    if (error)
        ::unlink(nativePath(to).constData());
    return error;
}

bool runsAsAdministrator() { return ::geteuid() == 0; }
