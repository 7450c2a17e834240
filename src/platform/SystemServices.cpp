/*
 * Real clock, timers and random source: the clock gives wall time and a monotonic millisecond
 * count, timers wrap a QTimer behind their own enable flag, and the random source seeds a 64-bit
 * Mersenne Twister from a time value.
 */
#include "platform/SystemServices.h"

#include <QTimer>

#include <chrono>
#include <cstring>

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::uint32_t SystemClock::tickCount() const
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating to 32 bits wraps the count about every 49.7 days (2^32 ms), and the steady
    // clock's epoch is unspecified, so only differences between counts mean anything.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

namespace {
class QtTimer final : public Timer {
public:
    QtTimer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler_)
                handler_();
        });
    }
    void setInterval(int milliseconds) override
    {
        timer_.setInterval(milliseconds);
        applyState();
    }
    int interval() const override { return timer_.interval(); }
    void setEnabled(bool enabled) override
    {
        // Enabling a timer that is already enabled returns here, so its running countdown is not
        // restarted.
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        applyState();
    }
    bool isEnabled() const override { return enabled_; }
    void setHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    // QTimer fires continuously at interval 0; these timers never do.
    void applyState()
    {
        if (enabled_ && timer_.interval() > 0)
            timer_.start();
        else
            timer_.stop();
    }

    QTimer timer_;
    bool enabled_ = false;
    std::function<void()> handler_;
};
} // namespace

std::unique_ptr<Timer> QtTimerFactory::createTimer() { return std::make_unique<QtTimer>(); }

void StdRandomSource::seed(double secondsSinceMidnight)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof secondsSinceMidnight);
    // The double's bit pattern seeds the engine rather than a truncated integer, so seeds a
    // fraction of a second apart give different sequences.
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    engine_.seed(bits);
}

double StdRandomSource::next() { return uniform_(engine_); }
