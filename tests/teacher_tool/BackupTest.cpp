#include "teacher_tool/school/Backup.h"

#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "support/FileBytes.h"
#include "teacher_tool/school/SchoolSetup.h"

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
        QFile answers(answersPath);
        ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
        answers.write(QByteArray(40 * 5, 'a'));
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
    QString answersPath = QDir(root).filePath(kProgramFolderName + u'/' + kAnswersFileName);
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
                               u"ミナモドリル/成績累積データ.dat"_s, u"ミナモドリル/解答累積データ.dat"_s,
                               u"音フォルダ/新音ファイル.txt"_s, u"音フォルダ/合格.wav"_s}) {
        EXPECT_TRUE(backup.files.contains(file)) << file.toStdString();
        EXPECT_EQ(fileBytes(QDir(backup.folder).filePath(file)), fileBytes(QDir(root).filePath(file))) << file.toStdString();
    }
    // The same moment again overwrites nothing.
    EXPECT_FALSE(backUpSchool(root, destination, now).error.isEmpty());

    // A school from before answers were kept has none to copy.
    ASSERT_TRUE(QFile::remove(answersPath));
    const BackupResult withoutAnswers = backUpSchool(root, destination, now.addSecs(1));
    ASSERT_EQ(withoutAnswers.error, QString());
    EXPECT_TRUE(withoutAnswers.files.contains(u"ミナモドリル/成績累積データ.dat"_s));
    EXPECT_FALSE(withoutAnswers.files.contains(u"ミナモドリル/解答累積データ.dat"_s));
}

// The copies of the results and answers files wait for an append on
// another computer to end, and give up, saying why, when it does not end:
// neither is copied outside the lock.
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
    for (const QString& file : {kResultsFileName, kAnswersFileName})
        EXPECT_FALSE(QFileInfo::exists(QDir(backup.folder).filePath(kProgramFolderName + u'/' + file)))
            << file.toStdString();
    holder->waitForFinished();
}
