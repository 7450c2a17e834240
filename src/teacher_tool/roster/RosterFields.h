#pragma once
// What a roster field may hold so that the drill program reads it back as
// it was meant: shared by the spreadsheet import and the roster save.

#include "school_files/Roster.h"

#include <QString>
#include <QStringList>

#include <optional>

// The reasons, one sentence each, why a name cannot stand in the roster;
// empty when it can. The name is taken as it will be saved (trimmed).
QStringList nameProblems(const QString& name);

// The same for a note, named by `label` ("メモ1") in the reasons.
QStringList noteProblems(const QString& note, const QString& label);

// The status words of the spreadsheet and the numbers they stand for:
// 表示 (listed) 0, 非表示 (hidden) 1, 切替 (listed only under the school's
// switch) 2; in English listed, hidden, switch. The numbers 0, 1, 2 are
// taken as well.
std::optional<RosterStatus> statusFromText(const QString& text);
// The word for 0, 1 and 2; any other number is not listed either, so it is
// written as 非表示.
QString statusWord(RosterStatus status);
