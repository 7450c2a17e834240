// Writes on a disk that is full, as a school meets a full share or an
// exhausted quota: each write says which file it could not write and why,
// the old file stays whole, and no temporary file is left behind.

#include "support/QStringPrinter.h"
#include "support/SmallFileSystem.h"
#include "teacher_tool/SchoolWrites.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace school_writes;

namespace {
// Temporary files are hidden ones, named after the file they replace.
QStringList hiddenEntriesOf(const QDir& folder)
{
    return folder.entryList({u".*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

TEST(FullFileSystem, AWriteThatDoesNotFitLeavesTheOldFileWholeAndNamesIt)
{
    constexpr qint64 kPage = 4096;
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const struct {
        const char* what;
        QString (*write)(School&);
        QString file; // relative to the school's folder
        qint64 room;  // left free after filling
    } rows[] = {
        {"a school set up again: settings", setUpAgain, kSettings, 0},
        // Room for the old roster's dated copy, none for the new roster.
        {"a roster import", importRoster, kRoster, kPage},
        {"the path file", pointThisComputer, kPathFile, 0},
        {"a roster export", exportRoster, kExport, 0},
        {"a delete of a run", deleteFirstRun, kResults, 0},
        // Its first copy: no file before, and none half-written after.
        {"a backup onto the full disk", backUp, kBackup + u'/' + kCommonSettingsFileName, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SmallFileSystem disk("8m");
        REQUIRE_SMALL_FILE_SYSTEM(disk);
        School school(disk.path());
        ASSERT_EQ(make(school), QString());
        const QString path = school.path(row.file);
        const std::optional<QByteArray> before = bytesIfAny(path);
        disk.fill(row.room);

        const QString report = row.write(school);
        EXPECT_TRUE(report.contains(path) && report.contains(noSpace)) << report.toStdString();
        EXPECT_EQ(bytesIfAny(path), before);
        EXPECT_EQ(hiddenEntriesOf(QFileInfo(path).dir()), QStringList());
    }
}
