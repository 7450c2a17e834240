#pragma once
// The runs a report takes, as a command's words give them.

#include "teacher_tool/command_line/CommandWords.h"
#include "teacher_tool/reports/SchoolHistory.h"

#include <QDate>
#include <QTextStream>

// Whose runs an export or the hard facts take, and from when to when
// (--from, --to, --grade, --student as the command allows); a period not
// given is the whole history, or with LastDaysByDefault the last 30 days as
// the picture of hard facts takes them. What cannot be read is said, and
// the status returned.
enum PeriodDefault { WholeHistory, LastDaysByDefault };
int readReportScope(const CommandWords& words, const QDate& today, ReportScope& scope, QTextStream& err,
                    PeriodDefault period = WholeHistory);
