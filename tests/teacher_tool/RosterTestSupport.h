#pragma once
// Roster entries as one line of text each, so that a failing comparison
// shows every field.

#include "results/ResultRecord.h"
#include "school_files/Roster.h"
#include "support/QStringPrinter.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <vector>

inline QStringList entryTexts(const std::vector<RosterEntry>& entries)
{
    QStringList texts;
    for (const RosterEntry& e : entries)
        texts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(e.StudentNo)
                     .arg(e.BirthYear)
                     .arg(e.Reserved1)
                     .arg(e.Reserved2)
                     .arg(static_cast<int>(e.Status))
                     .arg(e.Name, e.Note1, e.Note2);
    return texts;
}

// One recorded run of the student, as the results file holds it.
inline QByteArray runRecord(int studentNo)
{
    ResultRecord record;
    record.EntryDate = entryDateOf(QDate(2026, 5, 1));
    record.StudentNo = static_cast<std::int16_t>(studentNo);
    record.Level = 1;
    record.Seconds = 30;
    QByteArray bytes(kRecordSize, '\0');
    encodeRecord(record, bytes.data());
    return bytes;
}
