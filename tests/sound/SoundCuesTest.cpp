/*
 * Checks the cues SoundCues plays from the state's sound table and folder. A category picks one of
 * its listed recordings by a random number, fixed cues play set files, and answer sounds report
 * failures that EndOnFailure counts. The fixture lists three recordings for the second
 * correct-answer cue and one for the second wrong-answer cue.
 */
#include "sound/SoundCues.h"

#include "foundation/FailurePolicy.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace {
class Cues : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.state.SoundFolder = "/data/音フォルダ/";
        SoundTable& table = test.state.Sounds;
        table[1][CorrectSound2] = "a";
        table[2][CorrectSound2] = "b";
        table[3][CorrectSound2] = "c";
        table[kSoundCountRow][CorrectSound2] = "3";
        table[1][WrongSound2] = "batu";
        table[kSoundCountRow][WrongSound2] = "1";
    }
    TestContext test;
    // Made before SetUp fills the table, so these tests rely on the table being read at each play.
    SoundCues cues = test.context.soundCues();
};

TEST_F(Cues, CategoryRecordingIsPickedUniformlyByTheRandomNumber)
{
    // The values fall just either side of each third: 0.33 still gives a, 0.34 gives b, and 0.67
    // gives c.
    test.random.values = {0.0, 0.33, 0.34, 0.66, 0.67, 0.999};
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(cues.PlayCorrectSound());
    const QString folder = "/data/音フォルダ/";
    EXPECT_EQ(test.sound.played, QStringList({folder + "a.wav", folder + "a.wav", folder + "b.wav",
                                              folder + "b.wav", folder + "c.wav", folder + "c.wav"}));
}

TEST_F(Cues, FixedCuesPlayTheirFiles)
{
    cues.PlayWarningSound();
    cues.PlayLevelRecordSound();
    cues.PlayFinalLevelSound();
    const QString folder = "/data/音フォルダ/";
    EXPECT_EQ(test.sound.played, QStringList({folder + "警告1.wav", folder + "最高1.wav", folder + "合格.wav"}));
}

TEST_F(Cues, ThreeFailedAnswerSoundsPassSilentlyTheFourthEndsTheProgram)
{
    // What the program does with each answer sound.
    const auto play = [this](AnswerSoundFailure failure) { EndOnFailure(test.context, failure); };
    test.sound.failAll = true;
    for (int i = 0; i < 3; ++i)
        play(cues.PlayWrongSound());
    EXPECT_TRUE(test.dialogs.messages.isEmpty());
    EXPECT_EQ(test.state.LastSoundResult, "no output device");

    test.sound.failAll = false;
    play(cues.PlayCorrectSound()); // one that plays starts the count again
    test.sound.failAll = true;
    for (int i = 0; i < 3; ++i)
        play(cues.PlayCorrectSound());
    cues.PlayWarningSound(); // the other cues do not count
    EXPECT_TRUE(test.dialogs.messages.isEmpty());

    // The fourth answer failure in a row ends the program, after one message that carries the
    // sound error text.
    EXPECT_THROW(play(cues.PlayWrongSound()), ProgramEnded);
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_EQ(test.dialogs.messages[0].text, "音声がでません。先生を呼びなさい。\r\nno output device");
    EXPECT_EQ(test.dialogs.messages[0].title, "音声エラー");
}

TEST_F(Cues, CategoryWithoutRecordingsNamesNoFile)
{
    test.state.Sounds[kSoundCountRow][CorrectSound2] = "0";
    test.state.Sounds[1][CorrectSound2] = "";
    EXPECT_FALSE(cues.PlayCorrectSound());
    // With a count of 0 the file name is empty, and only the extension remains.
    EXPECT_EQ(test.sound.played, QStringList({"/data/音フォルダ/.wav"}));
    EXPECT_EQ(cues.randomRecording(PersonalBestSound2), ".wav"); // never listed
}
} // namespace
