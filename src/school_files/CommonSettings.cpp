/*
 * Reads and writes the two ten-item settings files: the common settings and the path file.
 * readSettingsItems loads a file, decodes it from code page 932 and splits it into items;
 * readCommonSettings and readPathFile build on it and pick items by position. On the writing side,
 * settingsProblems checks what the teacher entered, and commonSettingsLines and pathFileLines then
 * produce the items padded to ten with "0". The writers quote values without escaping them, so
 * settingsProblems must find nothing before commonSettingsLines is used.
 */
#include "school_files/CommonSettings.h"

#include "platform/TextFile.h"
#include "school_files/SchoolPaths.h"
#include "school_files/TextItems.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Both files are read with at least this many items and are written with exactly this many.
constexpr int kSettingsItems = 10;

// An all-zero code is refused because splitSchoolItem keeps a code only when its leading number is
// nonzero, so "00000" would be read back as part of the name.
bool isFiveDigitCode(const QString& code)
{
    // The range test accepts only the ASCII digits, so full-width digits fail here.
    return code.size() == 5 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
           code != u"00000"_s;
}
} // namespace

// On a read error, items is left untouched. When there are too few items, items already holds what
// was parsed, yet the call still fails. Extra items beyond `needed` are accepted.
bool readSettingsItems(const FileSystem& files, const QString& path, int needed, QStringList& items,
                       SettingsFailure& failure)
{
    QByteArray bytes;
    if (const FileError error = files.readFile(path, bytes)) {
        failure = {path, error.text};
        return false;
    }
    items = parseItemStream(decodeCp932(bytes));
    if (items.size() < needed) {
        failure = {path, u"項目が足りません（%1 項目必要なところ %2 項目）"_s.arg(needed).arg(items.size())};
        return false;
    }
    return true;
}

SchoolNameItem splitSchoolItem(const QString& item)
{
    // "12345Name" gives code "12345" and name "Name". A first five characters whose leading number
    // is 0 leave the whole item as the name with no code.
    if (leadingNumber(item.left(5)) != 0)
        return {item.left(5), item.mid(5)};
    return {QString(), item};
}

bool readCommonSettings(const FileSystem& files, const QString& dataRoot, CommonSettings& settings,
                        SettingsFailure& failure)
{
    QStringList items;
    if (!readSettingsItems(files, commonSettingsPath(dataRoot), kSettingsItems, items, failure))
        return false;
    // Fractions are cut toward zero after the clamp: 0 reads as 1, 4.6 as 4 and 20 as 13.
    settings.SchoolYearStartMonth = static_cast<int>(std::clamp(leadingNumber(items[0]), 1.0, 13.0));
    const SchoolNameItem school = splitSchoolItem(items[1]);
    settings.SchoolCode = school.code;
    settings.SchoolName = school.name;
    // Item 4 and items 6 to 10 are not read.
    settings.CommonSetting3 = items[2];
    settings.CommonSetting4 = items[3];
    settings.TeacherPassword = items[5];
    return true;
}

// Within the name chain and the password chain, only the first problem found is reported. The code
// and the month are checked on their own.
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
    // The password is not trimmed, so a password of only spaces passes here, unlike the name.
    if (settings.password.isEmpty())
        problems << u"データ変更パスワードを入れて下さい。"_s;
    else if (const auto control = controlCharacterProblem(settings.password, u"パスワード"_s))
        problems << *control;
    else if (splitsItems(settings.password))
        problems << u"パスワードに「,」や「\"」は使えません (設定ファイルの区切りになります)。"_s;
    else if (!fitsCp932(settings.password))
        problems << u"パスワードにシフトJISにない文字があります。"_s;
    // Month 13 is accepted when reading but is never written.
    if (settings.yearStartMonth < 1 || settings.yearStartMonth > 12)
        problems << u"学年の始まる月は 1 から 12 です。"_s;
    return problems;
}

QStringList commonSettingsLines(const SchoolSettings& settings)
{
    // Code and name go into one quoted item, so splitSchoolItem can separate them again on the
    // next read.
    QStringList lines{QString::number(settings.yearStartMonth),
                      u'"' + settings.schoolCode + settings.schoolName + u'"',
                      settings.listSwitchedStudents ? u"1"_s : u"0"_s,
                      u"0"_s,
                      u"0"_s,
                      u'"' + settings.password + u'"'};
    while (lines.size() < kSettingsItems)
        lines << u"0"_s;
    return lines;
}

// The path file must also hold ten items, although only its first is used.
bool readPathFile(const FileSystem& files, const QString& programFolder, QString& dataRootItem,
                  SettingsFailure& failure)
{
    QStringList items;
    if (!readSettingsItems(files, pathFileFor(programFolder), kSettingsItems, items, failure))
        return false;
    dataRootItem = items[0];
    return true;
}

QStringList pathFileLines(const QString& dataRoot)
{
    // Quoted, so that a comma in the folder path stays part of item 1.
    QStringList lines{u'"' + dataRoot + u'"'};
    while (lines.size() < kSettingsItems)
        lines << u"0"_s;
    return lines;
}
