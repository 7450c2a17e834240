// The roster to and from a spreadsheet's CSV file.
#include "teacher_tool/roster/RosterImport.h"

#include "platform/PosixFileSystem.h"
#include "platform/TextFile.h"
#include "teacher_tool/roster/RosterCsv.h"
#include "teacher_tool/roster/RosterExport.h"
#include "teacher_tool/roster/RosterFields.h"
#include "teacher_tool/RosterTestSupport.h"
#include "teacher_tool/school/SchoolFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// This header puts every column in its usual order with CR LF endings. It is row 1 in every
// report.
const QString kHeader = u"番号,名前,生まれ年,学年,状態,メモ1,メモ2\r\n"_s;
// A day of the school year 2022 (starting in April): 小1 is born in 2015.
const RosterImportOptions kSchoolYear2022{QDate(2022, 6, 1), 4, {}};

// The text is encoded as UTF-8 without a byte order mark.
RosterImport importText(const QString& text, const RosterImportOptions& options = kSchoolYear2022)
{
    return importRosterCsv(text.toUtf8(), options);
}

// The records of CSV bytes as Python's csv module reads them, as any
// spreadsheet would.
QList<QStringList> readByPython(const QByteArray& bytes)
{
    // The temporary folder and its file live until the function returns, after Python has
    // finished.
    QTemporaryDir folder;
    const QString path = folder.filePath("roster.csv");
    QFile file(path);
    // If writing fails, an empty list comes back, which then fails the caller's comparison.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QProcess python;
    // utf-8-sig drops a leading byte order mark, and newline='' lets the csv module handle line
    // breaks inside quoted fields itself.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                             "    json.dump(list(csv.reader(f)), sys.stdout)\n",
                             path});
    // A failure or a run longer than ten seconds is recorded, but the function still parses
    // whatever output there is, usually giving an empty list.
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        ADD_FAILURE() << "python3: " << python.readAllStandardError().toStdString();
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        records << record.toVariant().toStringList();
    return records;
}

// The two unnamed integer fields are set to zero, and the status is given as its integer value.
RosterEntry student(int number, int birthYear, const QString& name, int status = 0, const QString& note1 = {},
                    const QString& note2 = {})
{
    return RosterEntry{number, birthYear, 0, 0, name, static_cast<RosterStatus>(status), note1, note2};
}

// The disk, counting the files it reads whole.
class ReadCountingFiles : public PosixFileSystem {
public:
    // readFile is const, so the counter is declared mutable.
    FileError readFile(const QString& path, QByteArray& bytes) const override
    {
        ++reads;
        return PosixFileSystem::readFile(path, bytes);
    }

    mutable int reads = 0;
};

const QString kNoOneEncoding = u"文字コードが UTF-8 でもシフトJIS でもありません"
                               u"（ファイル全体を UTF-8 かシフトJIS のどちらか一つで保存し直してください）"_s;
const QString kNotUtf8AfterMark =
    u"UTF-8 の印 (BOM) があるのに UTF-8 として読めません（ファイル全体を UTF-8 で保存し直してください）"_s;
} // namespace

TEST(RosterCsv, ReadsQuotedFieldsAndEveryLineEnd)
{
    // A blank line gives a record with one empty field, so record numbers match spreadsheet rows.
    // An unclosed quote takes in the rest of the text and sets unclosedQuote.
    const struct {
        const char* why;
        QString text;
        QList<QStringList> records;
        bool unclosedQuote;
    } cases[] = {
        {"plain fields, CR LF", u"a,b\r\nc,d\r\n"_s, {{"a", "b"}, {"c", "d"}}, false},
        {"LF and a last line without a line end", u"a,b\nc,d"_s, {{"a", "b"}, {"c", "d"}}, false},
        {"a lone CR ends a record too", u"a\rb\r"_s, {{"a"}, {"b"}}, false},
        {"commas, doubled quotes and line breaks inside quotes", u"\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\"\r\nz\r\n"_s,
         {{"a,b", "say \"hi\"", "x\r\ny"}, {"z"}}, false},
        {"empty fields, quoted or not", u",\"\",\r\n"_s, {{"", "", ""}}, false},
        {"a blank line is a record, so rows keep their numbers", u"a\r\n\r\nb\r\n"_s, {{"a"}, {""}, {"b"}}, false},
        {"an unclosed quote runs to the end", u"a,\"b\r\nc"_s, {{"a", "b\r\nc"}}, true},
    };
    for (const auto& c : cases) {
        // parseCsv works on decoded text, not on bytes.
        const CsvText csv = parseCsv(c.text);
        EXPECT_EQ(csv.records, c.records) << c.why;
        EXPECT_EQ(csv.unclosedQuote, c.unclosedQuote) << c.why;
    }
}

