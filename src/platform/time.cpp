/*
 * Runs timers and delayed calls against a virtual clock that moves only when advanceTo is called.
 * Each pass of its loop picks the earliest due event, moves the clock to that deadline and runs
 * the handler, so whatever a handler schedules joins the next pass. Timers register by raw pointer
 * for as long as they live, while the service also shares ownership of started ones. A timer that
 * outlives the service finds its pointer nulled and can no longer start.
 */
#include "platform/time.hpp"
#include <algorithm>

namespace plat {

Timer::Timer(TimeService& svc, double intervalMs, int repeatCount)
    : svc_(&svc), interval_(intervalMs > 0 ? intervalMs : 0), repeat_(std::max(0, repeatCount)) {
  svc.timers_.push_back(this);
}

Timer::~Timer() {
  if (!svc_) return;
  auto& v = svc_->timers_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::start() {
  if (running_ || !svc_) return;
  running_ = true;
  base_ = svc_->now_;
  heldAt_ = base_;
  // Deadlines restart here but count_ survives: stopped after 2 of 5 repeats, a timer has 3 left
  // unless reset() is called.
  n_ = 0;
  seq_ = ++svc_->seq_;
  if (auto self = weak_from_this().lock()) svc_->running_.push_back(std::move(self));
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  if (!svc_) return;
  auto& v = svc_->running_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) {
      TimerPtr keep = std::move(v[i]);  // may be the last reference: release after erasing
      v.erase(v.begin() + static_cast<long>(i));
      return;
    }
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::hold() {
  if (holds_++ == 0) heldAt_ = svc_ ? svc_->now_ : 0;
}

void Timer::release() {
  if (holds_ == 0 || --holds_ > 0) return;
  // With interval 100, started at 0, held at 30 and released at 80, base_ becomes 50 and the next
  // tick falls at 150.
  if (running_ && svc_) base_ += svc_->now_ - heldAt_;
}

void Timer::fire() {
  // Advanced before the handler, so a stop() and start() inside it leaves n_ at 0.
  ++n_;
  ++count_;
  if (onTick) {
    auto h = onTick;  // the handler may replace or drop itself
    h();
  }
  // A handler that stopped the timer itself gets no onComplete.
  if (repeat_ > 0 && count_ >= repeat_ && running_) {
    stop();
    if (onComplete) {
      auto h = onComplete;
      h();
    }
  }
}

TimeService::~TimeService() {
  *self_ = nullptr;
  // Detaching first keeps stop() and ~Timer from touching these lists while handlers are destroyed
  // below.
  for (Timer* t : timers_) {
    t->svc_ = nullptr;
    t->running_ = false;
  }
  // Drop handlers before the timers go: they may hold clips that hold timers.
  std::vector<TimerPtr> running;
  running.swap(running_);
  for (auto& t : running) {
    t->onTick = nullptr;
    t->onComplete = nullptr;
  }
}

TimerPtr TimeService::createTimer(double intervalMs, int repeatCount) {
  return std::make_shared<Timer>(*this, intervalMs, repeatCount);
}

TimeService::CallId TimeService::delayedCall(double delayMs, std::function<void()> fn) {
  CallId id = ++seq_;  // shares the timers' counter so equal deadlines keep their order
  // A negative delay counts as 0.
  calls_.push_back({id, now_ + std::max(0.0, delayMs), std::move(fn)});
  return id;
}

void TimeService::cancel(CallId id) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; }),
               calls_.end());
}

void TimeService::hold(CallId id) {
  for (Call& c : calls_)
    if (c.id == id && c.holds++ == 0) c.heldAt = now_;
}

void TimeService::release(CallId id) {
  for (Call& c : calls_)
    if (c.id == id && c.holds > 0 && --c.holds == 0) c.due += now_ - c.heldAt;
}

void TimeService::advanceTo(double t) {
  while (true) {
    // Earliest due among running timers and delayed calls; ties go by scheduling order.
    Timer* bestTimer = nullptr;
    int bestCall = -1;
    double bestDue = 0;
    std::uint64_t bestSeq = 0;
    auto better = [&](double due, std::uint64_t seq) {
      return (!bestTimer && bestCall < 0) || due < bestDue || (due == bestDue && seq < bestSeq);
    };
    for (Timer* tm : timers_) {
      // A zero interval would stay due at one instant and the loop would never end.
      if (!tm->running_ || tm->holds_ > 0 || tm->interval_ <= 0) continue;
      double due = tm->nextDeadline();
      if (due <= t && better(due, tm->seq_)) {
        bestTimer = tm;
        bestCall = -1;
        bestDue = due;
        bestSeq = tm->seq_;
      }
    }
    for (size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i].holds > 0) continue;
      double due = calls_[i].due;
      if (due <= t && better(due, calls_[i].id)) {
        bestTimer = nullptr;
        bestCall = static_cast<int>(i);
        bestDue = due;
        bestSeq = calls_[i].id;
      }
    }
    double frameDue = nextFrameTime();
    bool haveEvent = bestTimer || bestCall >= 0;
    // The frame comes after everything due at (about) the same instant.
    bool frameFirst = frameDue <= t && (!haveEvent || frameDue + kSameInstantMs < bestDue);
    if (frameFirst) {
      // An event up to kSameInstantMs later may have run first, so the clock must not step back.
      now_ = std::max(now_, frameDue);
      ++frames_;
      if (onDisplayFrame) {
        auto h = onDisplayFrame;
        h();
      }
      continue;
    }
    if (!haveEvent) break;
    now_ = std::max(now_, bestDue);
    if (bestTimer) {
      // Stopping inside fire() can drop the service's reference while members are still in use.
      TimerPtr keep = bestTimer->weak_from_this().lock();
      bestTimer->fire();
    } else {
      // Taken out before running, since fn may add or cancel calls and so shift calls_.
      std::function<void()> fn = std::move(calls_[bestCall].fn);
      calls_.erase(calls_.begin() + bestCall);
      if (fn) fn();
    }
  }
  now_ = std::max(now_, t);
}

}  // namespace plat
