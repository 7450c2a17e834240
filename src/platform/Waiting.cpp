/*
 * Holds the program and shows the busy pointer for the wait's lifetime; a wait polls the clock
 * between 20 ms slices of event handling.
 */
#include "platform/Waiting.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr int kWaitSliceMilliseconds = 20;
} // namespace

FileWait::FileWait(const WaitServices& services) : hold_(services.hold), services_(services)
{
    services_.program.showBusyPointer(true);
}

FileWait::~FileWait() { services_.program.showBusyPointer(false); }

void FileWait::wait(double seconds)
{
    const double start = services_.clock.secondsSinceMidnight();
    for (;;) {
        double passed = services_.clock.secondsSinceMidnight() - start;
        // A negative difference means midnight passed: start 86399.5 and now 0.5 give -86399, plus
        // a day is 1.0 second.
        if (passed < 0)
            passed += kSecondsPerDay;
        if (passed >= seconds)
            return;
        services_.program.letEventsRunFor(kWaitSliceMilliseconds);
    }
}
