// Two teachers saving the roster at once, on two computers, while a drill
// program reads it: two processes of their own, on one data root.

#include "platform/PosixFileSystem.h"
#include "support/FileBytes.h"
#include "teacher_tool/MarkedRoster.h"
#include "teacher_tool/roster/RosterFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
constexpr int kSaves = 50, kStudents = 300;

std::unique_ptr<QProcess> startSaver(const QString& dataRoot, int mark)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(ROSTER_SAVE_WORKER),
                   {dataRoot, QString::number(mark), QString::number(kSaves), QString::number(kStudents)});
    EXPECT_TRUE(process->waitForReadyRead(10000));
    EXPECT_EQ(process->readLine().trimmed(), "ready");
    return process;
}

// The roster file as a save of the writer's roster leaves it.
QByteArray savedRoster(int mark)
{
    QTemporaryDir folder;
    PosixFileSystem files;
    return saveRoster(files, folder.path() + u'/', markedRoster(mark, kStudents), kMarkedRosterSaveTime).file.bytes;
}
} // namespace

// Every read finds one of the two rosters, whole; every save keeps the
// roster it replaced as a dated copy of its own.
TEST(TwoRosterSaves, EveryReadIsOneWholeRosterAndNoOldRosterIsLost)
{
    const QByteArray rosters[] = {savedRoster(1), savedRoster(2)};
    QTemporaryDir folder;
    const QString dataRoot = folder.path() + u'/';
    PosixFileSystem files;
    ASSERT_TRUE(saveRoster(files, dataRoot, markedRoster(1, kStudents), kMarkedRosterSaveTime).saved());

    std::unique_ptr<QProcess> savers[] = {startSaver(dataRoot, 1), startSaver(dataRoot, 2)};
    for (auto& saver : savers) {
        saver->write("go\n");
        ASSERT_TRUE(saver->waitForBytesWritten(10000));
    }
    const auto running = [](QProcess& saver) {
        return saver.state() != QProcess::NotRunning && !saver.waitForFinished(0);
    };
    // How often a read found the other writer's roster than the read before.
    int seen = 0, switches = 0, otherReads = 0;
    QByteArray other;
    while (running(*savers[0]) | running(*savers[1])) {
        QByteArray bytes;
        ASSERT_FALSE(files.readFile(dataRoot + kRosterFileName, bytes));
        if (bytes == rosters[0] || bytes == rosters[1]) {
            const int writer = bytes == rosters[0] ? 0 : 1;
            switches += writer != seen;
            seen = writer;
        } else if (otherReads++ == 0) {
            other = bytes;
        }
    }
    for (auto& saver : savers)
        EXPECT_EQ(saver->exitCode(), 0);
    EXPECT_EQ(otherReads, 0) << "a read found neither roster whole, first:\n" << other.left(400).toStdString();
    EXPECT_GT(switches, 1) << "the saves of the two writers did not overlap";

    const QStringList copies = QDir(dataRoot).entryList({u"新名簿_20261211-1800*.txt"_s}, QDir::Files);
    EXPECT_EQ(copies.size(), 2 * kSaves);
    for (const QString& copy : copies) {
        const QByteArray bytes = fileBytes(QDir(dataRoot).filePath(copy));
        EXPECT_TRUE(bytes == rosters[0] || bytes == rosters[1]) << copy.toStdString() << " is no whole roster";
    }
}
