#include "teacher_tool/school/Backup.h"

#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "platform/PosixFileSystem.h"
#include "school_files/CriteriaTable.h"
#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "school_files/Roster.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QDir>
#include <QDirIterator>
#include <QThread>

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

// Copies a whole file into a new file of the backup, flushed to disk; a
// link at either end is refused, not followed.
QString copyFile(const QDir& root, const QDir& backup, const QString& relativePath)
{
    if (QString error = makeFolderOf(backup, relativePath); !error.isEmpty())
        return error;
    PosixFileSystem files;
    if (const FileError error = files.copyToNewFile(root.filePath(relativePath), backup.filePath(relativePath)))
        return u"%1 を %2 にコピーできません: %3"_s.arg(root.filePath(relativePath), backup.filePath(relativePath),
                                                       error.text);
    return {};
}

// Takes the lock of the appends, waiting up to `lockWaitSeconds` while
// another computer holds it. Empty once it is held.
QString lockAppends(RecordFile& results, int lockWaitSeconds)
{
    FileError locked = results.lockWhole();
    for (int tenths = 0; locked.kind == FileError::Kind::HeldByOther && tenths < lockWaitSeconds * 10; ++tenths) {
        QThread::msleep(100);
        locked = results.lockWhole();
    }
    if (locked.kind == FileError::Kind::HeldByOther)
        return u"成績のファイルを他のコンピュータが %1 秒以上使い続けています。後でもう一度バックアップして下さい。"_s.arg(
            lockWaitSeconds);
    if (locked)
        return u"成績のファイルをロックできません: %1"_s.arg(locked.text);
    return {};
}

// The results file, and the answers file when the school keeps one, under
// the lock of the appends: an append writes both under it, so the copies
// hold the same runs. The files copied, relative to the data root, go to
// `copied`.
QString copyResultsFiles(const QDir& root, const QDir& backup, int lockWaitSeconds, QStringList& copied)
{
    const QString results = kProgramFolderName + u'/' + kResultsFileName;
    const QString answers = kProgramFolderName + u'/' + kAnswersFileName;
    PosixFileSystem files;
    std::unique_ptr<RecordFile> resultsFile;
    if (const FileError error = files.openRecordFile(root.filePath(results), resultsFile))
        return u"%1 が開けません: %2"_s.arg(root.filePath(results), error.text);
    if (QString error = lockAppends(*resultsFile, lockWaitSeconds); !error.isEmpty())
        return error;
    QString error;
    for (const QString& file : {results, answers}) {
        if (file == answers && !root.exists(file))
            continue; // a school from before answers were kept
        error = copyFile(root, backup, file);
        if (!error.isEmpty())
            break;
        copied << file;
    }
    resultsFile->unlock();
    return error;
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

BackupResult backUpSchool(const QString& dataRoot, const QString& destination, const QDateTime& now,
                          int lockWaitSeconds)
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
        result.error = copyFile(root, backup, file);
        if (!result.error.isEmpty())
            return result;
        result.files << file;
    }
    if (root.exists(kProgramFolderName + u'/' + kResultsFileName)) // none in a school without runs yet
        result.error = copyResultsFiles(root, backup, lockWaitSeconds, result.files);
    return result;
}
