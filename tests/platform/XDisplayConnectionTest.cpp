// The display's size asked of a real X server (x_display_test.sh), one that
// resets itself whenever its last client leaves, as an X server started for
// the program alone does, and as the whole-program tests' servers do.

#include "platform/DisplaySize.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {
// A client that comes and goes, as a window tool of the tests does.
void connectAndLeave()
{
    int screen = 0;
    xcb_disconnect(xcb_connect(nullptr, &screen));
}

bool applicationConnects()
{
    int screen = 0;
    xcb_connection_t* application = xcb_connect(nullptr, &screen);
    const bool connected = !xcb_connection_has_error(application);
    xcb_disconnect(application);
    return connected;
}

TEST(XDisplayConnection, TheSizeIsAskedAlsoRightAfterTheLastClientLeft)
{
    for (int round = 0; round < 200; ++round) {
        connectAndLeave(); // the server resets now
        const XDisplayConnection asked;
        ASSERT_EQ(asked.screenSize(), QSize(1920, 1080)) << "round " << round;
    }
}

// The application connects right after the size was asked; were the
// asking connection gone by then, the server could be resetting.
TEST(XDisplayConnection, TheApplicationConnectsWhileTheAskingConnectionIsOpen)
{
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        const XDisplayConnection asked;
        refused += !applicationConnects();
    }
    EXPECT_EQ(refused, 0);
}
} // namespace
