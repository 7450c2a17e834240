/*
 * Checks the program start. StartProgram shows Firstfrm with the date, a waiting message and a 640
 * × 480 picture, sets the season colour, seeds the random source and detects the development
 * layout from the program folder. Settings are read and namesel is shown only on the first timer
 * tick, and Firstfrm closes along with its timer. A settings file that cannot be read ends the
 * program with status 1 after one message. StartRun and BASEFRM are checked for the event round
 * they run.
 */
#include "foundation/BASEFRM.h"
#include "foundation/Firstfrm.h"
#include "foundation/PictureView.h"
#include "foundation/RunStart.h"
#include "foundation/ScreenNames.h"

#include "support/SettingsFixture.h"
#include "support/TestContext.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.program.programFolder = SchoolTreePaths::programFolder;
        writeValidSchoolTree(test.files);
        test.navigator.registerScreen(ScreenNames::Firstfrm,
                                      [this] { return std::make_unique<Firstfrm>(test.context); });
        test.navigator.registerScreen(ScreenNames::namesel,
                                      [this] { return std::make_unique<RecordingScreen>(&nameSelections); });
    }
    Firstfrm& firstfrm() { return test.navigator.screen<Firstfrm>(ScreenNames::Firstfrm); }

    TestContext test; // starts 2026-12-09 10:00
    int nameSelections = 0;
};

TEST_F(StartUp, ShowsDateAndSeasonSeedsRandomThenHandsOverOnFirstTick)
{
    StartProgram(test.context);
    EXPECT_EQ(firstfrm().Label5->text(), QStringLiteral("令和8年 12月 09日（水）"));
    EXPECT_EQ(firstfrm().Label1->text(), "Just a moment, please.");
    EXPECT_EQ(firstfrm().Image1->picture().deviceIndependentSize(), QSizeF(640, 480));
    EXPECT_EQ(test.state.SeasonColour, QColor(192, 255, 192));
    // The seed comes from the clock's time of day: 10 × 3600 = 36000 seconds, plus 0.01.
    EXPECT_DOUBLE_EQ(test.random.seededWith, 10 * 3600 + 0.01); // after one round of events
    EXPECT_FALSE(test.state.DevelopmentLayout);
    EXPECT_EQ(test.state.SchoolName, ""); // nothing loaded before the tick
    EXPECT_EQ(nameSelections, 0);

    // 100 ms of test-clock time is enough for Firstfrm's timer to fire once.
    test.clock.advance(100);
    EXPECT_EQ(test.state.SchoolName, "みなも塾");
    EXPECT_EQ(nameSelections, 1);
    EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::namesel);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::Firstfrm));
    test.clock.advance(1000); // the timer went with its screen
    EXPECT_EQ(nameSelections, 1);
}

TEST_F(StartUp, MissingSettingsFileStopsBeforeTheNameSelection)
{
    // The read fails only on the first tick, not in StartProgram, which is why the throw is
    // expected from clock.advance.
    test.files.failures.insert(SchoolTreePaths::soundTable,
                               {FileError::Kind::NotFound, "No such file or directory"});
    StartProgram(test.context);
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the status and then rethrows, so EXPECT_THROW still sees
                // the ProgramEnded.
                test.clock.advance(100);
            } catch (const ProgramEnded& ended) {
                EXPECT_EQ(ended.exitStatus, 1);
                throw;
            }
        },
        ProgramEnded);
    ASSERT_EQ(test.dialogs.messages.size(), 1);
    EXPECT_TRUE(test.dialogs.messages[0].text.contains(SchoolTreePaths::soundTable));
    EXPECT_EQ(nameSelections, 0);
    EXPECT_FALSE(test.navigator.isLoaded(ScreenNames::Firstfrm)); // every screen closed
}

TEST_F(StartUp, DevelopmentFolderIsRecognised)
{
    // A program folder under /home is taken as the development layout.
    test.program.programFolder = "/home/PX0031/ミナモドリル";
    StartProgram(test.context);
    EXPECT_TRUE(test.state.DevelopmentLayout);
}

// The drill screen holds its run: a drill screen still loaded goes, and a
// new one comes for the new run.
TEST(RunStart, ClosesADrillScreenStillLoadedLetsEventsRunThenShowsANewOne)
{
    TestContext test;
    int eventRoundsAtShow = -1;
    test.navigator.registerScreen(ScreenNames::MainFrm, [&] {
        eventRoundsAtShow = test.program.processEventsCalls;
        return std::make_unique<RecordingScreen>();
    });
    // The address is kept so the test can tell that StartRun replaced the screen rather than
    // reusing it.
    const Screen* previous = &test.navigator.load(ScreenNames::MainFrm);

    StartRun(test.context);

    EXPECT_NE(&test.navigator.load(ScreenNames::MainFrm), previous);
    // The new MainFrm was created after exactly one processEvents round.
    EXPECT_EQ(eventRoundsAtShow, 1);
    EXPECT_EQ(test.navigator.frontScreen(), ScreenNames::MainFrm);
}

TEST(PleaseWait, CaptionAndLabelAndLetsEventsRunWhenLoaded)
{
    TestContext test;
    BASEFRM screen(test.context);
    EXPECT_EQ(screen.windowTitle(), "Form1");
    EXPECT_EQ(screen.Label19->text(), "Just a moment, please.");
    // Building BASEFRM runs one round of events.
    EXPECT_EQ(test.program.processEventsCalls, 1);
}
} // namespace
