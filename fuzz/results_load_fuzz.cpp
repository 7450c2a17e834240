// The results file as the recount loads it, of any length, and one whose
// length changes between its size and its reads (another computer writing
// or rewriting it). The first two bytes give that change in bytes, the rest
// is the file. A load that ended the program would end the run as a crash.
#include "FuzzSupport.h"

#include "foundation/ResultsRoutines.h"

#include <algorithm>
#include <cstring>

namespace {
// A record file over a fixed byte buffer whose `size` reports `sizeSaid_`, which may differ from
// the bytes actually held. Locking, writing, flushing and replacing all succeed without effect.
class ChangingLengthFile final : public RecordFile {
public:
    ChangingLengthFile(QByteArray bytes, qint64 sizeSaid) : bytes_(std::move(bytes)), sizeSaid_(sizeSaid) {}
    FileError lockWhole() override { return FileError::none(); }
    void unlock() override {}
    FileError size(qint64& bytes) const override
    {
        bytes = sizeSaid_;
        return FileError::none();
    }
    FileError read(qint64 offset, char* data, qint64 length, qint64& got) const override
    {
        // Gives the bytes left after `offset`, limited to `length` and never negative. With 100
        // bytes held, offset 96 and length 8 gives 4; offset 120 gives 0 and copies nothing. A
        // read past the end still succeeds, only short.
        got = std::clamp<qint64>(bytes_.size() - offset, 0, length);
        if (got > 0)
            std::memcpy(data, bytes_.constData() + offset, static_cast<std::size_t>(got));
        return FileError::none();
    }
    FileError write(qint64, const char*, qint64) override { return FileError::none(); }
    FileError flushToDisk() override { return FileError::none(); }
    FileError replaceContents(const QByteArray&) override { return FileError::none(); }

private:
    QByteArray bytes_;
    qint64 sizeSaid_;
};

// Every record-file open yields a new `ChangingLengthFile` over the same bytes and said size. The
// other operations succeed without touching their outputs.
class ChangingLengthResults final : public FileSystem {
public:
    ChangingLengthResults(QByteArray bytes, qint64 sizeSaid) : bytes_(std::move(bytes)), sizeSaid_(sizeSaid) {}
    FileError readFile(const QString&, QByteArray&) const override { return FileError::none(); }
    FileError replaceFile(const QString&, const QByteArray&) override { return FileError::none(); }
    FileError stamp(const QString&, FileStamp&) const override { return FileError::none(); }
    FileError openRecordFile(const QString&, std::unique_ptr<RecordFile>& file) override
    {
        file = std::make_unique<ChangingLengthFile>(bytes_, sizeSaid_);
        return FileError::none();
    }
    FileError openRecordFileForReading(const QString&, std::unique_ptr<RecordFile>& file) const override
    {
        file = std::make_unique<ChangingLengthFile>(bytes_, sizeSaid_);
        return FileError::none();
    }
    // The second path is ignored; this opens the same file as `openRecordFile`.
    FileError openRecordFileLike(const QString& path, const QString&, std::unique_ptr<RecordFile>& file) override
    {
        return openRecordFile(path, file);
    }
    FileError copyToNewFile(const QString&, const QString&) override { return FileError::none(); }

private:
    QByteArray bytes_;
    qint64 sizeSaid_;
};

// Fixed criteria for levels 1 to 5 and a program folder, written into the fuzz context's shared
// state.
SharedState& stateWithCriteria()
{
    SharedState& state = fuzzContext().state;
    for (int level = 1; level <= 5; ++level) {
        state.Criteria.TargetTime[level] = 40;
        state.Criteria.MinimumTime[level] = 60;
        state.Criteria.PointMultiplier[level] = 1.5f;
        state.Criteria.JudgeDays[level] = 7;
        state.Criteria.LimitDays[level] = 1;
    }
    state.ProgramDataFolder = QStringLiteral("/data/ミナモドリル/");
    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Static, so the criteria are written once per process and every later input reuses that
    // state.
    static SharedState& state = stateWithCriteria();
    TestContext& test = fuzzContext();
    const QByteArray bytes = inputBytes(data + 2, size - 2);
    // The first two bytes are read little-endian as a signed 16-bit change. For example, 0x10 then
    // 0xFF gives 0xFF10, which is -240. The said size becomes 240 bytes short of the real one,
    // floored at 0 on the next line.
    const qint64 change = static_cast<std::int16_t>(data[0] | data[1] << 8);
    ChangingLengthResults files(bytes, std::max<qint64>(0, bytes.size() + change));
    // The context takes every service from the fuzz test except the files, so each load sees only
    // this input.
    AppContext context{state,        test.clock,   test.timers,    test.random,      files,
                       test.dialogs, test.program, test.navigator, test.holdingSound, test.printing, test.hold};
    // All three routines read the same changing file; none of them may end the program.
    RecountTallies(context);
    ReadNewestRecords(context, 100);
    countResultRecords(context);
    return 0;
}
