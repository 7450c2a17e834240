/*
 * Reads and writes the spreadsheet CSV used for rosters. readSpreadsheetFile refuses any file over
 * kSpreadsheetFileCap before reading its bytes. decodeSpreadsheetText drops a UTF-8 byte order
 * mark and decodes UTF-8; on any invalid sequence it decodes the whole input as code page 932
 * instead. parseCsv splits the text into records of fields. CsvWriter builds UTF-8 output that
 * starts with a byte order mark, quotes only the fields that need it and ends each record with CR
 * LF; encodeCsv drives it over whole records.
 */
#include "teacher_tool/RosterCsv.h"

#include "platform/TextFile.h"

#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Reads the quoted part of a field that starts after its opening quote at
// `pos`, moving `pos` past the closing quote. False when none closes it.
bool takeQuoted(const QString& text, qsizetype& pos, QString& field)
{
    for (;;) {
        const qsizetype quote = text.indexOf(u'"', pos);
        if (quote < 0) {
            // With no closing quote, the rest of the text joins the field, and the caller records
            // that the quote was left open.
            field += QStringView(text).mid(pos);
            pos = text.size();
            return false;
        }
        field += QStringView(text).mid(pos, quote - pos);
        pos = quote + 1;
        // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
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
    // Callers only call this with pos on a CR or LF. A lone CR or a lone LF also counts as one
    // line end.
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        ++pos;
    ++pos;
}

bool needsQuotes(QStringView field)
{
    return field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
}

// Sizes are shown with Japanese digit grouping, for example 1234567 becomes 1,234,567.
QString fileSizeText(qint64 bytes) { return QLocale(QLocale::Japanese).toString(bytes); }
} // namespace

QString readSpreadsheetFile(const FileSystem& files, const QString& path, QByteArray& bytes)
{
    FileStamp stamp;
    FileError error = files.stamp(path, stamp);
    if (!error) {
        // The size from the stamp is checked first, so an oversized file is never read into
        // memory.
        if (stamp.size > kSpreadsheetFileCap)
            return u"%1 が大きすぎて読めません: %2 バイト (名簿の CSV は %3 バイトまで)"_s.arg(
                path, fileSizeText(stamp.size), fileSizeText(kSpreadsheetFileCap));
        error = files.readFile(path, bytes);
    }
    return error ? u"%1 が読めません: %2"_s.arg(path, error.text) : QString();
}

QString decodeSpreadsheetText(const QByteArray& bytes)
{
    const QByteArray body = bytes.startsWith(kUtf8ByteOrderMark) ? bytes.mid(kUtf8ByteOrderMark.size()) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(body);
    // The code page 932 fallback is given the original bytes, including any byte order mark.
    return utf8.hasError() ? decodeCp932(bytes) : text;
}

CsvText parseCsv(const QString& text)
{
    CsvText csv;
    QStringList record;
    QString field;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A quote opens a quoted part only at the start of a field; a quote in the middle stays as
        // text. After the closing quote the parsing continues into the same field, so "ab"c reads
        // as abc.
        if (text[pos] == u'"' && field.isEmpty()) {
            ++pos;
            csv.unclosedQuote = !takeQuoted(text, pos, field);
            continue; // anything up to the next comma or line end joins the field
        }
        const qsizetype end = pos;
        while (pos < text.size() && text[pos] != u',' && !isLineEnd(text[pos]))
            ++pos;
        field += QStringView(text).mid(end, pos - end);
        // Text without a final line end leaves the last field pending, and it is added after the
        // loop.
        if (pos == text.size())
            break;
        record << std::exchange(field, QString());
        if (isLineEnd(text[pos])) {
            csv.records << std::exchange(record, QStringList());
            skipLineEnd(text, pos);
        } else {
            ++pos;
        }
    }
    // A final line end leaves nothing pending, so no empty trailing record is made: "a,b\r\n"
    // gives one record [a, b], while "a," gives [a, ""].
    if (!record.isEmpty() || !field.isEmpty() || csv.unclosedQuote)
        csv.records << (record << field);
    return csv;
}

CsvWriter::CsvWriter() : bytes_(kUtf8ByteOrderMark) {}

void CsvWriter::separate()
{
    // Every field except the first of a record is preceded by a comma.
    if (recordStarted_)
        bytes_ += ',';
    recordStarted_ = true;
}

void CsvWriter::field(QStringView text)
{
    separate();
    if (!needsQuotes(text)) {
        bytes_ += text.toUtf8();
        return;
    }
    bytes_ += '"';
    // Quotes inside a quoted field are doubled, so a"b is written as "a""b".
    bytes_ += text.toUtf8().replace('"', "\"\"");
    bytes_ += '"';
}

void CsvWriter::field(qint64 number)
{
    // 24 characters hold the longest qint64 in decimal: 19 digits and a minus sign.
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
    // Ending a record with no fields writes an empty line.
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
