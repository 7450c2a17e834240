// The answers file as the teacher's tool reads it, of any bytes, fed to the
// reader in slices of whole records of varying length, with and without a
// choice of runs. The first five bytes steer: four slice lengths (1 to 8
// records, taken in turn; a high bit reads an empty slice first) and which
// runs the choice wants; the rest is the file. Every block handed over must
// be whole and a run's; how the file is sliced must not change which blocks
// come out; and the choice must hand over exactly the blocks of the runs it
// wants.
#include "results/RunAnswers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <vector>

namespace {
constexpr std::size_t kSteeringBytes = 5;
constexpr int kSliceLengths = 4;

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "answers reader: %s\n", what);
    std::abort();
}

// A block as it came out: its run and its answers encoded again, so that
// blocks compare by their bytes (a typed number may be no number at all).
struct Block {
    RunKey run;
    QByteArray answers;

    bool operator==(const Block&) const = default;
};

// Hands the file to the reader in the slices that `slicing` steers, or
// whole when it steers none.
void feed(AnswerBlockReader& reader, const QByteArray& file, std::span<const std::uint8_t> slicing)
{
    if (slicing.empty()) {
        reader.read(file.constData(), file.size());
        return;
    }
    qint64 offset = 0;
    for (std::size_t slice = 0; offset < file.size(); ++slice) {
        const std::uint8_t steer = slicing[slice % slicing.size()];
        if (steer & 0x80)
            reader.read(file.constData() + offset, 0);
        const qint64 length = std::min<qint64>((steer % 8 + 1) * kAnswerRecordSize, file.size() - offset);
        reader.read(file.constData() + offset, length);
        offset += length;
    }
}

std::vector<Block> readBlocks(const QByteArray& file, std::span<const std::uint8_t> slicing,
                              const AnswerBlockReader::WantRun& want)
{
    std::vector<Block> blocks;
    AnswerBlockReader reader(
        [&](const LoadedResult& run, std::span<const JudgedAnswer> answers) {
            require(runKeyOf(run) != 0, "a block of no run");
            require(!answers.empty() && answers.size() <= UINT16_MAX, "a block of no answers or too many");
            require(std::all_of(answers.begin(), answers.end(),
                                [](const JudgedAnswer& answer) { return answer.Sign == '+' || answer.Sign == '-'; }),
                    "an answer without a sign");
            blocks.push_back({runKeyOf(run), encodeAnswerBlock(run, answers)});
        },
        want);
    feed(reader, file, slicing);
    reader.finish();
    return blocks;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSteeringBytes)
        return 0;
    const std::span<const std::uint8_t> slicing(data, kSliceLengths);
    const int wantedBit = data[kSliceLengths] % 16;
    const QByteArray file(reinterpret_cast<const char*>(data + kSteeringBytes),
                          static_cast<qsizetype>(size - kSteeringBytes));
    // The runs of the choice: those of one student or level bit.
    const auto wanted = [&](RunKey run) { return (run >> wantedBit & 1) == 0; };

    const std::vector<Block> all = readBlocks(file, {}, {});
    require(readBlocks(file, slicing, {}) == all, "the slices changed the blocks");

    std::vector<Block> chosen;
    std::copy_if(all.begin(), all.end(), std::back_inserter(chosen),
                 [&](const Block& block) { return wanted(block.run); });
    const std::vector<Block> read = readBlocks(file, slicing, [&](const LoadedResult& run) {
        require(runKeyOf(run) != 0, "asked about no run");
        return wanted(runKeyOf(run));
    });
    require(read == chosen, "the choice handed over other blocks than its runs'");
    return 0;
}
