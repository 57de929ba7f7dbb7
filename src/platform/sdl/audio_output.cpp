/*
 * Opens an SDL audio device whose callback pulls samples from the mixer, and mutes stderr while
 * the sound libraries start. SDL keeps a pointer to the output object, so that object must stay
 * alive until the device is closed. The callback runs on SDL's own thread, where the mixer's lock
 * keeps it apart from the game's calls.
 */
#include "platform/sdl/audio_output.hpp"
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace plat::sdl {

bool AudioOutput::open(std::string* err) {
  if (dev_) return true;
  SDL_AudioSpec want{}, have{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  // Insist on our format: SDL converts if the device differs, the mixer stays simple.
  dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!dev_) {
    if (err) *err = SDL_GetError();
    return false;
  }
  samples_ = have.samples;
  SDL_PauseAudioDevice(dev_, 0);
  return true;
}

void AudioOutput::close() {
  if (!dev_) return;
  // SDL lets a running callback finish first, so the mixer is not called after this.
  SDL_CloseAudioDevice(dev_);
  dev_ = 0;
}

void AudioOutput::callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  // The length is in bytes: 2048 bytes make 1024 mono samples.
  out->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), len / static_cast<int>(sizeof(std::int16_t)));
}

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0 && ::dup2(null, 2) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, 2);
  ::close(saved_);
}

std::unique_ptr<AudioOutput> openSound(Mixer& mixer, std::string* why) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  auto out = std::make_unique<AudioOutput>(mixer);
  if (!out->open(why)) return nullptr;
  return out;
}

}  // namespace plat::sdl
