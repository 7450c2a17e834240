#include "platform/DisplaySize.h"

#include <xcb/xcb.h>

#include <csignal>

#include <chrono>
#include <thread>

namespace {
constexpr int kTries = 10;
constexpr std::chrono::milliseconds kPause{20};

// A resetting server may close the connection between libxcb's look at the
// socket and its first write; that write must fail as a refusal does,
// tried again, not end the program before its first window.
class BrokenPipeIgnored {
public:
    BrokenPipeIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~BrokenPipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
    BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
    BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

private:
    struct sigaction previous_ {};
};
} // namespace

XDisplayConnection::XDisplayConnection()
{
    const BrokenPipeIgnored whileConnecting;
    int screenNumber = 0;
    for (int tries = 0; tries < kTries; ++tries) {
        if (tries > 0) {
            xcb_disconnect(connection_);
            std::this_thread::sleep_for(kPause);
        }
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (!xcb_connection_has_error(connection_))
            break;
    }
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int skipped = 0; skipped < screenNumber && screen.rem > 0; ++skipped)
        xcb_screen_next(&screen);
    if (screen.rem > 0)
        screenSize_ = QSize(screen.data->width_in_pixels, screen.data->height_in_pixels);
}

XDisplayConnection::~XDisplayConnection() { xcb_disconnect(connection_); }
