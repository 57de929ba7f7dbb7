#include "platform/mixer.hpp"
#include <algorithm>
#include <cmath>
#if defined(__SSE__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace plat {

// A playing sound. Each loop restarts at the start offset. Sounds at another rate are
// stepped through at their own rate, nearest sample.
class Mixer::Voice : public Channel {
 public:
  Voice(std::mutex& mu, std::shared_ptr<const PcmSound> pcm, double startMs, int loops, double volume)
      : mu_(mu), pcm_(std::move(pcm)), loopsLeft_(std::max(1, loops)), volume_(volume) {
    double rate = pcm_ ? pcm_->sampleRate : kRate;
    std::size_t n = pcm_ ? pcm_->samples.size() : 0;
    start_ = std::min(n, static_cast<std::size_t>(std::max(0.0, startMs) * rate / 1000.0));
    pos_ = static_cast<double>(start_);
    step_ = rate / kRate;
    done_ = n == 0 || start_ >= n;
  }
  double position() const override {
    std::lock_guard<std::mutex> lock(mu_);
    double rate = pcm_ ? pcm_->sampleRate : kRate;
    return pos_ * 1000.0 / rate;
  }
  void stop() override {
    std::lock_guard<std::mutex> lock(mu_);
    done_ = true;
  }
  bool playing() const override {
    std::lock_guard<std::mutex> lock(mu_);
    return !done_;
  }
  void setVolume(double v) override {
    std::lock_guard<std::mutex> lock(mu_);
    volume_ = v;
  }
  double volume() const override {
    std::lock_guard<std::mutex> lock(mu_);
    return volume_;
  }

  // Called with the mixer's lock held.
  bool mixInto(float* acc, int frames, double master) {
    if (done_) return false;
    const auto& s = pcm_->samples;
    const double n = static_cast<double>(s.size());
    const float g = static_cast<float>(volume_ * master);
    for (int i = 0; i < frames; ++i) {
      acc[i] += g * s[static_cast<std::size_t>(pos_)];
      pos_ += step_;
      if (pos_ >= n) {
        if (--loopsLeft_ <= 0) {
          pos_ = n;  // rests at the end
          done_ = true;
          return false;
        }
        pos_ = static_cast<double>(start_) + (pos_ - n);
      }
    }
    return true;
  }

 private:
  std::mutex& mu_;
  std::shared_ptr<const PcmSound> pcm_;
  std::size_t start_ = 0;
  double pos_ = 0, step_ = 1;
  int loopsLeft_;
  double volume_;
  bool done_ = false;
};

Mixer::Mixer() { active_.reserve(64); acc_.reserve(4096); }
Mixer::~Mixer() = default;

void Mixer::add(const std::string& name, std::shared_ptr<const PcmSound> pcm) {
  std::lock_guard<std::mutex> lock(mu_);
  sounds_[name] = std::move(pcm);
}

bool Mixer::has(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mu_);
  return sounds_.count(name) > 0;
}

ChannelPtr Mixer::play(const std::string& name, double startMs, int loops, double volume) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = sounds_.find(name);
  auto v = std::make_shared<Voice>(mu_, it == sounds_.end() ? nullptr : it->second, startMs, loops, volume);
  if (it != sounds_.end() && v->mixInto(nullptr, 0, 0)) active_.push_back(v);
  return v;
}

int Mixer::activeChannels() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(active_.size());
}

void Mixer::mix(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mu_);
  if (static_cast<int>(acc_.size()) < frames) acc_.resize(frames);
  std::fill(acc_.begin(), acc_.begin() + frames, 0.f);
  for (std::size_t i = 0; i < active_.size();) {
    if (active_[i]->mixInto(acc_.data(), frames, masterVolume)) {
      ++i;
    } else {
      active_[i] = std::move(active_.back());
      active_.pop_back();
    }
  }
  limiter_.process(acc_.data(), out, frames);
}

Limiter::Limiter() : decay_(std::exp(-1000.0 / (kReleaseMs * kRate))) {
  box1_.fill(kOne);
  box2_.fill(kOne * kBox);
  sum1_ = kOne * kBox;
  sum2_ = kFull;
}

namespace {
// Rounds to nearest as std::lrint does, in one instruction where lrint is a library call.
std::int16_t toPcm(float v) {
#if defined(__SSE__) || defined(_M_X64)
  return static_cast<std::int16_t>(_mm_cvtss_si32(_mm_set_ss(v * 32767.f)));
#else
  return static_cast<std::int16_t>(std::lrint(v * 32767.f));
#endif
}
}  // namespace

void Limiter::process(const float* in, std::int16_t* out, int frames) {
  constexpr std::uint32_t kMask = kRing - 1;
  constexpr double kBackAtOne = 1.0 / (1 << 16);  // the last step back to 1, too small to hear
  // The state lives in locals through the loop, in registers: stores into the rings could
  // alias the fields and would make the compiler write them back on every sample.
  std::uint32_t now = now_, head = peakHead_, end = peakEnd_;
  std::int32_t sum1 = sum1_;
  std::int64_t sum2 = sum2_;
  double cut = cut_;
  int boxAt = boxAt_;
  bool rest = sum2 == kFull && head == end;
  for (int i = 0; i < frames; ++i) {
    const float x = in[i];
    const float a = std::fabs(x);
    const std::uint32_t t = now++;
    const float late = delay_[(t - kLookAhead) & kMask];
    delay_[t & kMask] = x;
    if (rest && a <= kCeiling) {
      out[i] = toPcm(late);
      continue;
    }
    // The loudest sample of the last kSpan: each gain value must keep it under the ceiling
    // from when it comes in until it goes out.
    if (head != end && t - peaks_[head & kMask].at >= kSpan) ++head;
    if (a > kCeiling) {
      while (head != end && peaks_[(end - 1) & kMask].level <= a) --end;
      peaks_[end++ & kMask] = {t, a};
    }
    const double hold = head == end ? 1.0 : kCeiling / static_cast<double>(peaks_[head & kMask].level);
    cut *= decay_;
    if (cut < kBackAtOne) cut = 0;
    cut = std::max(cut, 1 - hold);
    // Every value the two averages take in over the look-ahead is at most the gain the
    // sample going out needs, so their mean is too: the gain slopes down ahead of a peak.
    const auto q = static_cast<std::int32_t>((1 - cut) * kOne);
    sum1 += q - box1_[boxAt];
    box1_[boxAt] = q;
    sum2 += sum1 - box2_[boxAt];
    box2_[boxAt] = sum1;
    boxAt = (boxAt + 1) & (kBox - 1);
    const auto v = static_cast<float>(late * (static_cast<double>(sum2) / kFull));
    out[i] = toPcm(std::clamp(v, -kCeiling, kCeiling));  // a safety: the gain already sees to it
    rest = sum2 == kFull && head == end;
  }
  now_ = now;
  peakHead_ = head;
  peakEnd_ = end;
  sum1_ = sum1;
  sum2_ = sum2;
  cut_ = cut;
  boxAt_ = boxAt;
}

}  // namespace plat
