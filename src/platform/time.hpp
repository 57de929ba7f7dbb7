#pragma once
// Virtual-time scheduler: repeating timers, delayed calls and the display frame. Both
// backends drive it: headless by advancing it directly, the desktop on a fixed clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class TimeService;

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  Timer(TimeService& svc, double intervalMs, int repeatCount);
  void start();   // deadlines from now: now + interval, ...
  void stop();
  void reset();   // stop and set the count to 0
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double interval() const { return interval_; }
  int repeatCount() const { return repeat_; }  // 0: forever
  std::function<void()> onTick;
  std::function<void()> onComplete;

 private:
  friend class TimeService;
  TimeService& svc_;
  double interval_;
  int repeat_;
  int count_ = 0;
  bool running_ = false;
  double base_ = 0;       // time of start
  std::int64_t n_ = 0;    // ticks since start: next deadline = base + (n+1) * interval
  std::uint64_t generation_ = 0;
};
using TimerPtr = std::shared_ptr<Timer>;

class TimeService {
 public:
  using CallId = std::uint64_t;
  static constexpr double kFrameMs = 1000.0 / 30.0;

  double now() const { return now_; }
  TimerPtr createTimer(double intervalMs, int repeatCount);
  CallId delayedCall(double delayMs, std::function<void()> fn);
  void cancel(CallId id);
  // Runs everything due up to `t` in time order; a display frame (every kFrameMs) comes after
  // the timers due at the same instant.
  void advanceTo(double t);
  void advance(double ms) { advanceTo(now_ + ms); }
  // Called for each display frame (the stage advances its timelines here).
  std::function<void()> onDisplayFrame;

 private:
  friend class Timer;
  struct Pending;
  double now_ = 0;
  std::int64_t frames_ = 0;
  CallId nextId_ = 1;
  struct Call { CallId id; double due; std::function<void()> fn; };
  std::vector<Call> calls_;
  std::vector<std::weak_ptr<Timer>> timers_;
};

}  // namespace plat
