#pragma once
// Comma-separated text as spreadsheets write and read it (RFC 4180): fields
// in double quotes may hold commas, doubled quotes and line breaks.

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

// A roster has at most 5 000 students, a few hundred kilobytes even with
// columns of the school's own: a larger file is not a roster, and reading
// it whole could end the tool.
inline constexpr qint64 kSpreadsheetFileCap = 4 * 1024 * 1024;

// Reads the file into `bytes`, looking at its size first: a file over the
// cap is not read. Empty on success, else the teacher's message naming the
// file (and its size when it is too large).
QString readSpreadsheetFile(const FileSystem& files, const QString& path, QByteArray& bytes);

struct SpreadsheetText {
    QString text;
    // The first row (1-based, as parseCsv counts records) where the bytes
    // stop being text of the file's encoding, and why; 0 when they are text.
    int unreadableRow = 0;
    QString whyUnreadable;
};

// The text of a spreadsheet file, in one encoding for the whole file so
// that a stray byte never turns every name into other characters: UTF-8
// after a byte order mark, else UTF-8 when every byte is, else code page
// 932 when every byte is; otherwise nothing.
SpreadsheetText decodeSpreadsheetText(const QByteArray& bytes);

struct CsvText {
    // One entry per record, blank records included, so that record n is
    // row n of the spreadsheet. A blank record has one empty field.
    QList<QStringList> records;
    // The last quoted field had no closing quote and ran to the end of the text.
    bool unclosedQuote = false;
};

// Records end at CR LF, LF or CR outside quotes; a last record without a
// line end is read like any other. The single quote that CsvWriter puts
// before formula-like text is taken off again.
CsvText parseCsv(const QString& text);

// Writes CSV straight into the file's bytes, one field at a time: UTF-8
// with a byte order mark (so that spreadsheets take it as UTF-8), CR LF
// after every record, a field quoted only when it holds a comma, a double
// quote or a line break. Text that a spreadsheet would run as a formula
// (it starts with =, +, -, @, a tab or CR) is written after a single
// quote, so that it shows as text. Exports of many rows build no list of
// fields.
class CsvWriter {
public:
    CsvWriter();

    void reserve(qsizetype bytes) { bytes_.reserve(bytes); }
    void field(QStringView text);
    // Numbers, signs included, are written as they are.
    void field(qint64 number);
    // Text that never needs quotes: digits, dates, signs.
    void plainField(std::string_view ascii);
    void endRecord();

    const QByteArray& bytes() const { return bytes_; }

private:
    void separate();

    QByteArray bytes_;
    bool recordStarted_ = false;
};

// The records as CsvWriter writes them.
QByteArray encodeCsv(const QList<QStringList>& records);
