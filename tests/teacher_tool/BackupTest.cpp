#include "teacher_tool/Backup.h"

#include "results/ResultRecord.h"
#include "support/FileBytes.h"
#include "teacher_tool/SchoolSetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(writeNewSchool(root, {u"みなも塾"_s, {}, u"pw"_s, 4}), QString());
        QFile results(resultsPath);
        ASSERT_TRUE(results.open(QIODevice::WriteOnly));
        results.write(QByteArray(44 * 3, 'r'));
    }

    // Another computer appending: a process of its own holds the results
    // file's lock for `milliseconds`.
    std::unique_ptr<QProcess> holdResults(int milliseconds)
    {
        auto holder = std::make_unique<QProcess>();
        holder->start(QStringLiteral(APPEND_WORKER),
                      {u"hold"_s, QDir(root).filePath(kProgramFolderName), QString::number(milliseconds)});
        EXPECT_TRUE(holder->waitForReadyRead(10000));
        EXPECT_EQ(holder->readLine().trimmed(), "locked");
        return holder;
    }

    QTemporaryDir folder;
    QString root = folder.filePath(u"データ"_s);
    QString resultsPath = QDir(root).filePath(kProgramFolderName + u'/' + kResultsFileName);
    QString destination = folder.filePath(u"USBメモリ"_s);
    QDateTime now{QDate(2026, 12, 11), QTime(18, 30, 5)};
};
} // namespace

TEST_F(Backup, DatedFolderHoldsWhatTheSchoolCannotMakeAgain)
{
    const BackupResult backup = backUpSchool(root, destination, now);
    ASSERT_EQ(backup.error, QString());
    EXPECT_EQ(backup.folder, QDir(destination).filePath(u"ミナモドリル-バックアップ-20261211-183005"_s));
    for (const QString& file : {u"共通データ.txt"_s, u"新名簿.txt"_s, u"ミナモドリル/タイム回数データ.txt"_s,
                               u"ミナモドリル/成績累積データ.dat"_s, u"音フォルダ/新音ファイル.txt"_s, u"音フォルダ/合格.wav"_s}) {
        EXPECT_TRUE(backup.files.contains(file)) << file.toStdString();
        EXPECT_EQ(fileBytes(QDir(backup.folder).filePath(file)), fileBytes(QDir(root).filePath(file))) << file.toStdString();
    }
    // The same moment again overwrites nothing.
    EXPECT_FALSE(backUpSchool(root, destination, now).error.isEmpty());
}

// The copy of the results file waits for an append on another computer to
// end, and gives up, saying why, when it does not end.
TEST_F(Backup, ResultsAreCopiedOnlyBetweenAppends)
{
    {
        const auto holder = holdResults(1500);
        QElapsedTimer waited;
        waited.start();
        const BackupResult backup = backUpSchool(root, destination, now, 10);
        ASSERT_EQ(backup.error, QString());
        EXPECT_GE(waited.elapsed(), 1000);
        holder->waitForFinished();
    }
    const auto holder = holdResults(4000);
    const BackupResult backup = backUpSchool(root, destination, now.addSecs(1), 1);
    EXPECT_TRUE(backup.error.contains(u"他のコンピュータ"_s)) << backup.error.toStdString();
    holder->waitForFinished();
}