TEST(RosterCsv, SpreadsheetsReadBackTheWrittenFields)
{
    const QList<QStringList> records = {
        {"番号", "名前", "comma, inside", "\"quoted\" word"},
        {"12", "井上　大和", "line\r\nbreak", ""},
        {"  spaces  ", "lf\nonly", "a\"\"b", "①～"},
    };
    // Fields holding commas, quotes or line breaks must be quoted on the way out. Leading and
    // trailing spaces must survive, since Python reads the records back unchanged.
    const QByteArray bytes = encodeCsv(records);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The field a""b is written as "a""""b": it is quoted and each of its quotes is doubled.
    EXPECT_TRUE(bytes.endsWith(u"\"a\"\"\"\"b\",①～\r\n"_s.toUtf8())) << "quotes doubled, CR LF";
    EXPECT_EQ(readByPython(bytes), records);
}

// A file larger than any roster is refused by its size before it is read,
// so that a gigabyte never reaches memory.
TEST(RosterCsv, AFileOverTheCapIsRefusedWithItsSizeAndNotRead)
{
    QTemporaryDir folder;
    // A file exactly at the cap is read. One byte more, which the message gives as 4,194,305
    // bytes, is refused.
    const struct {
        qint64 size;
        QString message; // {} when the file is read
    } cases[] = {
        {kSpreadsheetFileCap, {}},
        {kSpreadsheetFileCap + 1,
         u"%1 が大きすぎて読めません: 4,194,305 バイト (名簿の CSV は 4,194,304 バイトまで)"_s},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(u"名簿%1.csv"_s.arg(c.size));
        QFile file(path);
        // resize makes a file of the wanted size without writing its content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(c.size));
        file.close();
        ReadCountingFiles files;
        QByteArray bytes;
        const QString message = readSpreadsheetFile(files, path, bytes);
        // The expected messages have %1 where the file's path goes.
        EXPECT_EQ(message, c.message.isEmpty() ? QString() : c.message.arg(path)) << c.size;
        // A refused file must not be read at all, which shows its size is checked before any
        // whole-file read.
        EXPECT_EQ(files.reads, c.message.isEmpty() ? 1 : 0) << c.size;
        EXPECT_EQ(bytes.size(), c.message.isEmpty() ? c.size : 0) << c.size;
    }
    ReadCountingFiles files;
    QByteArray bytes;
    const QString missing = folder.filePath(u"ない.csv"_s);
    EXPECT_TRUE(readSpreadsheetFile(files, missing, bytes).startsWith(missing + u" が読めません: "_s));
}

// One encoding reads the whole file or none does: the report then names
// the row where the reading that goes furthest stops, and nothing is taken.
TEST(RosterImport, AFileInNoOneEncodingIsRefusedAtItsFirstBadRow)
{
    // This is the header plus two rows, so a line appended after it is row 4.
    const QByteArray utf8Lines = (kHeader + u"1,井上　大和,2015,,,,\r\n2,髙橋,2015,,,,\r\n"_s).toUtf8();
    const QByteArray cp932Lines = encodeCp932(kHeader + u"1,井上　大和,2015,,,,\r\n"_s);
    // This row is encoded on its own so it can be appended to files in either encoding.
    const QByteArray cp932Line = encodeCp932(u"3,表　ソノ,2015,,,,\r\n"_s);
    const struct {
        const char* why;
        QByteArray bytes;
        QString report;    // {} when read
        QStringList names; // of the entries taken
    } cases[] = {
        {"UTF-8 throughout", utf8Lines, {}, {u"井上　大和"_s, u"髙橋"_s}},
        {"a byte order mark, then UTF-8", "\xEF\xBB\xBF" + utf8Lines, {}, {u"井上　大和"_s, u"髙橋"_s}},
        {"code page 932 throughout: 0x5C as a second byte, half-width kana, 0xFB 0xFC",
         cp932Lines + encodeCp932(u"2,表ｱﾟ髙,2015,,,,\r\n"_s) + cp932Line, {},
         {u"井上　大和"_s, u"表ｱﾟ髙"_s, u"表　ソノ"_s}},
        {"UTF-8 with one code page 932 line", utf8Lines + cp932Line + u"4,森,2015,,,,\r\n"_s.toUtf8(),
         u"行 4: "_s + kNoOneEncoding, {}},
        {"the same after a quoted line break, which does not start a row",
         (kHeader + u"1,井上,2015,,,\"二行の\r\nメモ\",\r\n"_s).toUtf8() + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"a byte order mark, then a code page 932 line", "\xEF\xBB\xBF" + utf8Lines + cp932Line,
         u"行 4: "_s + kNotUtf8AfterMark, {}},
        {"a byte order mark, then a UTF-8 character cut short before the line end",
         "\xEF\xBB\xBF" + utf8Lines + "3,\xE6\xA3\r\n", u"行 4: "_s + kNotUtf8AfterMark, {}},
        {"code page 932 with 0x80", cp932Lines + "2,\x80,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"code page 932 with 0xA0", cp932Lines + "2,\xA0,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"code page 932 with 0xFD", cp932Lines + "2,\xFD,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"code page 932 with 0xFF", cp932Lines + "2,\xFF,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"a first byte before 0x7F", cp932Lines + "2,\x82\x7F,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"a first byte before a space", cp932Lines + "2,\x82 ,2015\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"a first byte before the line end", cp932Lines + "2,2015,\x82\r\n" + cp932Line, u"行 3: "_s + kNoOneEncoding, {}},
        {"a first byte at the end of the file", cp932Lines + cp932Line + "4,\x82", u"行 4: "_s + kNoOneEncoding, {}},
        {"a bad byte in the header", "\x80" + cp932Lines, u"行 1: "_s + kNoOneEncoding, {}},
    };
    for (const auto& c : cases) {
        const RosterImport import = importRosterCsv(c.bytes, kSchoolYear2022);
        // A refusal gives a single report line and takes no entries, even though the earlier rows
        // would have read.
        EXPECT_EQ(import.report, c.report.isEmpty() ? QStringList() : QStringList{c.report}) << c.why;
        QStringList names;
        for (const RosterEntry& entry : import.entries)
            names << entry.Name;
        EXPECT_EQ(names, c.names) << c.why;
    }
}

TEST(RosterImport, RefusesEachBadLineWithItsRowAndReason)
{
    const struct {
        QString line;
        QStringList report;
    } cases[] = {
        {u"0,山田,2015,,,,"_s, {u"行 2: 番号 0 は 1～5000 の外です"_s}},
        {u"5001,山田,2015,,,,"_s, {u"行 2: 番号 5001 は 1～5000 の外です"_s}},
        {u"1a,山田,2015,,,,"_s, {u"行 2: 番号「1a」が数字ではありません"_s}},
        {u",山田,2015,,,,"_s, {u"行 2: 番号がありません"_s}},
        {u"1,,2015,,,,"_s, {u"行 2: 名前がありません"_s}},
        {u"1,山田*花子,2015,,,,"_s, {u"行 2: 名前に「*」は使えません"_s}},
        {u"1,山田/花子,2015,,,,"_s, {u"行 2: 名前に「/」は使えません"_s}},
        {u"1,\"山田,花子\",2015,,,,"_s, {u"行 2: 名前に「,」は使えません"_s}},
        {u"1,\"山田\"\"花子\",2015,,,,"_s, {u"行 2: 名前に「\"」は使えません"_s}},
        {u"1,\"山田\n花子\",2015,,,,"_s, {u"行 2: 名前に改行は使えません"_s}},
        {u"1,あいうえおかきくけこさしすせそたちつてとな,2015,,,,"_s,
         {u"行 2: 名前が20文字を超えています（21文字）"_s}},
        {u"1,𠮷田,2015,,,,"_s, {u"行 2: 名前の文字「𠮷」(U+20BB7) は名簿に書けません。「吉」に置き換えてください"_s}},
        {u"1,山田😀,2015,,,,"_s, {u"行 2: 名前の文字「😀」(U+1F600) は名簿に書けません"_s}},
        {u"1,山田,,,,,"_s, {u"行 2: 生まれ年も学年もありません"_s}},
        {u"1,山田,15,,,,"_s, {u"行 2: 生まれ年「15」は4桁の年ではありません"_s}},
        {u"1,山田,,小7,,,"_s,
         {u"行 2: 学年「小7」が読めません（幼1～幼3、小1～小6、中1～中3、高1～高3、または -2～12 の数）"_s}},
        {u"1,山田,,大+,,,"_s,
         {u"行 2: 学年「大+」が読めません（幼1～幼3、小1～小6、中1～中3、高1～高3、または -2～12 の数）"_s}},
        {u"1,山田,2015,,休み,,"_s, {u"行 2: 状態「休み」が読めません（表示、非表示、切替、または 0、1、2）"_s}},
        {u"1,山田,2015,,,\"a,b\",〜"_s,
         {u"行 2: メモ1に「,」は使えません"_s, u"行 2: メモ2の文字「〜」(U+301C) は名簿に書けません。「～」に置き換えてください"_s}},
        {u",山田*,,,3,,"_s,
         {u"行 2: 番号がありません"_s, u"行 2: 名前に「*」は使えません"_s, u"行 2: 生まれ年も学年もありません"_s,
          u"行 2: 状態「3」が読めません（表示、非表示、切替、または 0、1、2）"_s}},
    };
    for (const auto& c : cases) {
        // The bad line follows the header, a good row and a blank row, so it is row 4. Number 4999
        // is in range and used by no case.
        const RosterImport import = importText(kHeader + u"4999,前の行,2015,,,,\r\n\r\n"_s + c.line + u"\r\n"_s);
        QStringList expected = c.report;
        expected.replaceInStrings(u"行 2:"_s, u"行 4:"_s); // after a good line and a blank one
        EXPECT_EQ(import.report, expected) << c.line.toStdString();
        // The blank row adds neither an entry nor a report, and every problem in a line refuses
        // only that line.
        EXPECT_EQ(import.entries.size(), 1u) << "only the good line is taken: " << c.line.toStdString();
    }
}

// Characters that show as nothing, or as a box, would stand in the roster
// unseen: the drill program would list a name the teacher cannot find.
TEST(RosterImport, ControlCharactersInNamesAndNotesAreRefusedByRow)
{
    const struct {
        QString line;
        QString report;
    } cases[] = {
        {u"1,山田\u0000花子,2015,,,,"_s, u"行 3: 名前に制御文字 (U+0000) は使えません"_s},
        {u"1,山田\t花子,2015,,,,"_s, u"行 3: 名前に制御文字 (U+0009) は使えません"_s},
        {u"1,山田,2015,,,a\u001Ab,"_s, u"行 3: メモ1に制御文字 (U+001A) は使えません"_s},
        {u"1,山田,2015,,,,a\u007F"_s, u"行 3: メモ2に制御文字 (U+007F) は使えません"_s},
    };
    for (const auto& c : cases) {
        // The good row is row 2, so each bad line is row 3. Its number, 1, differs from the good
        // row's number.
        const RosterImport import = importText(kHeader + u"2,前の行,2015,,,,\r\n"_s + c.line + u"\r\n"_s);
        EXPECT_EQ(import.report, QStringList{c.report}) << c.report.toStdString();
        EXPECT_EQ(import.entries.size(), 1u) << c.report.toStdString();
    }
}

// A field quoted in the report is cut short: a megabyte in one cell must
// not become a megabyte of report.
TEST(RosterImport, LongFieldsAreCutInTheReport)
{
    const QString longText(100'000, u'x');
    // A quoted field keeps its first 30 characters followed by an ellipsis.
    const QString cut = QString(30, u'x') + u'…';
    // The status case quotes "a" and 14 pairs, which is 29 UTF-16 units. The next unit would be
    // half of a pair, so it is dropped instead of being split.
    const QString pairs = u"a"_s + u"𠮷"_s.repeated(50'000); // the 30th character starts a pair
    const struct {
        QString line;
        QString report;
    } cases[] = {
        {longText + u",山田,2015,,,,"_s, u"行 2: 番号「%1」が数字ではありません"_s.arg(cut)},
        {u"1,山田,"_s + longText + u",,,,"_s, u"行 2: 生まれ年「%1」は4桁の年ではありません"_s.arg(cut)},
        {u"1,山田,,"_s + longText + u",,,"_s,
         u"行 2: 学年「%1」が読めません（幼1～幼3、小1～小6、中1～中3、高1～高3、または -2～12 の数）"_s.arg(cut)},
        {u"1,山田,2015,,"_s + pairs + u",,"_s,
         u"行 2: 状態「a%1…」が読めません（表示、非表示、切替、または 0、1、2）"_s.arg(u"𠮷"_s.repeated(14))},
        {u"1,"_s + longText + u",2015,,,,"_s, u"行 2: 名前が20文字を超えています（100000文字）"_s},
    };
    for (const auto& c : cases) {
        const RosterImport import = importText(kHeader + c.line + u"\r\n"_s);
        EXPECT_EQ(import.report, QStringList{c.report}) << c.report.left(40).toStdString();
    }
}

TEST(RosterImport, NumbersUsedTwiceAreRefusedAfterTheirFirstRow)
{
    // Row 5 again names row 2, the first use of 12. Row 4, which is refused, does not become a
    // later reference.
    const RosterImport import = importText(kHeader +
                                           u"12,山田,2015,,,,\r\n"
                                           u"13,川口,2015,,,,\r\n"
                                           u"12,山田*,2015,,,,\r\n" // refused on two counts
                                           u"12,森,2015,,,,\r\n"_s);
    EXPECT_EQ(import.report, (QStringList{u"行 4: 番号 12 は行 2 でも使われています"_s, u"行 4: 名前に「*」は使えません"_s,
                                          u"行 5: 番号 12 は行 2 でも使われています"_s}));
    EXPECT_EQ(entryTexts(import.entries), entryTexts({student(12, 2015, u"山田"_s), student(13, 2015, u"川口"_s)}));
}

TEST(RosterImport, HeaderWithoutTheNeededColumnsIsRow1AndTakesNothing)
{
    const struct {
        QString header;
        QStringList report;
    } cases[] = {
        {u"名前,学年"_s, {u"行 1: 見出しに「番号」の列がありません"_s}},
        {u"番号,学年,ふりがな"_s, {u"行 1: 見出しに「名前」の列がありません"_s}},
        {u"番号,名前,状態"_s, {u"行 1: 見出しに「生まれ年」か「学年」の列がありません"_s}},
        {u"番号,名前,学年,name"_s, {u"行 1: 見出しに「名前」の列が2つあります"_s}},
        {u""_s,
         {u"行 1: 見出しに「番号」の列がありません"_s, u"行 1: 見出しに「名前」の列がありません"_s,
          u"行 1: 見出しに「生まれ年」か「学年」の列がありません"_s}},
    };
    for (const auto& c : cases) {
        // The data row gives a grade, so it could be read if the header were complete.
        const RosterImport import = importText(c.header + u"\r\n1,山田,小1\r\n"_s);
        EXPECT_EQ(import.report, c.report) << c.header.toStdString();
        EXPECT_TRUE(import.entries.empty()) << c.header.toStdString();
    }
}

// The same roster in every form a spreadsheet may save it.
TEST(RosterImport, ReadsAnyEncodingColumnOrderAndHeaderLanguage)
{
    // Surrounding spaces in a name are dropped, which is why the padded name in the Japanese form
    // matches.
    const std::vector<RosterEntry> expected = {student(12, 2014, u"井上　大和"_s, 2, u"①～"_s),
                                               student(13, 2015, u"髙橋"_s, 1, {}, u"兄と同じ"_s)};
    const QString japanese = u"番号,名前,生まれ年,状態,メモ1,メモ2\r\n"
                             u"12,井上　大和,2014,切替,①～,\r\n"
                             u"13,  髙橋  ,2015,非表示,,兄と同じ\r\n"_s;
    // Full-width digits read as numbers, the unknown column ふりがな is ignored and LF endings are
    // accepted.
    const QString reordered = u"メモ2,状態,ふりがな,名前,番号,生まれ年,メモ1\n"
                              u",２,いのうえ,井上　大和,１２,２０１４,①～\n"
                              u"兄と同じ,1,たかはし,髙橋,13,2015,\n"_s;
    // Header words are matched whatever their case, and status words are accepted in English.
    const QString english = u"Note2,STATUS,name,number,birth_year,note1\r\n"
                            u",switch,井上　大和,12,2014,①～\r\n"
                            u"兄と同じ,hidden,髙橋,13,2015,\r\n"_s;
    const struct {
        const char* why;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + japanese.toUtf8()},
        {"UTF-8 without one", japanese.toUtf8()},
        {"code page 932", encodeCp932(japanese)},
        {"columns in another order, full-width digits, LF", reordered.toUtf8()},
        {"English header", english.toUtf8()},
    };
    for (const auto& c : cases) {
        const RosterImport import = importRosterCsv(c.bytes, kSchoolYear2022);
        EXPECT_EQ(import.report, QStringList()) << c.why;
        EXPECT_EQ(entryTexts(import.entries), entryTexts(expected)) << c.why;
    }
}

TEST(RosterImport, GradeGivesTheBirthYearOfTheSchoolYearOfTheDay)
{
    const struct {
        QDate today;
        QString grade;
        int birthYear;
    } cases[] = {
        {QDate(2022, 3, 31), u"小1"_s, 2014}, // still the school year 2021
        {QDate(2022, 4, 1), u"小1"_s, 2015},
        {QDate(2022, 4, 1), u"小１"_s, 2015},
        {QDate(2022, 4, 1), u"幼1"_s, 2018},
        {QDate(2022, 4, 1), u"中3"_s, 2007},
        {QDate(2022, 4, 1), u"高３"_s, 2004},
        {QDate(2022, 4, 1), u"0"_s, 2016},
        {QDate(2022, 4, 1), u"-2"_s, 2018},
    };
    for (const auto& c : cases) {
        const RosterImport import =
            importText(u"number,name,grade\r\n7,山田,"_s + c.grade + u"\r\n"_s, {c.today, 4, {}});
        ASSERT_EQ(import.entries.size(), 1u) << c.grade.toStdString() << import.report.join(u'\n').toStdString();
        EXPECT_EQ(import.entries[0].BirthYear, c.birthYear) << c.grade.toStdString() << " on "
                                                             << c.today.toString().toStdString();
        // The drill program shows the grade that was given.
        EXPECT_EQ(ShortGradeLabel(GradeNumber(SchoolYearOn(c.today, 4), c.birthYear)),
                  ShortGradeLabel(*gradeNumberFromText(c.grade)));
    }
    const RosterImport bothGiven = importText(u"番号,名前,生まれ年,学年\r\n7,山田,2010,小1\r\n"_s);
    ASSERT_EQ(bothGiven.entries.size(), 1u);
    // With both columns given, 小1 would mean 2015, but the birth year 2010 is kept.
    EXPECT_EQ(bothGiven.entries[0].BirthYear, 2010) << "a birth year wins over the grade";
}

// Rows count as the spreadsheet counts them: a quoted line break does not
// move the row numbers of the lines after it.
TEST(RosterImport, QuotedLineBreaksAndCommasKeepRowNumbers)
{
    // The unknown column 備考 is ignored. In row 3, one full-width digit inside 20１5 is still read
    // as 2015.
    const RosterImport import = importText(u"番号,名前,備考,生まれ年\r\n"
                                           u"1,山田,\"二行の\r\n備考, カンマ入り\",2015\r\n"
                                           u"2,\"川口\",\"\",20１5\r\n"
                                           u"3,森*,,2015\r\n"
                                           u"4,\"森\r\n"_s);
    // In row 5, the unclosed quote makes the name run to the end, so the row also has no birth
    // year. Both problems are reported.
    EXPECT_EQ(import.report,
              (QStringList{u"行 4: 名前に「*」は使えません"_s,
                           u"行 5: 「\"」が閉じていません（この行から最後までが一つの欄になっています）"_s,
                           u"行 5: 生まれ年も学年もありません"_s}));
    EXPECT_EQ(entryTexts(import.entries), entryTexts({student(1, 2015, u"山田"_s), student(2, 2015, u"川口"_s)}));
}

// Adding to a roster: a number of the roster under the same name updates
// that student; under another name it would hand that student's results
// to someone else.
TEST(RosterImport, AddingToARosterUpdatesSameNamesAndRefusesOthers)
{
    // Student 12 carries nonzero values in the two unnamed fields, so the merge can be seen to
    // keep them.
    const std::vector<RosterEntry> roster = parseRoster(u"12,2014,5,6,\"山田　花子\",0,\"\",\"\"\r\n"
                                                        u"13,2014,0,0,\"川口\",0,\"\",\"\"\r\n"_s);
    const RosterImport import = importText(kHeader +
                                           u"12,山田　花子,,小3,非表示,転校予定,\r\n"
                                           u"13,森,2015,,,,\r\n"
                                           u"14,森,2015,,,,\r\n"_s,
                                           {QDate(2022, 6, 1), 4, roster});
    // Row 3 is refused because 13 belongs to 川口 in the roster. Row 4 brings in a new number.
    EXPECT_EQ(import.report, QStringList{u"行 3: 番号 13 は名簿で「川口」の番号です"_s});
    // The merge updates 12 from the CSV and keeps 5 and 6 from the roster: grade 小3 gives 2022 − 6
    // − 3 = 2013. Student 13 stays as it was, and 14 is added after.
    const std::vector<RosterEntry> merged = mergeIntoRoster(roster, import.entries);
    EXPECT_EQ(entryTexts(merged), entryTexts({RosterEntry{12, 2013, 5, 6, u"山田　花子"_s, RosterStatus::Hidden, u"転校予定"_s, {}},
                                              roster[1], student(14, 2015, u"森"_s)}));
}

// An export, read back by the import, is the same roster, whatever the
// school year in between.
TEST(RosterExport, ImportsBackToTheSameRoster)
{
    const std::vector<RosterEntry> roster = parseRoster(u"12,2014,0,0,\"井上　大和\",0,\"①～\",\"\"\r\n"
                                                        u"13,2020,0,0,\"幼児の子\",1,\"\",\"メモ 二\"\r\n" // 幼- in 2022
                                                        u"14,1990,0,0,\"森 先生\",2,\"\",\"\"\r\n"_s);      // 大+
    const QByteArray csv = exportRosterCsv(roster, QDate(2022, 6, 1), 4);
    // The grade column is computed from the school year: 2022 − 6 − 2014 gives 小2. 2020 gives −4,
    // below 幼1, so it shows 幼-. 1990 gives 26, which shows 大+.
    EXPECT_EQ(csv, "\xEF\xBB\xBF" + (u"番号,名前,生まれ年,学年,状態,メモ1,メモ2\r\n"
                                     u"12,井上　大和,2014,小2,表示,①～,\r\n"
                                     u"13,幼児の子,2020,幼-,非表示,,メモ 二\r\n"
                                     u"14,森 先生,1990,大+,切替,,\r\n"_s)
                                        .toUtf8());
    // Index 2 is the second data row. Python must read 幼- as plain text.
    EXPECT_EQ(readByPython(csv).value(2), (QStringList{"13", "幼児の子", "2020", "幼-", "非表示", "", "メモ 二"}));

    // The import drops surrounding spaces from names and notes, so the expected roster is trimmed
    // the same way.
    std::vector<RosterEntry> trimmed = roster;
    for (RosterEntry& entry : trimmed)
        for (QString* text : {&entry.Name, &entry.Note1, &entry.Note2})
            *text = text->trimmed();
    // Importing in the next school year gives the same birth years, because the exported birth
    // year wins over the stale grade column.
    for (const QDate& later : {QDate(2022, 6, 1), QDate(2023, 4, 2)}) {
        const RosterImport import = importRosterCsv(csv, {later, 4, {}});
        EXPECT_EQ(import.report, QStringList());
        EXPECT_EQ(entryTexts(import.entries), entryTexts(trimmed)) << later.toString().toStdString();
    }
}

// A spreadsheet runs a cell starting with = + - @ as a formula: such names
// go out marked as text and come back unmarked, the same roster.
TEST(RosterExport, FormulaLikeNamesAreWrittenAsTextAndImportBack)
{
    const std::vector<RosterEntry> roster = {
        student(1, 2015, u"=1+2"_s), student(2, 2015, u"+81"_s, 0, u"-"_s),
        student(3, 2015, u"-山田"_s), student(4, 2015, u"@home"_s, 0, {}, u"=HYPERLINK(x)"_s),
        student(5, 2015, u"'=x"_s),  student(6, 2015, u"''@a"_s),
        student(7, 2015, u"'abc"_s), student(8, 2015, u"a=b"_s),
    };
    const QByteArray csv = exportRosterCsv(roster, QDate(2022, 6, 1), 4);
    QStringList cells; // name and notes, as a spreadsheet reads them
    // The header record is skipped. Columns 1, 5 and 6 are the name and the two notes.
    for (const QStringList& record : readByPython(csv).mid(1))
        cells << QStringList{record.value(1), record.value(5), record.value(6)}.join(u'|');
    // One apostrophe is added before = + - @. Text that already starts with apostrophes followed
    // by such a character gets one more. 'abc and a=b are left alone.
    EXPECT_EQ(cells, (QStringList{u"'=1+2||"_s, u"'+81|'-|"_s, u"'-山田||"_s, u"'@home||'=HYPERLINK(x)"_s,
                                  u"''=x||"_s, u"'''@a||"_s, u"'abc||"_s, u"a=b||"_s}));

    const RosterImport import = importRosterCsv(csv, kSchoolYear2022);
    EXPECT_EQ(import.report, QStringList());
    // The import removes exactly the added apostrophe, so names such as '=x and 'abc come back as
    // they were.
    EXPECT_EQ(entryTexts(import.entries), entryTexts(roster));
}

// Every text reads back as it was written, in every export: the mark goes
// on where a spreadsheet would run the cell (after any quotes of its own,
// and before a tab or CR) and comes off exactly there; numbers stay bare.
TEST(RosterCsv, FormulaLikeTextIsMarkedAndReadBackWhole)
{
    const struct {
        QString text;
        QByteArray cell;
    } cases[] = {
        {u"=1+2"_s, "'=1+2"},     {u"-4"_s, "'-4"},       {u"@a"_s, "'@a"},      {u"+"_s, "'+"},
        {u"\t=x"_s, "'\t=x"},     {u"\r=x"_s, "\"'\r=x\""}, {u"=a,b"_s, "\"'=a,b\""}, {u"'=x"_s, "''=x"},
        {u"''@a"_s, "'''@a"},     {u"'abc"_s, "'abc"},    {u"'"_s, "'"},         {u"a=b"_s, "a=b"},
        {u" =x"_s, " =x"},        {u""_s, ""},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = encodeCsv({{c.text, u"z"_s}});
        EXPECT_EQ(bytes, "\xEF\xBB\xBF" + c.cell + ",z\r\n") << c.text.toStdString();
        EXPECT_EQ(parseCsv(decodeSpreadsheetText(bytes).text).records, (QList<QStringList>{{c.text, u"z"_s}}))
            << c.text.toStdString();
    }
    // field(qint64) and plainField write their values bare. Without a finished record, bytes()
    // holds only the mark and the fields, with no CR LF.
    CsvWriter numbers;
    numbers.field(qint64(-4));
    numbers.plainField("-5");
    EXPECT_EQ(numbers.bytes(), "\xEF\xBB\xBF-4,-5");
    // A bare -4 reads back as -4, since only text that was marked has anything removed.
    EXPECT_EQ(parseCsv(u"-4,-5"_s).records, (QList<QStringList>{{u"-4"_s, u"-5"_s}}));
}

TEST(RosterFields, UsualSubstitutesFitCodePage932)
{
    for (const QString& character : {u"𠮷"_s, u"𡈽"_s, u"𠮟"_s, u"剝"_s, u"頰"_s, u"鷗"_s, u"塡"_s, u"〜"_s, u"−"_s, u"—"_s}) {
        // Each character gives one problem, which quotes the character and then its substitute.
        const QStringList problems = nameProblems(character);
        ASSERT_EQ(problems.size(), 1) << character.toStdString();
        // The text after the second 「 and before the next 」 is the substitute. For 𠮷, the report
        // ends with 「吉」に置き換えてください, which gives 吉.
        const QString substitute = problems[0].section(u'「', 2, 2).section(u'」', 0, 0);
        EXPECT_FALSE(substitute.isEmpty()) << character.toStdString();
        EXPECT_TRUE(fitsCp932(substitute)) << substitute.toStdString();
    }
}
