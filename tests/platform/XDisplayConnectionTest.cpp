// The display's size asked of a real X server (x_display_test.sh), one that
// resets itself whenever its last client leaves, as an X server started for
// the program alone does, and as the whole-program tests' servers do.

#include "platform/DisplaySize.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstddef>

// A resetting server may close a connection it took between libxcb's look
// at the socket and its first write. This poll makes that moment certain:
// while a listening socket is armed, every poll of the program closes the
// connection waiting on it, after the real poll answered.
namespace {
int closingListener = -1;
} // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout)
{
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const auto realPoll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    const int ready = realPoll(fds, count, timeout);
    if (closingListener >= 0) {
        const int taken = accept(closingListener, nullptr, nullptr);
        if (taken >= 0)
            close(taken);
    }
    return ready;
}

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

// A listening socket for a display of its own, on Linux's abstract socket,
// which libxcb tries first; its number is put in DISPLAY.
int listenAsFreeDisplay()
{
    for (int display = 900; display < 1000; ++display) {
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const int nameLength =
            std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", display);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nameLength);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener, 16) == 0) {
            char displayName[16];
            std::snprintf(displayName, sizeof displayName, ":%d", display);
            setenv("DISPLAY", displayName, 1);
            return listener;
        }
        close(listener);
    }
    return -1;
}

// Were the broken pipe not ignored, the program would end silently here,
// before its first window, killed by SIGPIPE.
TEST(XDisplayConnection, AConnectionClosedBeforeTheFirstWriteIsARefusal)
{
    EXPECT_EXIT(
        {
            closingListener = listenAsFreeDisplay();
            if (closingListener < 0)
                std::_Exit(3);
            const XDisplayConnection asked;
            std::_Exit(asked.screenSize() ? 4 : 0);
        },
        testing::ExitedWithCode(0), "");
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
