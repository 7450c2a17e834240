#include "teacher_tool/roster/RosterCsv.h"

#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");
const char kUtf8[] = "UTF-8";
const char kCodePage932[] = "windows-31j";

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Reads the quoted part of a field that starts after its opening quote at
// `pos`, moving `pos` past the closing quote. False when none closes it.
bool takeQuoted(const QString& text, qsizetype& pos, QString& field)
{
    for (;;) {
        const qsizetype quote = text.indexOf(u'"', pos);
        if (quote < 0) {
            field += QStringView(text).mid(pos);
            pos = text.size();
            return false;
        }
        field += QStringView(text).mid(pos, quote - pos);
        pos = quote + 1;
        if (pos < text.size() && text[pos] == u'"') {
            field += u'"';
            ++pos;
            continue;
        }
        return true;
    }
}

// Moves `pos` past the line end at `pos`, CR LF counting as one.
void skipLineEnd(const QString& text, qsizetype& pos)
{
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        ++pos;
    ++pos;
}

bool needsQuotes(QStringView field)
{
    return field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
}

// The single quote that makes a spreadsheet show a cell as text, both ways.
// The writer puts it before what a spreadsheet would run as a formula, and
// before what would read back as such text once a quote is taken off ('=1
// is written ''=1); the reader takes one off where the rest is such text.
// So every text reads back as it was written ('abc stays 'abc).
bool needsTextMark(QStringView text)
{
    while (text.startsWith(u'\''))
        text = text.sliced(1);
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

QString withoutTextMark(QString cell)
{
    if (cell.startsWith(u'\'') && needsTextMark(QStringView(cell).sliced(1)))
        cell.remove(0, 1);
    return cell;
}

struct DecodedLines {
    QString text;          // the lines before the first one the encoding cannot decode
    qsizetype bytesRead;   // where that line starts
    bool complete;         // every line decoded
};

// Decodes line by line, up to the first line that is not text of the
// encoding. CR and LF are never part of a character in UTF-8 or code page
// 932, so a line decodes alone as it does within the file. Stateless, so
// that a character cut short at the end of a line is an error.
DecodedLines decodeLines(const char* encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end < bytes.size())
            ++end; // the line end goes with its line
        const QString line = decoder.decode(bytes.sliced(start, end - start));
        if (decoder.hasError())
            return {text, start, false};
        text += line;
        start = end;
    }
    return {text, start, true};
}

// The row in which a text ends: a character put after it falls in that row.
int rowAtEndOf(const QString& text) { return static_cast<int>(parseCsv(text + u'x').records.size()); }

SpreadsheetText textOf(const DecodedLines& read) { return {read.text, 0, {}}; }

SpreadsheetText unreadableAfter(const DecodedLines& read, const QString& why)
{
    return {{}, rowAtEndOf(read.text), why};
}

QString fileSizeText(qint64 bytes) { return QLocale(QLocale::Japanese).toString(bytes); }
} // namespace

QString readSpreadsheetFile(const FileSystem& files, const QString& path, QByteArray& bytes)
{
    FileStamp stamp;
    FileError error = files.stamp(path, stamp);
    if (!error) {
        if (stamp.size > kSpreadsheetFileCap)
            return u"%1 が大きすぎて読めません: %2 バイト (名簿の CSV は %3 バイトまで)"_s.arg(
                path, fileSizeText(stamp.size), fileSizeText(kSpreadsheetFileCap));
        error = files.readFile(path, bytes);
    }
    return error ? u"%1 が読めません: %2"_s.arg(path, error.text) : QString();
}

SpreadsheetText decodeSpreadsheetText(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        const DecodedLines utf8 = decodeLines(kUtf8, QByteArrayView(bytes).sliced(kUtf8ByteOrderMark.size()));
        if (utf8.complete)
            return textOf(utf8);
        return unreadableAfter(
            utf8, u"UTF-8 の印 (BOM) があるのに UTF-8 として読めません（ファイル全体を UTF-8 で保存し直してください）"_s);
    }
    const DecodedLines utf8 = decodeLines(kUtf8, bytes);
    if (utf8.complete)
        return textOf(utf8);
    const DecodedLines cp932 = decodeLines(kCodePage932, bytes);
    if (cp932.complete)
        return textOf(cp932);
    // The row where the reading that goes further stops: the code page 932
    // line of a UTF-8 file, the stray byte of a code page 932 file.
    return unreadableAfter(utf8.bytesRead >= cp932.bytesRead ? utf8 : cp932,
                           u"文字コードが UTF-8 でもシフトJIS でもありません"
                           u"（ファイル全体を UTF-8 かシフトJIS のどちらか一つで保存し直してください）"_s);
}

CsvText parseCsv(const QString& text)
{
    CsvText csv;
    QStringList record;
    QString field;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u'"' && field.isEmpty()) {
            ++pos;
            csv.unclosedQuote = !takeQuoted(text, pos, field);
            continue; // anything up to the next comma or line end joins the field
        }
        const qsizetype end = pos;
        while (pos < text.size() && text[pos] != u',' && !isLineEnd(text[pos]))
            ++pos;
        field += QStringView(text).mid(end, pos - end);
        if (pos == text.size())
            break;
        record << withoutTextMark(std::exchange(field, QString()));
        if (isLineEnd(text[pos])) {
            csv.records << std::exchange(record, QStringList());
            skipLineEnd(text, pos);
        } else {
            ++pos;
        }
    }
    if (!record.isEmpty() || !field.isEmpty() || csv.unclosedQuote)
        csv.records << (record << withoutTextMark(field));
    return csv;
}

CsvWriter::CsvWriter() : bytes_(kUtf8ByteOrderMark) {}

void CsvWriter::separate()
{
    if (recordStarted_)
        bytes_ += ',';
    recordStarted_ = true;
}

void CsvWriter::field(QStringView text)
{
    separate();
    const bool quoted = needsQuotes(text);
    if (quoted)
        bytes_ += '"';
    if (needsTextMark(text))
        bytes_ += '\'';
    bytes_ += quoted ? text.toUtf8().replace('"', "\"\"") : text.toUtf8();
    if (quoted)
        bytes_ += '"';
}

void CsvWriter::field(qint64 number)
{
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    plainField({digits, written.ptr});
}

void CsvWriter::plainField(std::string_view ascii)
{
    separate();
    bytes_.append(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

void CsvWriter::endRecord()
{
    bytes_ += "\r\n";
    recordStarted_ = false;
}

QByteArray encodeCsv(const QList<QStringList>& records)
{
    CsvWriter csv;
    for (const QStringList& record : records) {
        for (const QString& field : record)
            csv.field(field);
        csv.endRecord();
    }
    return csv.bytes();
}
