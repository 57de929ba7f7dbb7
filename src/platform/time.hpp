#pragma once
// Virtual-time scheduler: repeating timers, delayed calls and the display frame. Both
// backends drive it: headless by advancing it directly, the desktop on a fixed clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/clip.hpp"

namespace plat {

class TimeService;

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  Timer(TimeService& svc, double intervalMs, int repeatCount);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  void start();   // deadlines from now: now + interval, ...
  void stop();
  void reset();   // stop and set the count to 0
  // Held (its owner is off the display): no events, and the time held does not count toward
  // the next one. Holds nest; each hold needs its release.
  void hold();
  void release();
  bool held() const { return holds_ > 0; }
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double interval() const { return interval_; }
  int repeatCount() const { return repeat_; }  // 0: forever
  std::function<void()> onTick;
  std::function<void()> onComplete;
  double nextDeadline() const { return base_ + static_cast<double>(n_ + 1) * interval_; }

 private:
  friend class TimeService;
  void fire();
  TimeService* svc_;      // null once the service is gone
  double interval_;
  int repeat_;
  int count_ = 0;
  bool running_ = false;
  double base_ = 0;       // time of start
  std::int64_t n_ = 0;    // ticks since start: next deadline = base + (n+1) * interval
  std::uint64_t seq_ = 0; // start order, breaks ties between timers due at one instant
  int holds_ = 0;
  double heldAt_ = 0;     // when the hold began (or the start, if it started held)
};
using TimerPtr = std::shared_ptr<Timer>;

class TimeService {
 public:
  using CallId = std::uint64_t;
  // The game's tick and the display frame share this period, so a tick and its frame fall
  // on the same instant (the frame after the tick).
  static constexpr double kFrameMs = 33.3333333;
  // Events closer than this count as one instant (deadlines built two ways differ by an ulp).
  static constexpr double kSameInstantMs = 1e-6;

  TimeService() = default;
  ~TimeService();
  TimeService(const TimeService&) = delete;
  TimeService& operator=(const TimeService&) = delete;

  double now() const { return now_; }
  std::int64_t framesRun() const { return frames_; }
  double nextFrameTime() const { return static_cast<double>(frames_ + 1) * kFrameMs; }
  // Advances to the next display frame, running everything due up to and including it.
  void advanceFrame() { advanceTo(nextFrameTime() + kSameInstantMs); }
  TimerPtr createTimer(double intervalMs, int repeatCount);
  CallId delayedCall(double delayMs, std::function<void()> fn);
  void cancel(CallId id);
  // A held call waits; its delay resumes where it stood when released. Holds nest.
  void hold(CallId id);
  void release(CallId id);
  // Lets owners outlive the service safely: empty once the service is gone.
  std::weak_ptr<TimeService*> handle() const { return self_; }
  // Runs everything due up to `t` in time order; a display frame (every kFrameMs) comes after
  // the timers due at the same instant.
  void advanceTo(double t);
  void advance(double ms) { advanceTo(now_ + ms); }
  // Called for each display frame (the stage advances its timelines here).
  std::function<void()> onDisplayFrame;

 private:
  friend class Timer;
  double now_ = 0;
  std::int64_t frames_ = 0;
  std::uint64_t seq_ = 0;
  struct Call { CallId id; double due; std::function<void()> fn; int holds = 0; double heldAt = 0; };
  std::shared_ptr<TimeService*> self_ = std::make_shared<TimeService*>(this);
  std::vector<Call> calls_;
  std::vector<Timer*> timers_;     // every live timer
  std::vector<TimerPtr> running_;  // running timers stay alive until they stop
};

// The clip owns the timer: it holds while the clip is off the display and stops when the
// clip is dropped. The clip keeps the timer, so its handlers must not keep the clip.
inline void ownTimer(Clip& clip, const TimerPtr& timer) {
  clip.own({[timer] { timer->hold(); }, [timer] { timer->release(); }, [timer] { timer->stop(); }});
}
// The clip owns a pending delayed call: it waits while the clip is off the display and is
// cancelled when the clip is dropped.
inline void ownDelayedCall(Clip& clip, TimeService& time, TimeService::CallId id) {
  auto on = [w = time.handle(), id](void (TimeService::*op)(TimeService::CallId)) {
    return [w, id, op] {
      if (auto p = w.lock(); p && *p) ((*p)->*op)(id);
    };
  };
  clip.own({on(&TimeService::hold), on(&TimeService::release), on(&TimeService::cancel)});
}

}  // namespace plat
