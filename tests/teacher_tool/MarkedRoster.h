#pragma once
// A roster whose every name carries its writer's mark, so that a roster
// file read back shows whose save it is, and whether that save is whole.

#include "school_files/Roster.h"

#include <QDateTime>

#include <vector>

// When every save of these rosters is made: its dated copies all want one name.
inline const QDateTime kMarkedRosterSaveTime(QDate(2026, 12, 11), QTime(18, 0));

inline std::vector<RosterEntry> markedRoster(int mark, int students)
{
    std::vector<RosterEntry> roster;
    for (int number = 1; number <= students; ++number)
        roster.push_back({number, 2016, 0, 0, QStringLiteral("書き手%1の生徒%2").arg(mark).arg(number), RosterStatus::Listed, {}, {}});
    return roster;
}
