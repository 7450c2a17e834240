/*
 * Tests PosixFileSystem on real files in a temporary folder. A FileError converts to true only
 * when there is an error, so ASSERT_FALSE marks success. replaceFile rewrites a whole file through
 * a new file renamed over the path, keeping the old file's mode and group. openRecordFile gives a
 * RecordFile with positioned reads and writes, flushes, a size and whole-file locks. Each opening
 * holds its own lock, and a lock taken after a rename acts on the file now at the path.
 */
#include "platform/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each test gets a new empty folder, removed with the fixture.
class PosixFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
    PosixFileSystem files;
};

TEST_F(PosixFiles, MissingFileIsNotFoundWithTheSystemsText)
{
    QByteArray bytes;
    const FileError error = files.readFile(path("無い.txt"), bytes);
    EXPECT_EQ(error.kind, FileError::Kind::NotFound);
    // The system's own text for ENOENT.
    EXPECT_EQ(error.text, "No such file or directory");
}

TEST_F(PosixFiles, ReplaceWritesTheWholeFileAndLeavesNoTemporary)
{
    ASSERT_FALSE(files.replaceFile(path("基準.txt"), "old"));
    ASSERT_FALSE(files.replaceFile(path("基準.txt"), "new contents"));
    QByteArray bytes;
    ASSERT_FALSE(files.readFile(path("基準.txt"), bytes));
    EXPECT_EQ(bytes, "new contents");
    // Only the target is left in the folder: no temporary file of the replace.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"基準.txt"});
}

// Another computer of the school, writing as another user of the same
// group, must still be able to append after a rewrite.
TEST_F(PosixFiles, AReplacedFileKeepsTheModeAndGroupOfTheOldOne)
{
    // Only root may give a file another group, so other users check the mode and size alone.
    constexpr gid_t kSchoolGroup = 4242;
    const bool mayGiveGroups = ::geteuid() == 0;
    const auto replaceByPath = [this](const QString& name) { return files.replaceFile(path(name), "new"); };
    // The same rewrite through an open record file, as done under its lock.
    const auto replaceLocked = [this](const QString& name) {
        std::unique_ptr<RecordFile> file;
        if (const FileError error = files.openRecordFile(path(name), file))
            return error;
        return file->replaceContents("new");
    };
    for (const auto& [name, replace] :
         {std::pair<QString, std::function<FileError(const QString&)>>{"基準.txt", replaceByPath}, {"成績.dat", replaceLocked}}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(files.replaceFile(path(name), "old"));
        const QByteArray native = path(name).toUtf8();
        // The mode is set apart from the default, so a rewrite that made a new file with the
        // default mode would fail the check.
        ASSERT_EQ(::chmod(native.constData(), 0666), 0);
        if (mayGiveGroups) {
            ASSERT_EQ(::chown(native.constData(), static_cast<uid_t>(-1), kSchoolGroup), 0);
        }
        ASSERT_FALSE(replace(name));
        struct stat info {};
        ASSERT_EQ(::stat(native.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666u);
        if (mayGiveGroups) {
            EXPECT_EQ(info.st_gid, kSchoolGroup);
        }
        // Three bytes: "new".
        EXPECT_EQ(info.st_size, 3);
    }
}

TEST_F(PosixFiles, ReplaceIntoMissingFolderFails)
{
    EXPECT_EQ(files.replaceFile(path("no/such/file.txt"), "x").kind, FileError::Kind::NotFound);
}

TEST_F(PosixFiles, RecordFileIsCreatedAndReadsBackWhatWasWritten)
{
    std::unique_ptr<RecordFile> file;
    ASSERT_FALSE(files.openRecordFile(path("成績.dat"), file));
    qint64 size = -1;
    ASSERT_FALSE(file->size(size));
    EXPECT_EQ(size, 0);
    // Writing at 44 in an empty file makes it 48 bytes long.
    ASSERT_FALSE(file->write(44, "abcd", 4));
    ASSERT_FALSE(file->flushToDisk());
    ASSERT_FALSE(file->size(size));
    EXPECT_EQ(size, 48);
    char back[4];
    qint64 got = 0;
    ASSERT_FALSE(file->read(44, back, 4, got));
    EXPECT_EQ(QByteArray(back, got), "abcd");
    // From 46 only two bytes remain; got gives the count read.
    ASSERT_FALSE(file->read(46, back, 4, got)); // the end of the file is no error
    EXPECT_EQ(QByteArray(back, got), "cd");
    // Past the end: nothing read and no error.
    ASSERT_FALSE(file->read(100, back, 4, got));
    EXPECT_EQ(got, 0);
}

// Each open file is its own lock owner, as another computer would be.
TEST_F(PosixFiles, WholeFileLockIsHeldAgainstAnotherOpening)
{
    std::unique_ptr<RecordFile> first, second;
    ASSERT_FALSE(files.openRecordFile(path("成績.dat"), first));
    ASSERT_FALSE(files.openRecordFile(path("成績.dat"), second));
    ASSERT_FALSE(first->lockWhole());
    // A second opening of the same path is another owner, so it is refused at once with
    // HeldByOther.
    EXPECT_EQ(second->lockWhole().kind, FileError::Kind::HeldByOther);
    first->unlock();
    EXPECT_FALSE(second->lockWhole());
}

TEST_F(PosixFiles, LockFollowsAFileRenamedOverThePath)
{
    std::unique_ptr<RecordFile> appender;
    ASSERT_FALSE(files.openRecordFile(path("成績.dat"), appender));
    ASSERT_FALSE(files.replaceFile(path("成績.dat"), "rewritten"));
    // The appender's lock must reopen the path: "rewritten" gives 9 bytes, and the append lands
    // after them.
    ASSERT_FALSE(appender->lockWhole());
    qint64 size = 0;
    ASSERT_FALSE(appender->size(size));
    EXPECT_EQ(size, 9); // the new file, not the unlinked old one
    ASSERT_FALSE(appender->write(size, "+", 1));
    QByteArray bytes;
    ASSERT_FALSE(files.readFile(path("成績.dat"), bytes));
    EXPECT_EQ(bytes, "rewritten+");
}
} // namespace
