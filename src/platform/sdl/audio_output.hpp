#pragma once
// Feeds a Mixer to the sound card: 44.1 kHz mono, 16-bit, 1024-sample buffers.
#include <SDL.h>
#include <string>
#include "platform/mixer.hpp"

namespace plat::sdl {

class AudioOutput {
 public:
  explicit AudioOutput(Mixer& mixer) : mixer_(mixer) {}
  ~AudioOutput() { close(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  bool open(std::string* err = nullptr);  // SDL audio must be initialised
  void close();
  bool isOpen() const { return dev_ != 0; }
  int bufferSamples() const { return samples_; }

 private:
  static void callback(void* self, Uint8* stream, int len);
  Mixer& mixer_;
  SDL_AudioDeviceID dev_ = 0;
  int samples_ = 0;
};

}  // namespace plat::sdl
