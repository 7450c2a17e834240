/*
 * Synthesises the school's cue sounds as WAV bytes, together with the sound table that names them.
 * Each entry of soundCategories pairs a table name and a base file name with a recording count and
 * a compose function. soundTableLines, cueRecordingNames and cueRecordings all walk that one list
 * and then the fixed recordings, so names and bytes come out in the same order. A recording is a
 * list of tones: appendTone turns each tone into 16-bit samples at 22050 Hz, shaped by its
 * timbre's wave and envelope, and wavFile wraps those samples in a RIFF header.
 */
#include "teacher_tool/school/SoundRecordings.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
// Samples per second. The same constant is written into the WAV header, so the sample counts and
// the header's rate always agree.
constexpr int kSampleRate = 22050;
// Length of each fade in and fade out: at 22050 Hz, 0.008 s is about 176 samples.
constexpr double kFadeSeconds = 0.008;
// Scales the wave to half of full scale, so level * 32767 stays well inside the 16-bit range even
// where a wave shape slightly exceeds 1.
constexpr double kPeakLevel = 0.5;

// Rest is silence: waveShape returns 0 for it, so a Rest tone is just a gap of its length.
enum class Timbre { Chime, Buzz, Beep, Soft, Brass, Rest };

struct Tone {
    double startHz;
    double endHz; // the pitch glides from startHz to endHz
    double seconds;
    Timbre timbre;
};
using Recording = QList<Tone>;

// Equal temperament from A4 = 440 Hz: 12 semitones double the pitch, so 3 gives about 523.25 Hz
// (C5) and 15 gives about 1046.5 Hz (C6).
double pitchHz(double semitonesAboveA4) { return 440.0 * std::pow(2.0, semitonesAboveA4 / 12.0); }

// A steady note: its start and end pitch are equal, so it has no glide.
Tone note(double semitonesAboveA4, double seconds, Timbre timbre)
{
    const double hz = pitchHz(semitonesAboveA4);
    return {hz, hz, seconds, timbre};
}

// One cycle's shape at `phase` in radians, kept roughly within -1..1. Chime's three harmonics have
// amplitudes summing to 1.6, hence the division by 1.6; Brass sums the first six harmonics at 1/n
// each.
double waveShape(Timbre timbre, double phase)
{
    switch (timbre) {
    case Timbre::Chime:
        return (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)) / 1.6;
    case Timbre::Buzz:
        return std::tanh(3.0 * std::sin(phase)); // nearly square, harsh on purpose
    case Timbre::Brass: {
        double sum = 0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            sum += std::sin(harmonic * phase) / harmonic;
        return sum / 1.8;
    }
    case Timbre::Beep:
    case Timbre::Soft:
        return std::sin(phase);
    case Timbre::Rest:
        return 0.0;
    }
    return 0.0;
}

// Short fades at both ends against clicks; chimes and soft tones also die away.
double envelope(Timbre timbre, double t, double seconds)
{
    // `t` is the time within this tone, because appendTone restarts it at zero for every tone. At
    // t = 0.004 s the fade factor is 0.5, and in the middle of the tone it is clamped to 1. A
    // chime has fallen to exp(-1.2) ≈ 0.30 after 0.3 s; a soft tone is about 0.36 after 0.25 s.
    const double fade = std::clamp(std::min(t, seconds - t) / kFadeSeconds, 0.0, 1.0);
    switch (timbre) {
    case Timbre::Chime:
        return fade * std::exp(-4.0 * t);
    case Timbre::Soft:
        return fade * 0.6 * std::exp(-2.0 * t);
    default:
        return fade;
    }
}

void appendTone(QList<qint16>& samples, const Tone& tone)
{
    // For example, 0.12 s gives 2646 samples.
    const int count = qRound(tone.seconds * kSampleRate);
    // Phase restarts at zero for each tone and is accumulated per sample rather than computed as
    // 2πft, so the wave stays continuous while the pitch glides.
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        // Linear glide: at sample i the pitch has moved i/count of the way, so the last sample is
        // just short of endHz.
        const double hz = tone.startHz + (tone.endHz - tone.startHz) * i / count;
        const double level = kPeakLevel * envelope(tone.timbre, t, tone.seconds) * waveShape(tone.timbre, phase);
        samples << qint16(qRound(level * 32767));
        phase += 2 * std::numbers::pi * hz / kSampleRate;
    }
}

