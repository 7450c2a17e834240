#include "teacher_tool/school/SchoolFiles.h"

#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "sound/SoundTable.h"
#include "teacher_tool/school/SoundRecordings.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

bool fitsCp932(const QString& text) { return decodeCp932(encodeCp932(text)) == text; }

std::optional<QChar> firstControlCharacter(const QString& text)
{
    const auto found = std::find_if(text.begin(), text.end(),
                                    [](QChar c) { return c.category() == QChar::Other_Control; });
    return found == text.end() ? std::nullopt : std::optional<QChar>(*found);
}

QString characterCode(char32_t c) { return u"U+"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0'); }

std::optional<QString> controlCharacterProblem(const QString& text, const QString& label)
{
    const std::optional<QChar> control = firstControlCharacter(text);
    if (!control)
        return std::nullopt;
    return u"%1に改行やタブなどの制御文字 (%2) は使えません。"_s.arg(label, characterCode(control->unicode()));
}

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

namespace {
// Characters that would split an item of a settings file.
bool splitsItems(const QString& text) { return text.contains(u',') || text.contains(u'"'); }

bool isFiveDigitCode(const QString& code)
{
    return code.size() == 5 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
           code != u"00000"_s;
}
} // namespace

QStringList settingsProblems(const SchoolSettings& settings)
{
    QStringList problems;
    const QString& name = settings.schoolName;
    if (name.trimmed().isEmpty())
        problems << u"塾の名前を入れて下さい。"_s;
    else if (const auto control = controlCharacterProblem(name, u"塾の名前"_s))
        problems << *control;
    else if (splitsItems(name))
        problems << u"塾の名前に「,」や「\"」は使えません (設定ファイルの区切りになります)。"_s;
    else if (!fitsCp932(name))
        problems << u"塾の名前にシフトJISにない文字があります。"_s;
    // Without a code, a name starting with a digit would be read as one.
    else if (settings.schoolCode.isEmpty() && (name.front().isDigit() || name.front().isSpace()))
        problems << u"塾コードがないときは、塾の名前を数字や空白で始められません。"_s;
    if (!settings.schoolCode.isEmpty() && !isFiveDigitCode(settings.schoolCode))
        problems << u"塾コードは5桁の数字です (00000 は使えません)。なければ空にして下さい。"_s;
    if (settings.password.isEmpty())
        problems << u"データ変更パスワードを入れて下さい。"_s;
    else if (const auto control = controlCharacterProblem(settings.password, u"パスワード"_s))
        problems << *control;
    else if (splitsItems(settings.password))
        problems << u"パスワードに「,」や「\"」は使えません (設定ファイルの区切りになります)。"_s;
    else if (!fitsCp932(settings.password))
        problems << u"パスワードにシフトJISにない文字があります。"_s;
    if (settings.yearStartMonth < 1 || settings.yearStartMonth > 12)
        problems << u"学年の始まる月は 1 から 12 です。"_s;
    return problems;
}

QStringList commonSettingsLines(const SchoolSettings& settings)
{
    return {QString::number(settings.yearStartMonth),
            u'"' + settings.schoolCode + settings.schoolName + u'"',
            settings.listSwitchedStudents ? u"1"_s : u"0"_s,
            u"0"_s,
            u"0"_s,
            u'"' + settings.password + u'"',
            u"0"_s, u"0"_s, u"0"_s, u"0"_s};
}

QStringList pathFileLines(const QString& dataRoot)
{
    // Quoted, so that a comma in the folder path stays part of item 1.
    QStringList lines{u'"' + dataRoot + u'"'};
    while (lines.size() < 10)
        lines << u"0"_s;
    return lines;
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
