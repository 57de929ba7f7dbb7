#pragma once
// Software mixer: channels over shared PCM buffers, mixed into 16-bit mono. The SDL audio
// callback drives it; tests drive it by calling mix() themselves.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include "platform/sound.hpp"

namespace plat {

class Mixer : public SoundService {
 public:
  static constexpr int kRate = 44100;
  Mixer();
  ~Mixer() override;
  void add(const std::string& name, std::shared_ptr<const PcmSound> pcm) override;
  bool has(const std::string& name) const override;
  ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;

  // Fills `frames` samples. A sum that would pass kCeiling is turned down as a whole by a
  // limiter (at once on the way up, over about kReleaseMs back), so nothing ever clips.
  void mix(std::int16_t* out, int frames);
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  static constexpr double kReleaseMs = 150;
  int activeChannels() const;
  double masterVolume = 1;

 private:
  class Voice;
  mutable std::mutex mu_;  // the audio thread mixes while the game thread plays and stops
  std::unordered_map<std::string, std::shared_ptr<const PcmSound>> sounds_;
  std::vector<std::shared_ptr<Voice>> active_;
  std::vector<float> acc_;
  float limiterGain_ = 1;
};

}  // namespace plat
