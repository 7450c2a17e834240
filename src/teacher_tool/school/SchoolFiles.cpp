/*
 * Writes the pieces of a new school through the FileSystem. writeBytes turns a failed replaceFile
 * into a sentence naming the file, writeTextFile screens lines for code page 932 before encoding
 * them, startingCriteriaBytes builds a criteria file from kStartingCriteria, and writeSoundFolder
 * creates the sound folder and fills it. Every writer returns an empty string on success, so
 * callers chain them and stop at the first non-empty text.
 */
#include "teacher_tool/school/SchoolFiles.h"

#include "platform/TextFile.h"
#include "school_files/CriteriaTable.h"
#include "sound/SoundTable.h"
#include "teacher_tool/school/SoundRecordings.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

QString writeBytes(FileSystem& files, const QString& path, const QByteArray& bytes)
{
    if (const FileError error = files.replaceFile(path, bytes))
        return u"%1 に書き込めません: %2"_s.arg(path, error.text);
    return {};
}

QString writeTextFile(FileSystem& files, const QString& path, const QStringList& lines)
{
    // All lines are screened first, so one bad character anywhere leaves the file untouched.
    if (!std::all_of(lines.begin(), lines.end(), fitsCp932))
        return u"%1 に書けない文字があります (シフトJISにない文字)"_s.arg(path);
    return writeBytes(files, path, encodeLines(lines));
}

QByteArray startingCriteriaBytes(const QMap<int, int>& minimumTimes)
{
    std::vector<QStringList> lines{criteriaColumnTitles()};
    // Levels are numbered from 1 and the table is indexed from 0. For example, minimumTimes {{2,
    // 90}} gives level 2 a MinimumTime of 90 instead of 60, and keys outside 1..kStartingLevels
    // are never looked up.
    for (int number = 1; number <= kStartingLevels; ++number) {
        const StartingCriteria& level = kStartingCriteria[number - 1];
        lines.push_back({QString::number(level.targetTime),
                         QString::number(minimumTimes.value(number, level.minimumTime)),
                         QString::number(level.clearPoints), QString::number(level.clearCount),
                         QLatin1String(level.multiplier), QString::number(level.limitCount),
                         QString::number(level.limitPoints), QString::number(level.judgeDays),
                         QString::number(level.limitDays)});
    }
    return criteriaFileBytes(lines);
}

QString writeSoundFolder(FileSystem& files, const QString& soundFolder)
{
    // mkpath also succeeds when the folder already exists, so rewriting a school's sound folder
    // works.
    if (!QDir().mkpath(soundFolder))
        return u"フォルダ %1 を作れません"_s.arg(soundFolder);
    const QDir folder(soundFolder);
    if (QString error = writeTextFile(files, folder.filePath(kSoundTableFileName), soundTableLines()); !error.isEmpty())
        return error;
    // The loop stops at the first recording that cannot be written; files already written stay.
    for (const auto& [fileName, bytes] : cueRecordings())
        if (QString error = writeBytes(files, folder.filePath(fileName), bytes); !error.isEmpty())
            return error;
    return {};
}