// Writes the low `byteCount` bytes of `value`, least significant first, as RIFF requires.
void appendLittleEndian(QByteArray& bytes, quint32 value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// RIFF/WAVE, PCM 16-bit mono.
QByteArray wavFile(const Recording& recording)
{
    // The tones of a recording are laid back to back in one sample list.
    QList<qint16> samples;
    for (const Tone& tone : recording)
        appendTone(samples, tone);
    constexpr quint32 channels = 1;
    constexpr quint32 bitsPerSample = 16;
    constexpr quint32 blockAlign = channels * bitsPerSample / 8;
    // For example, 2646 samples at 2 bytes each give 5292 bytes.
    const quint32 dataSize = quint32(samples.size()) * blockAlign;

    QByteArray bytes;
    bytes += "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the fmt chunk with its
    // header (24 bytes) and the data header (8 bytes), which makes 36, plus the samples.
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVE";
    bytes += "fmt ";
    appendLittleEndian(bytes, 16, 4); // size of the format chunk
    appendLittleEndian(bytes, 1, 2);  // PCM
    appendLittleEndian(bytes, channels, 2);
    appendLittleEndian(bytes, kSampleRate, 4);
    appendLittleEndian(bytes, kSampleRate * blockAlign, 4); // bytes per second
    appendLittleEndian(bytes, blockAlign, 2);
    appendLittleEndian(bytes, bitsPerSample, 2);
    bytes += "data";
    appendLittleEndian(bytes, dataSize, 4);
    for (qint16 sample : samples)
        appendLittleEndian(bytes, quint16(sample), 2);
    return bytes;
}

// The recordings of one category differ by `variant`: each one sits two
// semitones above the previous one.

Recording risingChime(int interval, int variant)
{
    // Variant 0 starts 15 semitones above A4, variant 1 at 17 and variant 2 at 19. The second note
    // lies `interval` above the first and is held longer.
    const int first = 15 + 2 * variant; // from C6
    return {note(first, 0.12, Timbre::Chime), note(first + interval, 0.30, Timbre::Chime)};
}

Recording fallingBuzz(bool twice, int variant)
{
    // Each buzz glides down from 14 to 21 semitones below A4, and each variant sits one semitone
    // lower than the one before.
    const Tone buzz{pitchHz(-14 - variant), pitchHz(-21 - variant), twice ? 0.18 : 0.45, Timbre::Buzz};
    if (!twice)
        return {buzz};
    // Two short buzzes with 0.06 s of silence between them; otherwise one long buzz.
    return {buzz, Tone{0, 0, 0.06, Timbre::Rest}, buzz};
}

Recording fanfare(const QList<int>& steps, Timbre timbre, double lastSeconds, int variant)
{
    // Steps are semitones above the root. For variant 0, {0, 4, 7, 12} plays 3, 7, 10 and 15 above
    // A4; every note lasts 0.1 s except the last, which lasts `lastSeconds`.
    const int root = 3 + 2 * variant; // from C5
    Recording recording;
    for (qsizetype i = 0; i < steps.size(); ++i)
        recording << note(root + steps[i], i + 1 < steps.size() ? 0.1 : lastSeconds, timbre);
    return recording;
}

Recording softFall(int variant)
{
    // Three falling notes: top, then 4 below it, then 7 below it. Each variant lowers all three by
    // one semitone.
    const int top = 7 - variant; // from E5 down
    return {note(top, 0.2, Timbre::Soft), note(top - 4, 0.2, Timbre::Soft), note(top - 7, 0.25, Timbre::Soft)};
}

struct SoundCategory {
    QString name;     // as the sound table names it
    QString baseName; // recordings are baseName + "a", "b", "c"
    int recordingCount;
    // Called with each variant from 0 to recordingCount - 1.
    std::function<Recording(int variant)> compose;
};

// std::bind fixes every argument except the variant.
QList<SoundCategory> soundCategories()
{
    using std::placeholders::_1;
    return {
        {u"正解音1"_s, u"seikai1"_s, 2, std::bind(risingChime, 7, _1)},
        {u"正解音2"_s, u"seikai2"_s, 3, std::bind(risingChime, 4, _1)},
        {u"間違い音1"_s, u"batu1"_s, 2, std::bind(fallingBuzz, true, _1)},
        {u"間違い音2"_s, u"batu2"_s, 3, std::bind(fallingBuzz, false, _1)},
        {u"最高音1"_s, u"saikou1"_s, 1, std::bind(fanfare, QList<int>{0, 4, 7, 12}, Timbre::Brass, 0.3, _1)},
        {u"最高音2"_s, u"saikou2"_s, 1, std::bind(fanfare, QList<int>{0, 7, 12}, Timbre::Brass, 0.35, _1)},
        {u"自己最高音1"_s, u"jiko1"_s, 2, std::bind(fanfare, QList<int>{0, 4, 7}, Timbre::Chime, 0.3, _1)},
        {u"自己最高音2"_s, u"jiko2"_s, 3, std::bind(fanfare, QList<int>{0, 4, 7, 12}, Timbre::Chime, 0.3, _1)},
        {u"自己最高音3"_s, u"jiko3"_s, 1, std::bind(fanfare, QList<int>{0, 5, 9, 12}, Timbre::Chime, 0.3, _1)},
        {u"不合格音1"_s, u"fugoukaku1"_s, 2, softFall},
    };
}

QString recordingName(const SoundCategory& category, int variant)
{
    // Variant 0 gives "a" and 1 gives "b", so seikai2 with variant 2 becomes "seikai2c". Each
    // variant is a single letter; the counts here reach at most 3.
    return category.baseName + QChar(u'a' + variant);
}

// Files that the program plays by their own name.
QList<std::pair<QString, Recording>> fixedRecordings()
{
    // These use variant 0 of fanfare, so they start from C5.
    return {
        {u"警告1.wav"_s, {note(15, 0.25, Timbre::Beep)}},
        {u"最高1.wav"_s, fanfare({0, 7, 12, 16}, Timbre::Brass, 0.3, 0)},
        {u"合格.wav"_s, fanfare({0, 4, 7, 12, 16}, Timbre::Brass, 0.35, 0)},
    };
}

} // namespace

