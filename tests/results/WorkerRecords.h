#pragma once
// What each writer of the multi-process tests appends, so that the test can
// tell every record's writer and place.

#include "results/ResultRecord.h"
#include "results/RunAnswers.h"

#include <vector>

inline ResultRecord workerRecord(int writer, int sequence)
{
    ResultRecord record;
    record.EntryDate = 46000 + writer;
    record.EntryTime = sequence / 1000.0;
    record.StudentNo = static_cast<std::int16_t>(writer);
    record.Level = static_cast<std::int16_t>(1 + sequence % 5);
    record.Seconds = sequence;
    record.ExtraA = recordText(QStringLiteral("W%1").arg(writer));
    return record;
}

// The answers a writer appends with each record.
inline std::vector<JudgedAnswer> workerAnswers(int writer, int sequence)
{
    std::vector<JudgedAnswer> answers;
    for (int i = 0; i < 18 + sequence % 5; ++i)
        answers.push_back({2 + i % 8, 2 + writer % 8, '+', i % 3 != 0, i % 4 == 0, false, static_cast<double>(i),
                           static_cast<std::uint32_t>(1000 * writer + i)});
    return answers;
}
