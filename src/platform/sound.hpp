#pragma once
// Sound playback: named PCM sounds, channels with positions.
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct PcmSound {
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  double lengthMs() const { return samples.empty() ? 0 : 1000.0 * samples.size() / sampleRate; }
};

class Channel {
 public:
  virtual ~Channel() = default;
  virtual double position() const = 0;  // ms within the sound (after looping); kept after stop
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual void setVolume(double v) = 0;
  virtual double volume() const = 0;
};
using ChannelPtr = std::shared_ptr<Channel>;

class SoundService {
 public:
  virtual ~SoundService() = default;
  virtual void add(const std::string& name, std::shared_ptr<const PcmSound> pcm) = 0;
  virtual bool has(const std::string& name) const = 0;
  // loops: times the sound plays in all (0 or 1: once). An unknown name gives a silent,
  // stopped channel, never null.
  virtual ChannelPtr play(const std::string& name, double startMs, int loops, double volume) = 0;
};

}  // namespace plat
