/*
 * Tests the virtual timers of FakeClock and the program's FileWait. FakeClock::advance moves one
 * virtual time forward and runs each due handler at the moment it falls due, so a handler reading
 * elapsedMilliseconds sees its own moment. The tests fix the rules the fakes keep: timers due
 * together fire in creation order, re-enabling a running timer keeps its count, a new interval
 * restarts it, a handler is not re-entered, and a timer may die in its own handler. The date, time
 * of day and tick count all move with the same advance. QtTimerFactory's real timers are checked
 * against the same interval rules.
 */
#include "platform/SystemServices.h"
#include "platform/fakes/FakeClock.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// One firing: which timer and the virtual time it saw; the defaulted == lets whole lists be
// compared.
struct Fired {
    QString timer;
    qint64 at;
    bool operator==(const Fired&) const = default;
};

TEST(VirtualTimers, FireInTimeOrderAtTheirOwnMoments)
{
    FakeClock clock;
    QList<Fired> fired;
    auto fast = clock.createTimer();
    auto slow = clock.createTimer();
    fast->setInterval(100);
    slow->setInterval(250);
    fast->setHandler([&] { fired.append({"fast", clock.elapsedMilliseconds()}); });
    slow->setHandler([&] { fired.append({"slow", clock.elapsedMilliseconds()}); });
    fast->setEnabled(true);
    slow->setEnabled(true);

    // Fast falls due at 100, 200, 300, 400 and 500, slow at 250 and 500; at 500 both are due and
    // fast, made first, goes first.
    clock.advance(500);

    const QList<Fired> expected = {{"fast", 100}, {"fast", 200}, {"slow", 250}, {"fast", 300},
                                   {"fast", 400}, {"fast", 500}, {"slow", 500}};
    EXPECT_EQ(fired, expected); // timers due together fire in the order they were made
    EXPECT_EQ(clock.elapsedMilliseconds(), 500);
}

TEST(VirtualTimers, OneShotStageSwitchesItselfOffAndRestartsOnNewInterval)
{
    FakeClock clock;
    int ticks = 0;
    auto stage = clock.createTimer();
    stage->setInterval(300);
    stage->setHandler([&] {
        ++ticks;
        stage->setEnabled(false);
    });
    stage->setEnabled(true);
    clock.advance(200);
    // At 200 the timer is still on, so its count from 0 goes on and it fires at 300, not at 500.
    stage->setEnabled(true); // already on: the count goes on
    clock.advance(100);
    EXPECT_EQ(ticks, 1);
    // The handler switched it off, so a long advance brings no second tick.
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);

    stage->setEnabled(true);
    clock.advance(200);
    // Re-enabled at the new start and counted 200, the timer starts over here; it fires only after
    // 300 more, not 100.
    stage->setInterval(300); // a new interval restarts the count
    clock.advance(200);
    EXPECT_EQ(ticks, 1);
    clock.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(VirtualTimers, HandlerThatLetsEventsRunDoesNotReenterItself)
{
    FakeClock clock;
    int depth = 0, deepest = 0, ticks = 0;
    auto timer = clock.createTimer();
    timer->setInterval(10);
    timer->setHandler([&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)
            clock.advance(100); // a wait inside the handler
        --depth;
    });
    timer->setEnabled(true);
    clock.advance(10);
    EXPECT_EQ(deepest, 1);
}

TEST(VirtualTimers, TimerMayBeDestroyedByItsOwnHandler)
{
    FakeClock clock;
    auto timer = clock.createTimer();
    timer->setInterval(50);
    // The handler destroys the timer that is firing; advance must not touch it after the handler
    // returns.
    timer->setHandler([&] { timer.reset(); });
    timer->setEnabled(true);
    clock.advance(200);
    EXPECT_EQ(timer, nullptr);
}

TEST(VirtualTimers, ClockAndTickCounterMoveTogether)
{
    // Half a second before midnight: 1500 ms lands at 00:00:01.000 of the next day.
    FakeClock clock(QDateTime(QDate(2026, 12, 9), QTime(23, 59, 59, 500)));
    const std::uint32_t tick = clock.tickCount();
    clock.advance(1500);
    // The tick count is unsigned 32-bit, so the difference stays right even if it wraps.
    EXPECT_EQ(clock.tickCount() - tick, 1500u);
    EXPECT_EQ(clock.today(), QDate(2026, 12, 10));
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 1.0);
}

// The idle timer never gets an interval, and an interval of zero must never fire.
TEST(QtTimers, IntervalZeroNeverFiresAndEnabledTimerRepeats)
{
    QtTimerFactory factory;
    auto idle = factory.createTimer();
    auto busy = factory.createTimer();
    int idleTicks = 0, busyTicks = 0;
    idle->setHandler([&] { ++idleTicks; });
    busy->setHandler([&] { ++busyTicks; });
    idle->setEnabled(true);
    busy->setInterval(5);
    busy->setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    // Real time: waits for three ticks, up to 5 seconds.
    while (busyTicks < 3 && waited.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_GE(busyTicks, 3);
    EXPECT_EQ(idleTicks, 0);
}
} // namespace

#include "platform/Waiting.h"
#include "platform/fakes/FakePlatform.h"

#include <QLineEdit>

namespace {
// A key typed while another computer holds a file reaches the screen only
// once the wait is over; the pointer shows the wait.
TEST(FileWait, LetsEventsRunForTheWholeWaitAlsoAcrossMidnightAndHoldsTheKeys)
{
    // The second start makes the 5-second wait cross midnight.
    for (const QTime start : {QTime(10, 0), QTime(23, 59, 59, 500)}) {
        FakeClock clock(QDateTime(QDate(2026, 12, 9), start));
        FakeProgramControl program;
        ProgramHold hold;
        QLineEdit typing;
        // onWait stands in for letting events run: at 1000 ms a key is typed, the hold gets its
        // posted events, and the virtual clock moves by the asked step.
        program.onWait = [&](int milliseconds) {
            if (clock.elapsedMilliseconds() == 1000)
                QTest::keyClick(&typing, 'a');
            QCoreApplication::sendPostedEvents(&hold);
            clock.advance(milliseconds);
        };
        {
            FileWait wait({hold, clock, program});
            wait.wait(5);
            // During the wait the key is held, so the field is still empty.
            EXPECT_EQ(typing.text(), QString());
            EXPECT_EQ(program.busyPointers, 1);
        }
        EXPECT_EQ(program.busyPointers, 0); // the pointer as it was
        EXPECT_GE(clock.elapsedMilliseconds(), 5000);
        // The wait ends on its first step past 5000 ms.
        EXPECT_LT(clock.elapsedMilliseconds(), 5100);
        // Once the wait is over, the held key is let through.
        QCoreApplication::sendPostedEvents(&hold);
        EXPECT_EQ(typing.text(), QStringLiteral("a"));
    }
}
} // namespace
