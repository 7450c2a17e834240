#pragma once
#include <QSize>

#include <optional>

struct xcb_connection_t;

// A connection to the X server that asks it for the size in pixels of its
// default screen: needed before Qt starts, as Qt takes its scale factor
// only then. Keep it open until the application object has connected: an
// X server whose last client leaves resets itself, and refuses the next
// connection for that moment. For the same reason its own connection is
// tried again for a moment when refused.
class XDisplayConnection {
public:
    XDisplayConnection();
    ~XDisplayConnection();
    XDisplayConnection(const XDisplayConnection&) = delete;
    XDisplayConnection& operator=(const XDisplayConnection&) = delete;

    // None when no X server answers.
    std::optional<QSize> screenSize() const { return screenSize_; }

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<QSize> screenSize_;
};
