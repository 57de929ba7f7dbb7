#pragma once
// Software mixer: channels over shared PCM buffers, mixed into 16-bit mono. The SDL audio
// callback drives it; tests drive it by calling mix() themselves.
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include "platform/sound.hpp"

namespace plat {

// Turns a loud sum down as a whole so it never passes kCeiling, without squaring its tops: the
// sound comes out kLookAhead samples late, so the gain is already down, smoothly, when a peak
// comes out, and it comes back over about kReleaseMs. With no peak near, samples pass untouched.
class Limiter {
 public:
  static constexpr int kRate = 44100;
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  static constexpr int kLookAhead = 126;     // 2.9 ms
  static constexpr double kReleaseMs = 150;
  Limiter();
  void process(const float* in, std::int16_t* out, int frames);

 private:
  // The gain is the loudest sample's gain held over the look-ahead and smoothed by two moving
  // averages of kBox samples, in fixed point so that at rest it is exactly 1.
  static constexpr int kBox = 64;
  static constexpr int kSpan = 2 * kBox - 1;  // samples one gain value reaches: kLookAhead + 1
  static constexpr int kRing = 128;           // holds kSpan samples, a power of two
  static constexpr std::int32_t kOne = std::int32_t{1} << 24;  // a gain of 1
  static constexpr std::int64_t kFull = std::int64_t{kOne} * kBox * kBox;  // both sums at rest
  static_assert(kLookAhead == kSpan - 1 && kSpan <= kRing);
  struct Peak {
    std::uint32_t at;
    float level;
  };
  std::array<float, kRing> delay_{};
  std::array<Peak, kRing> peaks_{};  // the loud samples still ahead, each louder than the next
  std::uint32_t peakHead_ = 0, peakEnd_ = 0;
  std::array<std::int32_t, kBox> box1_{}, box2_{};
  std::int32_t sum1_ = 0;
  std::int64_t sum2_ = 0;
  double cut_ = 0;  // how far below 1 the gain is held, shrinking back to 0 by decay_ a sample
  double decay_;
  std::uint32_t now_ = 0;
  int boxAt_ = 0;
};

class Mixer : public SoundService {
 public:
  static constexpr int kRate = Limiter::kRate;
  Mixer();
  ~Mixer() override;
  void add(const std::string& name, std::shared_ptr<const PcmSound> pcm) override;
  bool has(const std::string& name) const override;
  ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;

  // Fills `frames` samples, through the limiter, so nothing ever clips; the sound comes out
  // Limiter::kLookAhead samples after the voices play it.
  void mix(std::int16_t* out, int frames);
  static constexpr float kCeiling = Limiter::kCeiling;
  int activeChannels() const;
  double masterVolume = 1;

 private:
  class Voice;
  mutable std::mutex mu_;  // the audio thread mixes while the game thread plays and stops
  std::unordered_map<std::string, std::shared_ptr<const PcmSound>> sounds_;
  std::vector<std::shared_ptr<Voice>> active_;
  std::vector<float> acc_;
  Limiter limiter_;
};

}  // namespace plat
