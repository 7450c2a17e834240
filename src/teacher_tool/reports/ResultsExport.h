#pragma once
// A school's runs and answers for a spreadsheet: CSV with a Japanese
// header row, written as RosterCsv.h writes (UTF-8 with a byte order mark,
// CR LF). Dates read as dates (2026-12-01), times as times (15:04:05).

#include "platform/FileSystem.h"
#include "teacher_tool/reports/SchoolHistory.h"

#include <QByteArray>
#include <QString>

// One row per run the scope takes, in file order: 日付, 時刻, 番号, 名前
// (empty for a student not in the roster), 学年 (on the run's date),
// レベル, レベル名, 秒 (empty for a time-out), 時間切れ, 点 (under today's
// criteria) and 他塾 (the run was recorded under another school's code).
QByteArray exportResultsCsv(const SchoolHistory& history, const ReportScope& scope);

// One row per kept answer of the runs the scope takes, in the answers
// file's order: the run's 日付, 時刻, 番号 and レベル, then 問題 ("8+7"),
// 答え (the typed number; empty when nothing was typed), 正誤 (正 or 誤),
// ミリ秒 (from the problem appearing to its judging) and 絵 (1 when the
// picture aid was showing). Empty on success, else what the teacher is
// told; `csv` is left alone then.
QString exportAnswersCsv(FileSystem& files, const SchoolHistory& history, const ReportScope& scope,
                         QByteArray& csv);
