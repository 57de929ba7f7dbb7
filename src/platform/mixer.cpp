#include "platform/mixer.hpp"
#include <algorithm>
#include <cmath>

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
  // The gain drops to exactly what keeps this sample at the ceiling and climbs back slowly,
  // so a pile of explosions keeps its shape and the music under it only dips. Below the
  // ceiling, with the gain back at 1, samples pass untouched.
  static const float recover = static_cast<float>(1 - std::exp(-1000.0 / (kReleaseMs * kRate)));
  float g = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    const float x = acc_[i];
    const float a = std::fabs(x);
    const float most = a > kCeiling ? kCeiling / a : 1.f;
    g = std::min(most, g + (1.f - g) * recover);
    const float v = std::clamp(x * g, -kCeiling, kCeiling);  // float rounding at the edge
    out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.f));
  }
  limiterGain_ = g;
}

}  // namespace plat
