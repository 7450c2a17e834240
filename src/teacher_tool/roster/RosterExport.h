#pragma once
// The roster for a spreadsheet, in the form the import reads back to the
// same roster (RosterImport.h).

#include "school_files/Roster.h"

#include <QByteArray>
#include <QDate>

#include <vector>

// The Japanese header, 学年 as the name list shows it on `today`, 状態 as a
// word (RosterFields.h), names and notes trimmed; UTF-8 with a byte order
// mark. The reserved fields are not exported (an import sets them 0).
QByteArray exportRosterCsv(const std::vector<RosterEntry>& entries, const QDate& today, int schoolYearStartMonth);
