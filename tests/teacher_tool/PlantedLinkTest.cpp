// Links planted in the shared folder by anyone who can write there: at the
// fixed temporary names both programs once used, at other names a writer
// might choose beside a file, and in the file's own place. Each points at
// someone else's file outside the school. No write of either program may
// change that file or carry its bytes into the school.

#include "support/QStringPrinter.h"
#include "teacher_tool/SchoolWrites.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace school_writes;

namespace {
const QByteArray kOutsideBytes = "someone else's file, never the school's\n";

// The names beside `file` where a writer might put its temporary file.
QStringList besideNames(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return {name + u".tmp"_s, u'.' + name + u".tmp"_s, name + u'~', name + u".new"_s, u"成績累積データtemp.dat"_s};
}
QStringList ownName(const QString& file) { return {QFileInfo(file).fileName()}; }

// A file outside the school, readable by its owner only, and its folder.
struct Outside {
    QTemporaryDir folder;
    QString file = folder.filePath(u"他人のファイル"_s);

    Outside()
    {
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(kOutsideBytes) == kOutsideBytes.size());
        written.close();
        EXPECT_EQ(::chmod(file.toUtf8().constData(), 0600), 0);
    }

    ::testing::AssertionResult unchanged() const
    {
        struct stat info {};
        if (::lstat(file.toUtf8().constData(), &info) != 0 || !S_ISREG(info.st_mode))
            return ::testing::AssertionFailure() << "the outside file is gone or no longer a file";
        if ((info.st_mode & 07777) != 0600)
            return ::testing::AssertionFailure() << "the outside file's mode is now " << std::oct
                                                 << (info.st_mode & 07777);
        if (fileBytes(file) != kOutsideBytes)
            return ::testing::AssertionFailure() << "the outside file now holds " << fileBytes(file).toStdString();
        if (QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 1)
            return ::testing::AssertionFailure() << "something was written into the outside folder";
        return ::testing::AssertionSuccess();
    }
};

// No file of the school holds the outside file's bytes.
::testing::AssertionResult nothingCarriedIn(const School& school)
{
    QDirIterator found(school.folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext())
        if (const QFileInfo file(found.next()); !file.isSymLink() && fileBytes(file.filePath()).contains(kOutsideBytes))
            return ::testing::AssertionFailure() << file.filePath().toStdString() << " holds the outside file's bytes";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult plantLinks(const QDir& folder, const QStringList& names, const QString& target)
{
    if (!folder.mkpath(u"."_s))
        return ::testing::AssertionFailure() << "cannot make " << folder.path().toStdString();
    for (const QString& name : names) {
        QFile::remove(folder.filePath(name));
        if (!QFile::link(target, folder.filePath(name)))
            return ::testing::AssertionFailure() << "cannot plant " << name.toStdString();
    }
    return ::testing::AssertionSuccess();
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return ::lstat(path.toUtf8().constData(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Row {
    const char* what;
    QString (*write)(School&);
    QString file;      // relative to the school's folder
    QStringList names; // where links are planted, in the file's folder
    // Empty: the write is done, and the file is a new file of its own
    // holding what the same write leaves without links. Else the write is
    // refused, saying this.
    QString refusal = {};
    bool linksToTheFolder = false; // the links point at the outside folder, not its file
};
} // namespace

TEST(PlantedLinks, NoWriteFollowsALinkOutOfTheSchool)
{
    const QString linkRefused = u"symbolic link"_s;
    const Row rows[] = {
        {"a roster import", importRoster, kRoster, besideNames(kRoster)},
        // The roster's old bytes are kept in a copy: a link in its place is
        // no roster of the school, and its target must not be copied in.
        {"a roster import, a link in the roster's place", importRoster, kRoster, ownName(kRoster), linkRefused},
        {"the old roster's dated copy", importRoster, kRosterCopy, besideNames(kRosterCopy)},
        {"a school set up again: settings", setUpAgain, kSettings, besideNames(kSettings) + ownName(kSettings)},
        {"a school set up again: criteria", setUpAgain, kCriteria, besideNames(kCriteria) + ownName(kCriteria)},
        {"a school set up again: sound table", setUpAgain, kSoundTable,
         besideNames(kSoundTable) + ownName(kSoundTable)},
        // In its own place a link is followed: an installed program's path
        // file is a link into the system's settings (SchoolSetupTest).
        {"the path file", pointThisComputer, kPathFile, besideNames(kPathFile)},
        {"the criteria editor's save", saveCriteria, kCriteria, besideNames(kCriteria) + ownName(kCriteria)},
        {"a delete of a run", deleteFirstRun, kResults, besideNames(kResults)},
        {"a delete of a run, a link in the results' place", deleteFirstRun, kResults, ownName(kResults), linkRefused},
        {"a run appended, a link in the results' place", appendRun, kResults, ownName(kResults), linkRefused},
        {"a run appended, a link in the answers' place", appendRun, kAnswers, ownName(kAnswers), linkRefused},
        {"a roster export", exportRoster, kExport, besideNames(kExport) + ownName(kExport)},
        {"a results export", exportResults, kExport, besideNames(kExport) + ownName(kExport)},
        {"an answers export", exportAnswers, kExport, besideNames(kExport) + ownName(kExport)},
        {"a backup, a link in its dated folder's place", backUp, kBackup, ownName(kBackup), u"はもうあります"_s, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The write on the school without links, then on the same school, in
        // the same folder, made again with the links planted.
        QTemporaryDir folder;
        School school(folder.path());
        ASSERT_EQ(make(school), QString());
        const QString path = school.path(row.file);
        const std::optional<QByteArray> before = bytesIfAny(path);
        ASSERT_EQ(row.write(school), QString()) << "without links the write is done";
        const std::optional<QByteArray> written = bytesIfAny(path);
        if (row.refusal.isEmpty()) {
            ASSERT_TRUE(written && written != before) << "the write renews the file";
        }
        ASSERT_TRUE(QDir(folder.path()).removeRecursively() && QDir().mkpath(folder.path()));
        ASSERT_EQ(make(school), QString());
        const Outside outside;
        const QString target = row.linksToTheFolder ? outside.folder.path() : outside.file;
        ASSERT_TRUE(plantLinks(QFileInfo(path).dir(), row.names, target));

        const QString report = row.write(school);
        EXPECT_TRUE(outside.unchanged());
        EXPECT_TRUE(nothingCarriedIn(school));
        if (row.refusal.isEmpty()) {
            EXPECT_EQ(report, QString());
            EXPECT_TRUE(isRegularFile(path));
            EXPECT_EQ(bytesIfAny(path), written);
        } else {
            EXPECT_TRUE(report.contains(row.refusal)) << report.toStdString();
        }
    }
}
