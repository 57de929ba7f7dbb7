// The game's sound effects, synthesised once per process and shared by every sound service.
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "assets/registry.hpp"
#include "assets/sound_bank.hpp"
#include "assets/synth.hpp"

namespace {
using namespace synth;
using Pcm = std::shared_ptr<const plat::PcmSound>;

std::vector<float> buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate)); }

Pcm finish(std::vector<float> s, float peak, bool edges = true) {
  normalise(s, peak);
  if (edges) fadeEdges(s);
  auto p = std::make_shared<plat::PcmSound>();
  p->sampleRate = kRate;
  p->samples = std::move(s);
  return p;
}

// Pitch sweep with an exponential glide; the workhorse of the blips.
template <class Wave>
void sweep(std::vector<float>& s, double from, double to, double start, double len, float gain, Wave wave,
           double attack = 0.002, double decay = 0.1) {
  size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(len * kRate);
  const double glide = std::pow(to / from, 1.0 / std::max<size_t>(n, 1));
  const double fall = std::exp(-1.0 / (decay * kRate));
  const size_t attackS = std::max<size_t>(1, static_cast<size_t>(attack * kRate));
  double ph = 0, f = from, env = 1;
  for (size_t i = 0; i < n && a + i < s.size(); ++i) {
    ph += f / kRate;
    if (ph >= 1) ph -= 1;
    f *= glide;
    double e = i < attackS ? static_cast<double>(i) / attackS : (env *= fall);
    s[a + i] += gain * static_cast<float>(e) * wave(ph);
  }
}

// Played from 50 ms: the first 50 ms are a soft lead-in, the body is a deep rumble.
Pcm boom() {
  auto s = buffer(1.1);
  Noise nz;
  LowPass lp, lp2;
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double body = t - 0.04;
    float n = nz.next();
    float rumble = lp.run(n, 2600 * std::exp(-body * 5) + 120) * envAD(body, 0.004, 0.28);
    float crack = lp2.run(n, 6000) * envAD(body, 0.001, 0.03) * 0.5f;
    ph += (110 * std::exp(-std::max(body, 0.0) * 6) + 38) / kRate;
    float thump = sine(ph) * envAD(body, 0.003, 0.18);
    s[i] = (t < 0.04 ? 0.15f * static_cast<float>(t / 0.04) * n * 0.2f : 0.f) + rumble * 1.4f + crack + thump;
  }
  // Explosions come in clusters (a dying boss sets one off every other tick): each stays low
  // enough that a cluster lands a few dB above the music rather than far over it.
  return finish(std::move(s), 0.45f);
}

Pcm coin() {
  auto s = buffer(0.32);
  sweep(s, midiHz(83), midiHz(83), 0, 0.07, 0.6f, [](double p) { return square(p, 0.25); }, 0.001, 0.2);
  sweep(s, midiHz(88), midiHz(88), 0.065, 0.25, 0.6f, [](double p) { return square(p, 0.25); }, 0.001, 0.08);
  return finish(std::move(s), 0.8f);
}

// Played from 150 ms: a short chirp first, then the rising sparkle that carries it.
Pcm pup() {
  auto s = buffer(0.62);
  sweep(s, 300, 500, 0, 0.12, 0.3f, triangle, 0.005, 0.05);
  const int notes[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k)
    sweep(s, midiHz(notes[k]), midiHz(notes[k]) * 1.01, 0.14 + k * 0.07, 0.2, 0.45f, triangle, 0.002, 0.07);
  sweep(s, 900, 2400, 0.14, 0.45, 0.12f, [](double p) { return square(p, 0.125); }, 0.01, 0.15);
  return finish(std::move(s), 0.85f);
}

Pcm eShoot() {
  auto s = buffer(0.14);
  sweep(s, 700, 180, 0, 0.14, 0.7f, [](double p) { return square(p, 0.4); }, 0.001, 0.04);
  Noise nz;
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) s[i] += 0.3f * lp.run(nz.next(), 3000) * envAD(i / double(kRate), 0.001, 0.02);
  return finish(std::move(s), 0.7f);
}

Pcm pHit() {
  auto s = buffer(0.36);
  sweep(s, 220, 55, 0, 0.36, 0.7f, [](double p) { return square(p, 0.5); }, 0.001, 0.09);
  Noise nz;
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / double(kRate);
    s[i] += 0.8f * lp.run(nz.next(), 5000 * std::exp(-t * 8) + 300) * envAD(t, 0.001, 0.07);
  }
  return finish(std::move(s), 0.9f);
}

// Metallic ping: inharmonic partials decaying at different rates.
Pcm ping(double base, double len, double decay, float bright) {
  auto s = buffer(len);
  const double ratios[] = {1.0, 1.51, 2.37, 3.12};
  const float gains[] = {1.f, 0.6f, 0.4f * bright, 0.25f * bright};
  for (int k = 0; k < 4; ++k) sweep(s, base * ratios[k], base * ratios[k] * 0.98, 0, len, gains[k], sine, 0.0005, decay / (1 + k * 0.6));
  return finish(std::move(s), 0.75f);
}

Pcm powerSweep(bool up) {
  auto s = buffer(0.7);
  double ph = 0, ph2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / double(kRate), u = t / 0.7;
    double f = up ? 180 * std::pow(8.0, u) : 1400 * std::pow(1.0 / 8, u);
    f *= 1 + 0.03 * sine(14 * t);
    ph += f / kRate;
    ph2 += f * 1.5 / kRate;
    float env = envAHR(t, 0.02, 0.45, 0.23);
    s[i] = env * (0.6f * saw(ph) * 0.5f + 0.5f * triangle(ph) + 0.25f * triangle(ph2));
  }
  return finish(std::move(s), 0.8f);
}

