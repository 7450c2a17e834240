/*
 * Carries out the two halves of the check between computers. holdLock creates the probe file in
 * the shared folder and keeps the whole-file lock on it inside a HeldLock, while probeHeldLock,
 * run on another computer, opens that same file and tries the lock once. Both sides find the file
 * through probeFilePath, so they meet only when given the same folder. The hold must be taken
 * first and kept while the probe runs. Because release removes the file before it unlocks, the
 * probe can tell a hold that ended mid-try from a lock that does not travel.
 */
#include "teacher_tool/school/FolderLockCheck.h"

#include "teacher_tool/school/SchoolSetup.h"

#include "platform/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <system_error>

namespace {
QString probeFilePath(const QString& folder) { return QDir(folder).filePath(kHeldLockFileName); }

FolderFinding lockFinding(FolderVerdict verdict, const QString& text) { return {FolderAspect::Lock, verdict, text}; }

// Empty when the probe file is gone.
QString removeProbeFile(const QString& path)
{
    // An empty result means the name is gone. Callers append the returned text to their own
    // message, so on success it adds nothing.
    if (QFile::remove(path))
        return {};
    return QStringLiteral("確認用のファイル「%1」を消せませんでした。手で消してください。").arg(path);
}

QString creationRefusal(const QString& path, const FileError& error)
{
    // The code is compared as a POSIX errno through std::errc. An existing name is read as another
    // hold still running or one left behind, and is not taken over.
    if (error.code == static_cast<int>(std::errc::file_exists))
        return QStringLiteral("確認用のファイル「%1」がもうあります。ほかでロックを保つ確認が動いているのかもしれません。"
                              "動いていなければ前の確認の残りなので、このファイルを消してからもう一度始めてください。")
            .arg(path);
    return QStringLiteral("このフォルダに確認用のファイルを作れません（%1）。書き込みの権限を確かめてください。")
        .arg(error.text);
}

QString holdingText(const QString& folder, const QString& path)
{
    // The folder is shell-quoted so the command can be pasted as it stands, even when the folder
    // holds spaces or quotes.
    return QStringLiteral("確認用のファイル「%1」にロックをかけました。ロックを保っている間に、ほかのコンピュータで"
                          "次を実行してください（窓からは「フォルダの確認」の「ほかのコンピュータのロックを"
                          "確かめる」）:\n  minamo-school check-folder %2 --probe")
        .arg(path, shellQuoted(folder));
}

FolderFinding noProbeFile(const QString& folder, const QString& path)
{
    // The result is CannotConfirm, not Unsafe: without the file nothing was tried, so nothing is
    // known about the lock.
    return lockFinding(FolderVerdict::CannotConfirm,
                       QStringLiteral("確認用のファイル「%1」がありません。先にほかのコンピュータでロックを保ち"
                                      "（minamo-school check-folder %2 --hold 秒数、または「フォルダの確認」の"
                                      "「ロックを保つ」）、その間にもう一度確かめてください。")
                           .arg(path, shellQuoted(folder)));
}
} // namespace

HeldLock::HeldLock(QString path, std::unique_ptr<RecordFile> file) : path_(std::move(path)), file_(std::move(file)) {}

HeldLock::~HeldLock() { release(); }

QString HeldLock::release()
{
    // A second call finds file_ empty and returns nothing, so the destructor after an explicit
    // release does no more.
    if (!file_)
        return {};
    // The name goes first: a probe that opens the file from now on finds
    // none, and one that opened it before still meets the lock, so that no
    // probe takes the lock just let go and calls it unseen.
    const bool removedWhileHeld = QFile::remove(path_);
    // Resetting after the unlock closes the file, which is what lets the retry below remove a name
    // the share kept while it was open.
    file_->unlock();
    file_.reset();
    // A share may keep the name of a file that is open.
    const QString removal = removedWhileHeld ? QString() : removeProbeFile(path_);
    return removal.isEmpty() ? QStringLiteral("ロックを放し、確認用のファイルを消しました。")
                             : QStringLiteral("ロックを放しました。") + removal;
}

LockHold holdLock(const QString& folder)
{
    const QString path = probeFilePath(folder);
    PosixFileSystem files;
    std::unique_ptr<RecordFile> file;
    // Nothing was created on this path, so there is nothing to remove.
    if (const FileError error = files.createNewRecordFile(path, file))
        return {nullptr, creationRefusal(path, error)};
    if (const FileError error = file->lockWhole()) {
        // The file is closed before the removal, as in release, since a share may keep the name of
        // an open file.
        file.reset();
        return {nullptr, QStringLiteral("確認用のファイルにロックをかけられませんでした（%1）。").arg(error.text) +
                             removeProbeFile(path)};
    }
    // The HeldLock takes ownership of the open file. Dropping LockHold::held releases the lock
    // through the destructor.
    return {std::make_unique<HeldLock>(path, std::move(file)), holdingText(folder, path)};
}

FolderFinding probeHeldLock(const QString& folder)
{
    const QString path = probeFilePath(folder);
    PosixFileSystem files;
    std::unique_ptr<RecordFile> file;
    // NotFound gets its own advice, since it means no hold is running in this folder.
    if (const FileError error = files.openExistingRecordFile(path, file)) {
        if (error.kind == FileError::Kind::NotFound)
            return noProbeFile(folder, path);
        return lockFinding(FolderVerdict::CannotConfirm,
                           QStringLiteral("確認用のファイル「%1」を開けませんでした（%2）。").arg(path, error.text));
    }
    const FileError error = file->lockWhole();
    // Seeing the lock held from here is the only way to reach Safe.
    if (error.kind == FileError::Kind::HeldByOther)
        return lockFinding(FolderVerdict::Safe,
                           QStringLiteral("ほかのコンピュータが確認用のファイルにかけたロックが、このコンピュータから"
                                          "見えました。ロックはこのコンピュータまで伝わります。"));
    // Any other lock error means this computer cannot lock files in the folder at all, so every
    // save of a run would fail.
    if (error)
        return lockFinding(FolderVerdict::Unsafe,
                           QStringLiteral("このコンピュータからはこのフォルダのファイルにロックをかけられません（%1）。"
                                          "ここに成績を置くと、子どもが練習を終えるたびに保存できず、エラーの表示で"
                                          "終わってしまいます。")
                               .arg(error.text));
    // The lock was taken here, so it is let go at once rather than kept against a running hold.
    file->unlock();
    // The hold removes its file before it lets the lock go.
    if (!QFileInfo::exists(path))
        return lockFinding(FolderVerdict::CannotConfirm,
                           QStringLiteral("確かめている間に、ほかのコンピュータでロックを保つ確認が終わりました。"
                                          "ロックを保っている間に、もう一度確かめてください。"));
    return lockFinding(FolderVerdict::Unsafe,
                       QStringLiteral("確認用のファイルはありますが、そのロックがこのコンピュータからは見えません"
                                      "でした。ほかのコンピュータでロックを保っている間なら、ロックはこのコンピュータ"
                                      "まで伝わっていません。2台のコンピュータが同時に保存した成績が互いに上書き"
                                      "されて消えることがあります。"));
}
