#pragma once
// Tiny synthesis kit for the game's sounds and music: oscillators, envelopes, filtered
// noise, all writing into mono float buffers. Kept cheap: sounds are made at start-up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Fast sine from a shared table (phase in cycles).
inline const std::vector<float>& sineTable() {
  static const std::vector<float> t = [] {
    std::vector<float> v(4097);
    for (int i = 0; i <= 4096; ++i) v[i] = static_cast<float>(std::sin(kTwoPi * i / 4096.0));
    return v;
  }();
  return t;
}
inline float sine(double phase) {
  const auto& t = sineTable();
  double p = phase - std::floor(phase);
  double f = p * 4096.0;
  int i = static_cast<int>(f);
  float a = t[i], b = t[i + 1];
  return a + (b - a) * static_cast<float>(f - i);
}
// Sine of a phase already in [0, 1), through a table the caller fetched once.
inline float sineAt(const float* table, double phase) {
  double f = phase * 4096.0;
  int i = static_cast<int>(f);
  float a = table[i], b = table[i + 1];
  return a + (b - a) * static_cast<float>(f - i);
}
inline float saw(double phase) { double p = phase - std::floor(phase); return static_cast<float>(2.0 * p - 1.0); }
inline float square(double phase, double duty = 0.5) {
  double p = phase - std::floor(phase);
  return p < duty ? 1.f : -1.f;
}
inline float triangle(double phase) {
  double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// Deterministic white noise: sounds come out the same on every run.
struct Noise {
  std::uint32_t s = 0x9E3779B9u;
  float next() {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// One-pole low-pass; cutoff in Hz may change per sample.
struct LowPass {
  float z = 0;
  float run(float x, double cutoff) {
    // 1 - e^-x ~ x / (1 + x): close enough for a sweeping tone filter, and no exp per sample.
    double w = kTwoPi * std::max(cutoff, 1.0) / kRate;
    double a = w / (1.0 + w);
    z += static_cast<float>(a) * (x - z);
    return z;
  }
};

// Attack-decay envelope: linear attack, exponential fall to silence.
inline float envAD(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Attack, hold at 1, linear release; zero after.
inline float envAHR(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t < release) return static_cast<float>(1.0 - t / release);
  return 0;
}

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float k = peak / m;
  for (float& v : s) v *= k;
}

// Short fades at both ends so a one-shot never clicks.
inline void fadeEdges(std::vector<float>& s, int fadeIn = 32, int fadeOut = 256) {
  int n = static_cast<int>(s.size());
  for (int i = 0; i < std::min(fadeIn, n); ++i) s[i] *= static_cast<float>(i) / fadeIn;
  for (int i = 0; i < std::min(fadeOut, n); ++i) s[n - 1 - i] *= static_cast<float>(i) / fadeOut;
}

}  // namespace synth
