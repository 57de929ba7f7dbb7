#pragma once
// Feeds a Mixer to the sound card: 44.1 kHz mono, 16-bit, 1024-sample buffers.
#include <SDL.h>
#include <memory>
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

// While alive, whatever the process writes on stderr (fd 2) goes nowhere. The sound libraries
// print their own errors there (ALSA, eight lines when there is no card) and cannot be told
// not to through SDL.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Starts SDL's sound and opens the card for the mixer, the libraries kept quiet; null with
// SDL's reason in `why` when there is no sound to be had.
std::unique_ptr<AudioOutput> openSound(Mixer& mixer, std::string* why);

}  // namespace plat::sdl
