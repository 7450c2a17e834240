#pragma once
// Roster entries as one line of text each, so that a failing comparison
// shows every field.

#include "roster/Roster.h"
#include "support/QStringPrinter.h"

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
                     .arg(e.Status)
                     .arg(e.Name, e.Note1, e.Note2);
    return texts;
}
