#pragma once
// A real file system of a few hundred kilobytes (tmpfs), mounted for one
// test and filled on demand, as a full disk or an exhausted quota is met at
// a school. Mounting needs the administrator: elsewhere the test is skipped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size = "256k")
    {
        const QByteArray options = QByteArray("size=") + size + ",mode=0777";
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder_.path().toUtf8().constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.path().toUtf8().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Writes a filler file until the file system has no byte left, then
    // gives back `leaveFree` bytes (whole pages of 4096 bytes: the file
    // system hands out no less).
    void fill(qint64 leaveFree = 0)
    {
        QFile filler(filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        for (const qsizetype blockSize : {4096, 1}) {
            const QByteArray block(blockSize, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        filler.close();
        ASSERT_TRUE(QFile::resize(filler.fileName(), QFileInfo(filler.fileName()).size() - leaveFree));
    }

    // Mounts it again read-only, as a backup disk or a share mounted for
    // reading: no write reaches it, not even the administrator's.
    bool makeReadOnly()
    {
        return mounted_ && ::mount("tmpfs", folder_.path().toUtf8().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                   nullptr) == 0;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// Skips the test where no small file system can be mounted.
#define REQUIRE_SMALL_FILE_SYSTEM(fileSystem)                                                              \
    if (!(fileSystem).mounted())                                                                           \
    GTEST_SKIP() << "a tmpfs needs the administrator to mount it"
