/*
 * Opens an SDL playback device whose callback pulls samples from the Mixer as the device needs
 * them. Opening an open device or closing a closed one does nothing.
 */
#include "platform/sdl/audio_output.hpp"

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
  // A device opens paused; without this the callback would not run.
  SDL_PauseAudioDevice(dev_, 0);
  return true;
}

void AudioOutput::close() {
  if (!dev_) return;
  SDL_CloseAudioDevice(dev_);
  dev_ = 0;
}

void AudioOutput::callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  // SDL gives the length in bytes: 2048 of them are 1024 samples.
  out->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), len / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace plat::sdl
