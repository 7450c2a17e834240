#pragma once
// Every judged answer of the recorded runs, in a file beside the results
// file ("解答累積データ.dat"): one 40-byte little-endian record per answer,
// a run's answers one block appended when its results record is.
//
//   offset  size  field
//    0      8     EntryDate   } the run's identity: the numbers of its
//    8      8     EntryTime   } results record, to the byte
//   16      2     StudentNo   }
//   18      2     Level       }
//   20      2     AnswerNo    1..AnswerCount within the run's block
//   22      2     AnswerCount answers in the run's block
//   24      1     OperandA    as shown
//   25      1     OperandB
//   26      1     Sign        '+' or '-'
//   27      1     Flags       1 right, 2 picture aid showing, 4 nothing typed
//   28      8     Typed       the number the answer was judged on (double)
//   36      4     Milliseconds from the problem appearing to the judging Space
//
// A block counts only when whole: AnswerCount records of one run numbered
// 1..AnswerCount in a row. What a switched-off computer left half written
// is skipped, and the next block is appended after the last whole record.
// An answer counts only while its run's results record exists, so a run
// deleted from the results file takes its answers with it.

#include "results/ResultRecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

inline constexpr int kAnswerRecordSize = 40;
inline constexpr int kRunIdentitySize = 20;

// One judged answer, as the drill saw it.
struct JudgedAnswer {
    int OperandA = 0;
    int OperandB = 0;
    char Sign = '+'; // '+' or '-'
    bool Right = false;
    bool AidShown = false;
    bool Empty = false; // nothing was typed (judged as 0)
    double Typed = 0;   // the number the answer was judged on
    std::uint32_t Milliseconds = 0;

    bool operator==(const JudgedAnswer&) const = default;
};

// The run an answer belongs to, as one number: the day, the second of the
// day, the student and the level. Equal for a results record and its
// answers; zero for numbers that are no run at all.
using RunKey = std::uint64_t;
RunKey runKeyOf(const LoadedResult& run);

// A run's answers as the block the answers file holds.
QByteArray encodeAnswerBlock(const LoadedResult& run, std::span<const JudgedAnswer> answers);

// Reads answers file bytes, a slice of whole records at a time, and hands
// every whole block of a run that `want` wants (of every run without it)
// to `take`; a block broken off by another (a torn write) is skipped.
// Call finish() after the last slice: a block still open there is the
// torn end of the file.
class AnswerBlockReader {
public:
    using TakeBlock = std::function<void(const LoadedResult& run, std::span<const JudgedAnswer> answers)>;
    using WantRun = std::function<bool(const LoadedResult& run)>;
    explicit AnswerBlockReader(TakeBlock take, WantRun want = {}) : take_(std::move(take)), want_(std::move(want)) {}

    void read(const char* records, qint64 length);
    void finish() { block_.clear(); }

private:
    void readRecord(const char* bytes);

    TakeBlock take_;
    WantRun want_;
    LoadedResult run_;                              // the open block's run
    std::array<char, kRunIdentitySize> identity_{}; // and its bytes
    int count_ = 0;
    std::vector<JudgedAnswer> block_;
};

// The problem of an answer in ASCII: "8+7", "10-3".
QString problemText(const JudgedAnswer& answer);
