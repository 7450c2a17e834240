#pragma once
// The feedback sounds. Each play returns once the sound has ended.

#include "platform/RandomSource.h"
#include "platform/SoundPlayer.h"
#include "sound/SoundTable.h"

// The sound part of the shared state.
struct SoundState {
    QString SoundFolder; // ends in "/"
    SoundTable Sounds{};
    int SoundFailureCount = 0; // failed answer sounds in a row
    QString LastSoundResult;   // what the last play reported, empty when it played
};

// An answer sound that failed once too often: the child must call the
// teacher, and the program cannot go on.
struct [[nodiscard]] AnswerSoundFailure {
    bool callTeacher = false;
    QString errorText; // what the last play reported

    explicit operator bool() const { return callTeacher; }
};

// The cues, played from the sound folder through the player.
class SoundCues {
public:
    SoundCues(SoundPlayer& player, RandomSource& random, SoundState& state)
        : player_(player), random_(random), state_(state)
    {
    }

    // Plays a file of the sound folder and keeps what it reported.
    SoundPlayResult PlaySound(const QString& fileName);

    // The answer sounds: a random recording of their category. The fourth
    // failure in a row is reported.
    AnswerSoundFailure PlayCorrectSound();
    AnswerSoundFailure PlayWrongSound();

    // The other cues stay silent when they fail.
    void PlayWarningSound();
    void PlayLevelRecordSound();
    void PlayFinalLevelSound();
    void PlayPersonalBestSound();
    void PlayNoRecordSound();

    // A recording of a category picked at random, as a file name; a
    // category without recordings names no file and its play fails.
    QString randomRecording(int category);

private:
    AnswerSoundFailure playAnswerSound(int category);

    SoundPlayer& player_;
    RandomSource& random_;
    SoundState& state_;
};
