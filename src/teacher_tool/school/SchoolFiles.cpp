#include "teacher_tool/school/SchoolFiles.h"

#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "sound/SoundTable.h"
#include "teacher_tool/school/SoundRecordings.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

QString writeBytes(const QString& path, const QByteArray& bytes)
{
    PosixFileSystem files;
    if (const FileError error = files.replaceFile(path, bytes))
        return u"%1 に書き込めません: %2"_s.arg(path, error.text);
    return {};
}

QString writeTextFile(const QString& path, const QStringList& lines)
{
    if (!std::all_of(lines.begin(), lines.end(), fitsCp932))
        return u"%1 に書けない文字があります (シフトJISにない文字)"_s.arg(path);
    return writeBytes(path, encodeLines(lines));
}

QStringList startingCriteriaLines(const QMap<int, int>& minimumTimes)
{
    QStringList lines{u"目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,"_s};
    for (int number = 1; number <= kStartingLevels; ++number) {
        const StartingCriteria& level = kStartingCriteria[number - 1];
        lines << u"%1,%2,%3,%4,%5,%6,%7,%8,%9,,,"_s.arg(level.targetTime)
                     .arg(minimumTimes.value(number, level.minimumTime))
                     .arg(level.clearPoints)
                     .arg(level.clearCount)
                     .arg(QLatin1String(level.multiplier))
                     .arg(level.limitCount)
                     .arg(level.limitPoints)
                     .arg(level.judgeDays)
                     .arg(level.limitDays);
    }
    return lines;
}

QString writeSoundFolder(const QString& soundFolder)
{
    if (!QDir().mkpath(soundFolder))
        return u"フォルダ %1 を作れません"_s.arg(soundFolder);
    const QDir folder(soundFolder);
    if (QString error = writeTextFile(folder.filePath(kSoundTableFileName), soundTableLines()); !error.isEmpty())
        return error;
    for (const auto& [fileName, bytes] : cueRecordings())
        if (QString error = writeBytes(folder.filePath(fileName), bytes); !error.isEmpty())
            return error;
    return {};
}
