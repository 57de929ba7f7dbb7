// The game's synthesised sounds reach the sound card: SDL's disk driver writes what the
// mixer hands it, and a sound plus a music track must come out audible.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/registry.hpp"
#include "platform/mixer.hpp"
#include "platform/sdl/audio_output.hpp"

namespace {

// Reads the file as 16-bit samples in the machine's byte order. Halving the size drops an odd last
// byte, so the copy stays within both buffers.
std::vector<std::int16_t> readPcm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

// Covers from up to but not including to, and gives 0 for an empty range instead of dividing by
// zero.
double rms(const std::vector<std::int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0;
}

TEST(AudioOutput, ASoundAndAMusicTrackComeOutAudible) {
  // The process id keeps test runs at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("ld_audio_" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(file);
  // SDL picks its driver when the audio subsystem starts, so both variables must be set before
  // that.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();

  plat::Mixer mixer;
  assets::registerAllSounds(mixer);
  ASSERT_TRUE(mixer.has("s_Boom"));
  ASSERT_TRUE(mixer.has("s_Main"));
  {
    // The inner scope ends the output before SDL's audio is shut down, while the mixer it reads
    // from is still alive.
    plat::sdl::AudioOutput out(mixer);
    std::string err;
    ASSERT_TRUE(out.open(&err)) << err;
    mixer.play("s_Boom", 50, 1, 0.8);
    auto music = mixer.play("s_Main", 0, 999, 0.5);
    SDL_Delay(700);
    EXPECT_TRUE(music->playing());
    EXPECT_GT(music->position(), 0);
    out.close();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  auto pcm = readPcm(file.string());
  std::filesystem::remove(file);
  // 44100 / 4 is 11025 samples, enough for the loudness checks to mean something.
  ASSERT_GT(pcm.size(), 44100u / 4) << "the driver wrote too little";
  int loud = 0;
  for (auto v : pcm) loud += std::abs(v) > 500;
  // More than one sample in twenty must exceed 500 out of 32767, so a lone click would not pass.
  EXPECT_GT(loud, static_cast<int>(pcm.size() / 20));
  EXPECT_GT(rms(pcm, 0, pcm.size()), 300);
}

}  // namespace
