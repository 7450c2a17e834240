/*
 * Plays feedback sounds from the sound folder and picks answer recordings at random from the sound
 * table. Each play keeps its error text in the shared state. The correct and wrong sounds share
 * one failure counter, and any success resets it.
 */
#include "sound/SoundCues.h"

namespace {
constexpr int kSilentFailures = 3;
} // namespace

AnswerSoundFailure SoundCues::playAnswerSound(int category)
{
    const SoundPlayResult result = PlaySound(randomRecording(category));
    if (result.ok) {
        state_.SoundFailureCount = 0;
        return {};
    }
    // The first three failures in a row stay silent and only raise the count to 3. The fourth
    // failure, and each one after it, returns callTeacher with the player's error text.
    if (state_.SoundFailureCount < kSilentFailures) {
        ++state_.SoundFailureCount;
        return {};
    }
    return {true, result.errorText};
}

SoundPlayResult SoundCues::PlaySound(const QString& fileName)
{
    const SoundPlayResult result = player_.playToEnd(state_.SoundFolder + fileName);
    state_.LastSoundResult = result.errorText;
    return result;
}

QString SoundCues::randomRecording(int category)
{
    const int count = recordingCount(state_.Sounds, category);
    // Row 0 holds the category names, so the pick is shifted by one to start at row 1.
    const int row = static_cast<int>(random_.next() * count + 1);
    return state_.Sounds[row][category] + QStringLiteral(".wav");
}

AnswerSoundFailure SoundCues::PlayCorrectSound() { return playAnswerSound(CorrectSound2); }
AnswerSoundFailure SoundCues::PlayWrongSound() { return playAnswerSound(WrongSound2); }
void SoundCues::PlayWarningSound() { PlaySound(QStringLiteral("警告1.wav")); }
void SoundCues::PlayLevelRecordSound() { PlaySound(QStringLiteral("最高1.wav")); }
void SoundCues::PlayFinalLevelSound() { PlaySound(QStringLiteral("合格.wav")); }
void SoundCues::PlayPersonalBestSound() { PlaySound(randomRecording(PersonalBestSound2)); }
void SoundCues::PlayNoRecordSound() { PlaySound(randomRecording(NoRecordSound1)); }
