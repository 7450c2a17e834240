#pragma once
// A small school whose runs and answers the exports are tried on, written
// as the drill program and the teacher's tool leave them (school code
// 12345, the school year starting in April; as of 2026-12-11):
//
//   run  date        time      student                 level  seconds   code   answers
//   A    2026-03-20  09:30:00  1 山田, 花子 (小2 then)     1      15        own    2
//   B    2026-12-01  15:04:05  1 山田, 花子 (小3)          1      15        own    3
//   C    2026-12-02  16:00:00  2 宮本"みや"ゆう (小3)      2      time-out  own    1
//   D    2026-12-03  17:00:00  3 (not in the roster)     1      40        54321  -
//   E    2026-12-05  10:00:00  1                       3      deleted: its answers are still in the answers file
//   F    2026-12-11  11:00:00  4 佐藤　次郎 (小5)          4      75        own    1
//
// The roster file cannot hold a name with both a comma and a double quote
// (a quoted item ends at its next quote), so 1 has the comma and 2 the quotes.

#include "results/ResultRecord.h"
#include "results/RunAnswers.h"
#include "teacher_tool/reports/SchoolHistory.h"
#include "teacher_tool/school/SchoolSetup.h"
#include "support/RealDisk.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace export_school {
inline const QDate kToday(2026, 12, 11);

struct Run {
    ResultRecord record;
    std::vector<JudgedAnswer> answers;
    bool deleted = false;
};

inline ResultRecord record(const QDate& date, const QTime& time, int student, int level, int seconds,
                           const QString& code = QStringLiteral("12345"))
{
    ResultRecord run;
    run.EntryDate = entryDateOf(date);
    run.EntryTime = entryTimeOf(time);
    run.StudentNo = static_cast<std::int16_t>(student);
    run.Level = static_cast<std::int16_t>(level);
    run.Seconds = seconds;
    run.ExtraA = recordText(code);
    return run;
}

// OperandA, OperandB, Sign, Right, AidShown, Empty, Typed, Milliseconds.
inline std::vector<Run> runs()
{
    return {
        {record({2026, 3, 20}, {9, 30}, 1, 1, 15), {{3, 4, '+', true, false, false, 7, 900}, {9, 2, '-', true, false, false, 7, 1100}}},
        {record({2026, 12, 1}, {15, 4, 5}, 1, 1, 15),
         {{8, 7, '+', true, false, false, 15, 1200}, {10, 3, '-', false, true, false, -4, 3400},
          {6, 2, '+', false, false, false, 4.5, 2500}}},
        {record({2026, 12, 2}, {16, 0}, 2, 2, kNoTime), {{10, 6, '-', false, false, true, 0, 800}}},
        {record({2026, 12, 3}, {17, 0}, 3, 1, 40, QStringLiteral("54321")), {}},
        {record({2026, 12, 5}, {10, 0}, 1, 3, 20), {{5, 5, '+', true, false, false, 10, 700}}, true},
        {record(kToday, {11, 0}, 4, 4, 75), {{7, 5, '-', true, false, false, 2, 1500}}},
    };
}

inline QString appendFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write %1").arg(path);
    return {};
}

// Writes the school into `dataRoot`. Empty on success.
inline QString write(const QString& dataRoot)
{
    if (QString error = writeNewSchool(realDisk(), dataRoot, {QStringLiteral("みなも塾"), QStringLiteral("12345"),
                                                  QStringLiteral("pw"), 4});
        !error.isEmpty())
        return error;
    const QStringList roster{QStringLiteral("1,2017,0,0,\"山田, 花子\",0,\"\",\"\""),
                             QStringLiteral("2,2017,0,0,宮本\"みや\"ゆう,0,\"\",\"\""),
                             QStringLiteral("4,2015,0,0,\"佐藤　次郎\",0,\"\",\"\"")};
    if (QString error = writeTextFile(realDisk(), QDir(dataRoot).filePath(kRosterFileName), roster); !error.isEmpty())
        return error;
    const QString dataFolder = programDataFolderOf(dataRootItem(dataRoot));
    for (const Run& run : runs()) {
        if (QString error = appendFile(dataFolder + kAnswersFileName, encodeAnswerBlock(run.record.numbers(), run.answers));
            !error.isEmpty())
            return error;
        if (run.deleted)
            continue;
        RecordBytes bytes;
        encodeRecord(run.record, bytes.data());
        if (QString error = appendFile(dataFolder + kResultsFileName, QByteArray(bytes.data(), kRecordSize));
            !error.isEmpty())
            return error;
    }
    return {};
}
} // namespace export_school