Pcm button() {
  auto s = buffer(0.07);
  sweep(s, 1800, 1200, 0, 0.07, 0.6f, sine, 0.0005, 0.015);
  sweep(s, 3600, 2400, 0, 0.03, 0.2f, triangle, 0.0005, 0.006);
  return finish(std::move(s), 0.7f);
}

// Tension overflow: a bright major chord that swells, the reward sound.
Pcm tension() {
  auto s = buffer(0.9);
  const int chord[] = {67, 71, 74, 79, 83};
  for (int k = 0; k < 5; ++k) {
    double ph = 0, f = midiHz(chord[k]);
    for (size_t i = 0; i < s.size(); ++i) {
      double t = i / double(kRate);
      ph += f * (1 + 0.004 * sine(6 * t + k * 0.16)) / kRate;
      s[i] += 0.25f * envAD(t - k * 0.04, 0.08, 0.35) * (saw(ph) * 0.4f + sine(ph));
    }
  }
  return finish(std::move(s), 0.8f);
}

// Refusal: two low buzzes.
Pcm noAdd() {
  auto s = buffer(0.34);
  sweep(s, 150, 150, 0, 0.13, 0.6f, [](double p) { return square(p, 0.3); }, 0.002, 0.2);
  sweep(s, 112, 112, 0.16, 0.17, 0.6f, [](double p) { return square(p, 0.3); }, 0.002, 0.2);
  return finish(std::move(s), 0.75f);
}

Pcm rocketDisable() {
  auto s = buffer(0.45);
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / double(kRate);
    double f = 1200 * std::exp(-t * 4) * (1 + 0.25 * square(t * 22));
    ph += f / kRate;
    s[i] = envAHR(t, 0.005, 0.3, 0.14) * (0.6f * square(ph, 0.5) * 0.5f + 0.5f * sine(ph));
  }
  // Held near full for most of its length, so far denser than its peak says: kept down to sit
  // with the other small explosions.
  return finish(std::move(s), 0.35f);
}

// Launch whoosh: band of noise rising, with a low ignition thud.
Pcm rocket() {
  auto s = buffer(0.6);
  Noise nz;
  LowPass lo, hi;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / double(kRate);
    double c = 400 + 3600 * (t / 0.6);
    float n = nz.next();
    float band = lo.run(n, c) - hi.run(n, c * 0.4);
    s[i] = 1.6f * band * envAHR(t, 0.03, 0.25, 0.32);
  }
  sweep(s, 90, 45, 0, 0.2, 0.6f, sine, 0.002, 0.06);
  return finish(std::move(s), 0.8f);
}

// Plays on every shot: short, soft-edged and not tiring.
Pcm gun() {
  auto s = buffer(0.08);
  sweep(s, 1500, 500, 0, 0.08, 0.6f, triangle, 0.0005, 0.022);
  sweep(s, 3000, 1000, 0, 0.03, 0.15f, [](double p) { return square(p, 0.5); }, 0.0005, 0.008);
  return finish(std::move(s), 0.6f);
}

Pcm mother() {
  auto s = buffer(0.18);
  sweep(s, 260, 120, 0, 0.18, 0.7f, [](double p) { return square(p, 0.5); }, 0.001, 0.05);
  sweep(s, 520, 240, 0, 0.1, 0.3f, sine, 0.001, 0.03);
  return finish(std::move(s), 0.7f);
}

// The beam loop: 1 s long and made only of whole-hertz partials and a hum whose modulation
// also repeats every second, so the loop point is seamless.
Pcm beam() {
  auto s = buffer(1.0);
  const double parts[][2] = {{55, 0.7}, {110, 0.6}, {165, 0.3}, {220, 0.25}, {331, 0.12}, {442, 0.1}, {883, 0.05}};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / double(kRate);
    double wob = 1 + 0.25 * sine(4 * t);
    float v = 0;
    const double drift = 0.1 * sine(2 * t);
    for (const auto& p : parts) v += static_cast<float>(p[1]) * sine(p[0] * t + drift);
    v += 0.25f * saw(110 * t) * (0.5f + 0.5f * sine(8 * t));
    s[i] = v * static_cast<float>(wob);
  }
  return finish(std::move(s), 0.6f, false);
}

}  // namespace

assets::SoundList assets::synthesiseEffectSounds() {
  return {
      {"s_Boom", boom()},
      {"s_Coin", coin()},
      {"s_Pup", pup()},
      {"s_eShoot", eShoot()},
      {"s_pHit", pHit()},
      {"s_rebound", ping(1900, 0.18, 0.05, 1.0f)},
      {"s_reboundP", ping(1250, 0.3, 0.09, 0.5f)},
      {"s_powerUp", powerSweep(true)},
      {"s_powerDown", powerSweep(false)},
      {"s_Button", button()},
      {"s_Tension", tension()},
      {"s_NoAdd", noAdd()},
      {"s_RocketDisable", rocketDisable()},
      {"s_Rocket", rocket()},
      {"s_Gun", gun()},
      {"s_Mother", mother()},
      {"s_Beam", beam()},
  };
}

namespace {
const assets::SoundList& effectSounds() {
  static const assets::SoundList all = assets::synthesiseEffectSounds();
  return all;
}

void registerEffectSounds(plat::SoundService& snd) {
  for (const auto& [name, pcm] : effectSounds()) snd.add(name, pcm);
}
LD_REGISTER_SOUNDS(registerEffectSounds);
}  // namespace
