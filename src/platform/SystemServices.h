#pragma once
// The real clock, timers and random source: Qt Core and the standard
// library only, so that every layer may use them.

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "platform/Timer.h"

#include <random>

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::uint32_t tickCount() const override;
};

class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override;
};

class StdRandomSource final : public RandomSource {
public:
    void seed(double secondsSinceMidnight) override;
    double next() override;

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};
