/*
 * Runs timers and delayed calls on a clock that the tests move by hand, and checks when callbacks
 * fire, in what order and how often. A test creates a timer, sets its callbacks, starts it and
 * advances the clock; the callbacks record times or letters that are compared afterwards.
 * Callbacks capture locals by reference, so those locals must live as long as the clock is being
 * moved.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/headless/headless_platform.hpp"

using plat::TimeService;

TEST(Timer, CompleteResetAndStartKeepsTheRhythm) {
  TimeService time;
  const double interval = 33.3333333;
  auto t = time.createTimer(interval, 100000);
  long ticks = 0;
  double at100000 = 0, at100001 = 0;
  t->onTick = [&] {
    ++ticks;
    if (ticks == 100000) at100000 = time.now();
    if (ticks == 100001) at100001 = time.now();
  };
  int completes = 0;
  // A shared pointer captured by the timer's own callback would form a cycle and keep the timer
  // alive, hence the weak one.
  std::weak_ptr<plat::Timer> w = t;
  t->onComplete = [&, w] {
    ++completes;
    auto self = w.lock();
    self->reset();
    self->start();
  };
  t->start();
  // The extra 1 absorbs rounding at the last deadline and is far below one interval, so exactly
  // one tick follows the restart.
  time.advanceTo(100001 * interval + 1);
  EXPECT_EQ(ticks, 100001);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(t->currentCount(), 1);
  EXPECT_TRUE(t->running());
  EXPECT_DOUBLE_EQ(at100000, 100000 * interval);  // deadlines do not drift
  EXPECT_NEAR(at100001 - at100000, interval, 1e-6);
}

TEST(Timer, RepeatCountStopAndRestart) {
  TimeService time;
  auto t = time.createTimer(10, 3);
  std::vector<double> at;
  int completes = 0;
  t->onTick = [&] { at.push_back(time.now()); };
  t->onComplete = [&] { ++completes; };
  t->start();
  t->start();  // already running: no second schedule
  time.advanceTo(100);
  EXPECT_EQ(at, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->running());

  t->reset();
  time.advanceTo(105);
  t->start();
  time.advanceTo(116);
  t->stop();  // count kept; the next start counts from its own moment
  time.advanceTo(200);
  t->start();
  time.advanceTo(212);
  // Restarted at 105, the timer ticks at 115 and is stopped at 116; started at 200, it ticks at
  // 210.
  EXPECT_EQ(at, (std::vector<double>{10, 20, 30, 115, 210}));
  EXPECT_EQ(t->currentCount(), 2);
}

TEST(Timer, DelayedCallsRunOnceInOrderAndCanBeCancelled) {
  TimeService time;
  std::string log;
  time.delayedCall(500, [&] { log += "b"; });
  auto id = time.delayedCall(200, [&] { log += "x"; });
  time.delayedCall(100, [&] {
    log += "a";
    time.delayedCall(0, [&] { log += "n"; });  // scheduled from a call: runs at once, after it
  });
  time.delayedCall(500, [&] { log += "c"; });  // same instant: scheduling order
  time.cancel(id);
  time.advanceTo(499.9);
  EXPECT_EQ(log, "an");
  time.advanceTo(500);
  EXPECT_EQ(log, "anbc");
  time.advanceTo(10000);
  EXPECT_EQ(log, "anbc");
}

TEST(Timer, DisplayFrameFollowsTheTickOfTheSameInstant) {
  plat::HeadlessPlatform hp;
  std::string log;
  hp.time.onDisplayFrame = [&] { log += "F"; };
  auto t = hp.time.createTimer(33.3333333, 0);
  t->onTick = [&] { log += "t"; };
  t->start();
  hp.tick(3);
  EXPECT_EQ(log, "tFtFtF");
  EXPECT_EQ(hp.time.framesRun(), 3);

  // A timer started mid-frame keeps its own phase.
  log.clear();
  hp.advance(10);
  auto u = hp.time.createTimer(33.3333333, 2);
  u->onTick = [&] { log += "u"; };
  u->start();
  hp.tick(3);
  // u starts 10 after a frame, so its ticks land 10 after the next two frames, between one F and
  // the following t.
  EXPECT_EQ(log, "tFutFutF");
}

TEST(Timer, DestroyedServiceLeavesTimersHarmless) {
  // Declared outside the block so that the timer outlives its service.
  plat::TimerPtr t;
  {
    TimeService time;
    t = time.createTimer(10, 0);
    t->start();
  }
  EXPECT_FALSE(t->running());
  t->start();  // no service: nothing to schedule on
  t->stop();
  EXPECT_FALSE(t->running());
}
