/*
 * Turns a run's judged answers into fixed 40-byte records and reads them back as whole blocks, one
 * block per run. encodeAnswerBlock stamps every record with the same 20-byte run identity, its
 * 1-based number and the block's count. AnswerBlockReader walks records in file order and keeps
 * one open block. A record numbered 1 of a wanted run opens the block, and each next number with
 * the same count and identity extends it. The block goes to the take callback once it holds count
 * answers; anything else drops it. runKeyOf packs a run into one integer for matching.
 */
#include "results/RunAnswers.h"

#include <algorithm>
#include <cmath>

namespace {
enum Flag : std::uint8_t { RightFlag = 1, AidFlag = 2, EmptyFlag = 4 };

constexpr double kLastEntryDate = 2958465; // 9999-12-31
constexpr int kSecondsPerDay = 86400;

// Fills all 40 bytes of the record, so the uninitialized block of encodeAnswerBlock holds no stray
// bytes.
void encodeAnswerRecord(const char* identity, int number, int count, const JudgedAnswer& answer, char* bytes)
{
    std::memcpy(bytes, identity, kRunIdentitySize);
    putLittleEndian(bytes + 20, static_cast<std::uint16_t>(number));
    putLittleEndian(bytes + 22, static_cast<std::uint16_t>(count));
    bytes[24] = static_cast<char>(answer.OperandA);
    bytes[25] = static_cast<char>(answer.OperandB);
    bytes[26] = answer.Sign;
    bytes[27] = static_cast<char>((answer.Right ? RightFlag : 0) | (answer.AidShown ? AidFlag : 0) |
                                  (answer.Empty ? EmptyFlag : 0));
    putLittleEndian(bytes + 28, answer.Typed);
    putLittleEndian(bytes + 36, answer.Milliseconds);
}

JudgedAnswer decodeAnswer(const char* bytes)
{
    const auto flags = static_cast<std::uint8_t>(bytes[27]);
    return {static_cast<std::int8_t>(bytes[24]),
            static_cast<std::int8_t>(bytes[25]),
            bytes[26],
            (flags & RightFlag) != 0,
            (flags & AidFlag) != 0,
            (flags & EmptyFlag) != 0,
            getLittleEndian<double>(bytes + 28),
            getLittleEndian<std::uint32_t>(bytes + 36)};
}
} // namespace

RunKey runKeyOf(const LoadedResult& run)
{
    // The comparisons are written negated so that a NaN date or time also fails and yields key 0.
    if (!isValidRecord(run) || !(run.EntryDate <= kLastEntryDate) || !(run.EntryTime >= 0 && run.EntryTime <= 1))
        return 0;
    const auto day = static_cast<RunKey>(run.EntryDate);
    // EntryTime 1 rounds to second 86400, which is why the day below is multiplied by 86401 rather
    // than 86400: a day's last second stays apart from the next day's first.
    const auto second = static_cast<RunKey>(std::lround(run.EntryTime * kSecondsPerDay));
    // Example: day 45000 at EntryTime 0.5 gives second 43200 and 45000 × 86401 + 43200 =
    // 3888088200. That sum is shifted up 24 bits, the student number goes in from bit 8 and the
    // level in the low 8 bits.
    return (day * (kSecondsPerDay + 1) + second) << 24 | static_cast<RunKey>(run.StudentNo) << 8 |
           static_cast<RunKey>(run.Level);
}

QByteArray encodeAnswerBlock(const LoadedResult& run, std::span<const JudgedAnswer> answers)
{
    char identity[kRunIdentitySize];
    putLittleEndian(identity + 0, run.EntryDate);
    putLittleEndian(identity + 8, run.EntryTime);
    putLittleEndian(identity + 16, run.StudentNo);
    putLittleEndian(identity + 18, run.Level);
    // AnswerNo and AnswerCount are 16-bit fields, so a run with more answers keeps only its first
    // 65535.
    const int count = static_cast<int>(std::min<std::size_t>(answers.size(), UINT16_MAX));
    QByteArray block(qsizetype{count} * kAnswerRecordSize, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        encodeAnswerRecord(identity, i + 1, count, answers[i], block.data() + qsizetype{i} * kAnswerRecordSize);
    return block;
}

void AnswerBlockReader::read(const char* records, qint64 length)
{
    // A partial record at the end of the slice, with fewer than 40 bytes left, is not read.
    for (qint64 offset = 0; offset + kAnswerRecordSize <= length; offset += kAnswerRecordSize)
        readRecord(records + offset);
}

void AnswerBlockReader::readRecord(const char* bytes)
{
    const int number = getLittleEndian<std::uint16_t>(bytes + 20);
    const int count = getLittleEndian<std::uint16_t>(bytes + 22);
    // A record extends the open block only if it is the next number, has the same count and
    // carries the identical identity bytes. Example: with count 3 and answers 1 and 2 held, a
    // record numbered 1 of any run breaks the block off.
    const bool continues = !block_.empty() && number == static_cast<int>(block_.size()) + 1 && count == count_ &&
                           std::memcmp(bytes, identity_.data(), kRunIdentitySize) == 0;
    if (!continues) {
        block_.clear(); // a block broken off by another is no run's answers
        if (number != 1 || count < 1)
            return;
        decodeNumbers(bytes, run_);
        run_.Seconds = 0; // the answers file knows the run's identity only
        if (runKeyOf(run_) == 0 || (want_ && !want_(run_)))
            return; // its records are skipped, as they do not start a block
        std::memcpy(identity_.data(), bytes, kRunIdentitySize);
        count_ = count;
    }
    const JudgedAnswer answer = decodeAnswer(bytes);
    // A sign other than '+' or '-' marks bytes that are no answer. The whole open block is
    // dropped, and the later records of that run then fail to continue it.
    if (answer.Sign != '+' && answer.Sign != '-') {
        block_.clear();
        return;
    }
    block_.push_back(answer);
    // A block of count 1 is handed over at its first record.
    if (static_cast<int>(block_.size()) < count_)
        return;
    take_(run_, block_);
    block_.clear();
}

QString problemText(const JudgedAnswer& answer)
{
    return QStringLiteral("%1%2%3").arg(answer.OperandA).arg(QChar::fromLatin1(answer.Sign)).arg(answer.OperandB);
}