// One line per category: its name, its recordings' base names without ".wav", then "*". For
// example, seikai1's line is its name, seikai1a, seikai1b and then *.
QStringList soundTableLines()
{
    QStringList lines;
    for (const SoundCategory& category : soundCategories()) {
        QStringList items{category.name};
        for (int variant = 0; variant < category.recordingCount; ++variant)
            items << recordingName(category, variant);
        lines << (items << u"*"_s).join(u',');
    }
    return lines;
}

// Uses the same loops as cueRecordings but synthesises nothing, so names and files keep the same
// order; any change to soundCategories reaches all three functions.
QStringList cueRecordingNames()
{
    QStringList names;
    for (const SoundCategory& category : soundCategories())
        for (int variant = 0; variant < category.recordingCount; ++variant)
            names << recordingName(category, variant) + u".wav"_s;
    for (const auto& recording : fixedRecordings())
        names << recording.first;
    return names;
}

// Every recording is synthesised afresh on each call.
QList<std::pair<QString, QByteArray>> cueRecordings()
{
    QList<std::pair<QString, QByteArray>> files;
    for (const SoundCategory& category : soundCategories())
        for (int variant = 0; variant < category.recordingCount; ++variant)
            files.emplace_back(recordingName(category, variant) + u".wav"_s, wavFile(category.compose(variant)));
    for (const auto& [fileName, recording] : fixedRecordings())
        files.emplace_back(fileName, wavFile(recording));
    return files;
}
