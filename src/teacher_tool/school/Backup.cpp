#include "teacher_tool/school/Backup.h"

#include "school_files/CommonSettings.h"
#include "school_files/CriteriaTable.h"
#include "school_files/SchoolPaths.h"
#include "results/ResultRecord.h"
#include "results/ResultsStore.h"
#include "results/RunAnswers.h"
#include "school_files/Roster.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDir>
#include <QDirIterator>

using namespace Qt::StringLiterals;

namespace {
// Makes the folder of `relativePath` (ミナモドリル, 音フォルダ) in the backup
// folder, new: nothing is written through a folder or link that was there
// before.
QString makeFolderOf(const QDir& backup, const QString& relativePath)
{
    const QString folder = QFileInfo(relativePath).path();
    if (folder == u"."_s || backup.exists(folder) || backup.mkdir(folder))
        return {};
    return u"フォルダ %1 を作れません"_s.arg(backup.filePath(folder));
}

QString copyFailureText(const QString& from, const QString& to, const FileError& error)
{
    return u"%1 を %2 にコピーできません: %3"_s.arg(from, to, error.text);
}

// Copies a whole file into a new file of the backup, flushed to disk; a
// link at either end is refused, not followed.
QString copyFile(FileSystem& files, const QDir& root, const QDir& backup, const QString& relativePath)
{
    if (QString error = makeFolderOf(backup, relativePath); !error.isEmpty())
        return error;
    if (const FileError error = files.copyToNewFile(root.filePath(relativePath), backup.filePath(relativePath)))
        return copyFailureText(root.filePath(relativePath), backup.filePath(relativePath), error);
    return {};
}

// Why the results files were not copied (empty when they were), in the teacher's words.
QString resultsCopyText(const BackupCopy& copy, const ResultsStore& store, const QString& resultsCopy,
                        const QString& answersCopy, int lockWaitSeconds)
{
    switch (copy.failedAt) {
    case BackupCopy::Step::None:
        return {};
    case BackupCopy::Step::Opening:
        return u"%1 が開けません: %2"_s.arg(store.filePath(), copy.error.text);
    case BackupCopy::Step::Locking:
        if (copy.error.kind == FileError::Kind::HeldByOther)
            return u"成績のファイルを他のコンピュータが %1 秒以上使い続けています。後でもう一度バックアップして下さい。"_s.arg(
                lockWaitSeconds);
        return u"成績のファイルをロックできません: %1"_s.arg(copy.error.text);
    case BackupCopy::Step::CopyingResults:
        return copyFailureText(store.filePath(), resultsCopy, copy.error);
    case BackupCopy::Step::CopyingAnswers:
        return copyFailureText(store.answersFilePath(), answersCopy, copy.error);
    }
    return {};
}

// The results file, and the answers file when the school keeps one, copied
// under the lock of the appends. The files copied, relative to the data
// root, go to `copied`.
QString copyResultsFiles(const ResultsStore& store, const QDir& backup, int lockWaitSeconds, QStringList& copied)
{
    const QString results = kProgramFolderName + u'/' + kResultsFileName;
    const QString answers = kProgramFolderName + u'/' + kAnswersFileName;
    if (QString error = makeFolderOf(backup, results); !error.isEmpty())
        return error;
    const BackupCopy copy = store.copyForBackup(backup.filePath(results), backup.filePath(answers), lockWaitSeconds);
    if (copy.resultsCopied)
        copied << results;
    if (copy.answersCopied)
        copied << answers;
    return resultsCopyText(copy, store, backup.filePath(results), backup.filePath(answers), lockWaitSeconds);
}

QStringList soundFiles(const QString& dataRoot)
{
    QStringList files;
    QDirIterator found(QDir(dataRoot).filePath(kSoundFolderName), QDir::Files);
    while (found.hasNext())
        files << kSoundFolderName + u'/' + QFileInfo(found.next()).fileName();
    return files;
}
} // namespace

BackupResult backUpSchool(FileSystem& files, const WaitServices& waits, const QString& dataRoot,
                          const QString& destination, const QDateTime& now, int lockWaitSeconds)
{
    BackupResult result;
    result.folder = QDir(destination).filePath(u"ミナモドリル-バックアップ-"_s + now.toString(u"yyyyMMdd-HHmmss"_s));
    // The dated folder is made here and now, never one that was there before.
    if (!QDir().mkpath(destination) || !QDir().mkdir(result.folder)) {
        result.error = QFileInfo(result.folder).exists() || QFileInfo(result.folder).isSymLink()
                           ? u"%1 はもうあります。"_s.arg(result.folder)
                           : u"フォルダ %1 を作れません。"_s.arg(result.folder);
        return result;
    }
    QStringList wanted{kCommonSettingsFileName, kRosterFileName, kProgramFolderName + u'/' + kCriteriaFileName};
    wanted << soundFiles(dataRoot);
    const QDir root(dataRoot), backup(result.folder);
    for (const QString& file : wanted) {
        result.error = copyFile(files, root, backup, file);
        if (!result.error.isEmpty())
            return result;
        result.files << file;
    }
    const ResultsStore store(files, waits, root.filePath(kProgramFolderName) + u'/');
    result.error = copyResultsFiles(store, backup, lockWaitSeconds, result.files);
    return result;
}
