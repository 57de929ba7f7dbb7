// The three music loops (menu, level, boss), composed here as note lists and rendered once
// per process. Every note is written modulo the loop length, so tails that ring past the end
// land at the start and the loop point is seamless.
#include <cmath>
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

// Rendered at half rate and doubled when done: the loops are long, start-up must stay quick,
// and nothing in the arrangement needs the top octave.
constexpr int kMusicRate = kRate / 2;

// Each value selects one instantiation of renderNote. A new wave needs a case in note and its own
// branch in renderNote, whose final else would otherwise play it as Super.
enum class Wave { Sine, Tri, Saw, Square, Super };

// The tracks fill this by position, so the field order is part of the contract. The menu's bell,
// for example, has to spell out cutoff 0, duty 0.5 and detune 0 just to reach vibrato 0.004 and
// its rate 5.
struct Inst {
  Wave wave = Wave::Sine;
  double attack = 0.005;  // s
  double decay = 0;       // s, time constant of the fall after the attack; 0 holds
  double release = 0.05;  // s, after the note's length
  double cutoff = 0;      // Hz, one-pole low-pass; 0 = none
  double duty = 0.5;
  double detune = 0.006;  // Super: spread of the two saws
  double vibrato = 0;     // depth as a fraction of the pitch
  double vibRate = 5.5;
};

// One loop's worth of samples, used both for a finished track and for a separate bus. The rate
// belongs to the track, so a bus can be rendered at half of kMusicRate and doubled in mixInto.
struct Track {
  double bpm;
  double beats;
  int rate;
  std::vector<float> buf;
  Track(double bpm_, double beats_, int rate_ = kMusicRate) : bpm(bpm_), beats(beats_), rate(rate_) {
    // The length is rounded to whole samples: 32 beats at 150 bpm last 12.8 seconds.
    buf.assign(static_cast<size_t>(std::llround(beats * 60.0 / bpm * rate)), 0.f);
  }
  double beatSamples() const { return 60.0 / bpm * rate; }
  // The index is not wrapped, so a beat at or past the end of the loop lies outside buf until the
  // caller applies % n.
  size_t at(double beat) const { return static_cast<size_t>(std::llround(beat * beatSamples())); }
};

// The wave is a template argument so that its choice is made at compile time and not again for
// every sample.
template <Wave W>
void renderNote(Track& tr, double beat, double lenBeats, double midi, const Inst& in, float gain) {
  const size_t n = tr.buf.size();
  const double R = tr.rate;
  const double f = midiHz(midi);
  const size_t held = static_cast<size_t>(lenBeats * tr.beatSamples());
  // The release comes on top of the note's length, so a note can still sound when the next one
  // begins.
  const size_t total = held + static_cast<size_t>(in.release * R);
  // Multiplying by this once per sample leaves about 37% of the level after decay seconds. With no
  // decay the factor is 1 and the note holds.
  const float fall = in.decay > 0 ? static_cast<float>(std::exp(-1.0 / (in.decay * R))) : 1.f;
  // The filter moves this share of the way towards its input at each sample; 1 passes the input
  // unchanged.
  const float lpA = in.cutoff > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * in.cutoff / R)) : 1.f;
  // At least one sample, because the attack ramp divides by this number.
  const size_t attackS = std::max<size_t>(1, static_cast<size_t>(in.attack * R));
  const float relStep = total > held ? 1.f / static_cast<float>(total - held) : 1.f;
  const double inc1 = f / R, inc2 = f * (1 + in.detune) / R;
  const double vibInc = in.vibRate / R;
  const float* table = sineTable().data();
  // The second saw starts out of step with the first, so a Super note does not open as one saw at
  // full height.
  double ph1 = 0, ph2 = 0.37, vph = 0, vibRamp = 0;
  const double vibRampStep = 3.0 / R;  // vibrato eases in over a third of a second
  float env = 1, lp = 0, relLevel = 1, e = 0;
  size_t w = tr.at(beat) % n;
  for (size_t i = 0; i < total; ++i) {
    double m = 1;
    if (in.vibrato > 0) {
      vph += vibInc;
      if (vph >= 1) vph -= 1;
      if (vibRamp < 1) vibRamp += vibRampStep;
      // The pitch factor swings around 1: a depth of 0.004 bends the note by at most 0.4% either
      // way. It scales both oscillators, so their detune ratio is kept.
      m += in.vibrato * sineAt(table, vph) * std::min(1.0, vibRamp);
    }
    ph1 += inc1 * m;
    // One subtraction is enough as long as the pitch stays below the sample rate.
    if (ph1 >= 1) ph1 -= 1;
    float v;
    if constexpr (W == Wave::Sine) v = sineAt(table, ph1);
    else if constexpr (W == Wave::Tri) v = static_cast<float>(ph1 < 0.5 ? 4.0 * ph1 - 1.0 : 3.0 - 4.0 * ph1);
    else if constexpr (W == Wave::Saw) v = static_cast<float>(2.0 * ph1 - 1.0);
    else if constexpr (W == Wave::Square) v = ph1 < in.duty ? 1.f : -1.f;
    else {
      ph2 += inc2 * m;
      if (ph2 >= 1) ph2 -= 1;
      // This is the mean of the two saws 2p - 1, so it stays within -1 to 1 like the other waves.
      v = static_cast<float>(ph1 + ph2 - 1.0);
    }
    if (i < held) {
      // During the attack env stays at 1 and the ramp climbs towards it; the decay begins only
      // afterwards.
      if (i < attackS) e = static_cast<float>(i) / attackS * env;
      else { env *= fall; e = env; }
      // Remembering the latest level lets the release start from there without a jump, even when
      // the note ends during its attack.
      relLevel = e;
    } else {
      e = relLevel * (1.f - static_cast<float>(i - held) * relStep);
    }
    // The filter runs after the envelope, so it also softens the edges of the note.
    lp += lpA * (v * e - lp);
    tr.buf[w] += gain * lp;
    if (++w == n) w = 0;
    // The attack has to be excluded: e is 0 at the very first sample, and the note would otherwise
    // stop before it began.
    if (e < 1e-4f && i > attackS) break;  // decayed to silence
  }
}

// Turns the wave chosen at run time into the template argument renderNote needs.
void note(Track& tr, double beat, double lenBeats, double midi, const Inst& in, float gain) {
  switch (in.wave) {
    case Wave::Sine: renderNote<Wave::Sine>(tr, beat, lenBeats, midi, in, gain); break;
    case Wave::Tri: renderNote<Wave::Tri>(tr, beat, lenBeats, midi, in, gain); break;
    case Wave::Saw: renderNote<Wave::Saw>(tr, beat, lenBeats, midi, in, gain); break;
    case Wave::Square: renderNote<Wave::Square>(tr, beat, lenBeats, midi, in, gain); break;
    case Wave::Super: renderNote<Wave::Super>(tr, beat, lenBeats, midi, in, gain); break;
  }
}

// Feedback echo over a whole loop. Run twice around so the repeats of the last notes wrap
// onto the start exactly as they would in an endless loop.
void echo(std::vector<float>& bus, double delaySamples, float feedback) {
  const size_t n = bus.size(), d = static_cast<size_t>(delaySamples) % n;
  // A delay of zero, or of exactly one loop, would make every sample feed back into itself.
  if (d == 0) return;
  // The loop below overwrites bus, so the plain signal must be kept aside; without it the second
  // pass would add echoes to echoes.
  std::vector<float> dry = bus;
  // In the first pass the samples before d still read an end of the loop without echoes; in the
  // second they read the finished tail. With n = 8 and d = 3, sample 1 takes its echo from sample
  // 6.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) bus[i] = dry[i] + feedback * bus[i >= d ? i - d : i + n - d];
}

// Adds a bus into the loop; a bus rendered at half the rate is doubled on the way.
void mixInto(Track& dst, const Track& src) {
  // Two cases are handled, equal rates or a source at half the rate. Any other ratio would be
  // treated as half and play at the wrong speed.
  const size_t n = src.buf.size();
  if (src.rate == dst.rate) {
    for (size_t i = 0; i < dst.buf.size() && i < n; ++i) dst.buf[i] += src.buf[i];
    return;
  }
  // Both lengths are rounded separately, so twice the source may miss the target by a sample; the
  // second test keeps the writes inside.
  for (size_t i = 0; i < n && 2 * i + 1 < dst.buf.size(); ++i) {
    // The in-between sample is the average of two neighbours: 0.2 followed by 0.4 gives 0.2 and
    // 0.3. The last sample's neighbour is the first, as the loop wraps.
    float a = src.buf[i], b = src.buf[i + 1 == n ? 0 : i + 1];
    dst.buf[2 * i] += a;
    dst.buf[2 * i + 1] += 0.5f * (a + b);
  }
}

// The three drums compute their timing from kMusicRate and not from tr.rate, so they must be given
// a full-rate track, never the half-rate bus.
void kick(Track& tr, double beat, float gain) {
  const size_t n = tr.buf.size(), s = tr.at(beat), len = static_cast<size_t>(0.32 * kMusicRate);
  double ph = 0, env = 1, sweep = 110;
  const double fall = std::exp(-1.0 / (0.09 * kMusicRate)), sweepFall = std::exp(-30.0 / kMusicRate);
  const float* table = sineTable().data();
  for (size_t i = 0, w = s % n; i < len; ++i) {
    // The pitch starts near 158 Hz and sinks towards 48. After a thirtieth of a second the sweep
    // has dropped from 110 to about 40, which gives roughly 88 Hz.
    ph += (48 + sweep) / kMusicRate;
    if (ph >= 1) ph -= 1;
    sweep *= sweepFall;
    env *= fall;
    tr.buf[w] += gain * static_cast<float>(env) * sineAt(table, ph);
    if (++w == n) w = 0;
  }
}

// A 190 Hz tone under filtered noise. The noise source is passed by reference, so it runs on from
// hit to hit and they do not share the same samples.
void snare(Track& tr, double beat, float gain, Noise& nz) {
  const size_t n = tr.buf.size(), s = tr.at(beat), len = static_cast<size_t>(0.22 * kMusicRate);
  double ph = 0, env = 1, lp = 0;
  const double fall = std::exp(-1.0 / (0.055 * kMusicRate)), a = 1.0 - std::exp(-kTwoPi * 5000.0 / kMusicRate);
  const float* table = sineTable().data();
  for (size_t i = 0, w = s % n; i < len; ++i) {
    ph += 190.0 / kMusicRate;
    if (ph >= 1) ph -= 1;
    env *= fall;
    lp += a * (nz.next() - lp);
    tr.buf[w] += gain * static_cast<float>(env) * (0.8f * static_cast<float>(lp) + 0.4f * sineAt(table, ph));
    if (++w == n) w = 0;
  }
}

void hat(Track& tr, double beat, float gain, double length, Noise& nz) {
  // The length argument is the decay's time constant in seconds, and four of them are rendered:
  // 0.025 gives a tenth of a second. By then the level is below 2%.
  const size_t n = tr.buf.size(), s = tr.at(beat), len = static_cast<size_t>(length * 4 * kMusicRate);
  double env = 1, lp = 0;
  const double fall = std::exp(-1.0 / (length * kMusicRate)), a = 1.0 - std::exp(-kTwoPi * 6000.0 / kMusicRate);
  for (size_t i = 0, w = s % n; i < len; ++i) {
    float x = nz.next();
    lp += a * (x - lp);
    env *= fall;
    tr.buf[w] += gain * static_cast<float>(env) * (x - static_cast<float>(lp));  // high-passed
    if (++w == n) w = 0;
  }
}

// Start and length are in beats, and the pitch is a MIDI note number.
struct Melody { double beat, len, midi; };

// Changes the track in place, then returns a new sound at twice its rate. The offset goes before
// normalise, since removing it afterwards would shift the level just set.
Pcm finish(Track& tr) {
  // No offset: a loop that sits off centre wastes headroom and thumps when it starts.
  double mean = 0;
  for (float v : tr.buf) mean += v;
  mean /= std::max<size_t>(1, tr.buf.size());
  for (float& v : tr.buf) v -= static_cast<float>(mean);
  normalise(tr.buf, 0.85f);
  auto p = std::make_shared<plat::PcmSound>();
  p->sampleRate = kRate;
  const size_t n = tr.buf.size();
  // Twice the samples at twice the rate keep the duration. This relies on tr running at
  // kMusicRate, so a half-rate bus has to go through mixInto first.
  p->samples.resize(2 * n);
  for (size_t i = 0; i < n; ++i) {
    float a = tr.buf[i], b = tr.buf[i + 1 == n ? 0 : i + 1];  // the loop wraps to its start
    p->samples[2 * i] = a;
    p->samples[2 * i + 1] = 0.5f * (a + b);
  }
  return p;
}

// Menu: slow and spacious, A minor, soft pads, a plucked arpeggio with echoes and a bell line.
Pcm menuTrack() {
  // Pads and bass sit low enough to be rendered at a quarter of the output rate.
  Track tr(84, 32), plucks(84, 32), bells(84, 32), low(84, 32, kMusicRate / 2);
  // The pads use only the first three notes of each chord; the fourth is reached by the plucked
  // pattern alone.
  const int chords[4][4] = {{57, 60, 64, 71}, {53, 57, 60, 64}, {55, 60, 64, 71}, {55, 59, 62, 64}};
  const int roots[4] = {45, 41, 48, 40};
  Inst pad{Wave::Tri, 0.6, 0, 0.9, 1400};
  Inst bass{Wave::Tri, 0.02, 0, 0.3, 600};
  Inst pluck{Wave::Tri, 0.003, 0.18, 0.1, 3000};
  Inst bell{Wave::Sine, 0.01, 0.6, 0.4, 0, 0.5, 0, 0.004, 5};
  for (int c = 0; c < 4; ++c) {
    double b = c * 8;
    // A chord lasts 8 beats, or 5.7 seconds. The pad is held for 7.6 of them and released over 0.9
    // seconds, so it overlaps the next chord by about 0.6, and the last chord overlaps the first.
    for (int k = 0; k < 3; ++k) note(low, b, 7.6, chords[c][k], pad, 0.1f);
    note(low, b, 3.8, roots[c], bass, 0.35f);
    note(low, b + 4, 3.8, roots[c], bass, 0.3f);
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    // Sixteen half-beat notes per chord run through the order twice, an octave above the written
    // notes.
    for (int e = 0; e < 16; ++e) note(plucks, b + e * 0.5, 0.4, chords[c][order[e % 8]] + 12, pluck, 0.12f);
  }
  const Melody mel[] = {{0, 3, 76},  {3, 1, 74},  {4, 2, 72},  {6, 2, 71},  {8, 3, 69},  {11, 1, 72},
                        {12, 4, 76}, {16, 3, 79}, {19, 1, 76}, {20, 2, 74}, {22, 2, 72}, {24, 4, 71},
                        {28, 2, 74}, {30, 2, 76}};
  for (const auto& m : mel) note(bells, m.beat, m.len, m.midi, bell, 0.22f);
  // The echo has to come before the mix, while plucks and bells still have buffers of their own;
  // afterwards it would catch the pads and bass too. Taking the beat length from tr is right
  // because the three tracks share tempo and rate.
  echo(plucks.buf, 0.75 * tr.beatSamples(), 0.45f);
  echo(bells.buf, 1.5 * tr.beatSamples(), 0.4f);
  mixInto(tr, low);
  mixInto(tr, plucks);
  mixInto(tr, bells);
  return finish(tr);
}

// Level: driving and bright, E minor at 124 bpm; four-on-the-floor, pulsing bass, square lead.
Pcm levelTrack() {
  Track tr(124, 32), low(124, 32, kMusicRate / 2);
  Noise nz;
  const int roots[4] = {40, 36, 43, 38};
  const int triads[4][3] = {{64, 67, 71}, {60, 64, 67}, {67, 71, 74}, {62, 66, 69}};
  Inst bass{Wave::Saw, 0.003, 0.12, 0.04, 700};
  Inst arp{Wave::Square, 0.002, 0.06, 0.03, 2500, 0.25};
  Inst pad{Wave::Super, 0.08, 0, 0.3, 1600, 0.5, 0.007};
  Inst lead{Wave::Square, 0.01, 0, 0.08, 3200, 0.5, 0, 0.006, 5.5};
  for (int bar = 0; bar < 8; ++bar) {
    // Four chords cover eight bars, so the harmony goes round twice under one pass of the melody.
    int c = bar % 4;
    double b = bar * 4;
    for (int k = 0; k < 3; ++k) note(low, b, 3.9, triads[c][k] - 12, pad, 0.05f);
    // Offsets in semitones from the bar's root: 12 is the octave, 7 the fifth. On root 40 the bar
    // plays 40, 40, 52, 40, 40, 52, 40, 47.
    const int bassPat[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) note(tr, b + e * 0.5, 0.4, roots[c] + bassPat[e], bass, 0.32f);
    const int arpPat[4] = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) note(tr, b + s * 0.25, 0.2, triads[c][arpPat[s % 4]] + 12, arp, 0.05f);
    for (int q = 0; q < 4; ++q) kick(tr, b + q, 0.7f);
    snare(tr, b + 1, 0.4f, nz);
    snare(tr, b + 3, 0.4f, nz);
    // Hats fall between the kicks. The last one in every second bar is louder and rings longer,
    // 0.09 against 0.025.
    for (int q = 0; q < 4; ++q) hat(tr, b + q + 0.5, (bar % 2 == 1 && q == 3) ? 0.16f : 0.1f, (bar % 2 == 1 && q == 3) ? 0.09 : 0.025, nz);
  }
  const Melody mel[] = {{0, 1.5, 71},  {1.5, 0.5, 67}, {2, 1, 76},    {3, 1, 74},    {4, 1.5, 76},  {5.5, 0.5, 79},
                        {6, 1, 76},    {7, 1, 72},     {8, 1.5, 74},  {9.5, 0.5, 71}, {10, 1, 67},   {11, 1, 71},
                        {12, 2, 69},   {14, 1, 66},    {15, 1, 69},   {16, 1, 71},   {17, 1, 76},   {18, 1.5, 79},
                        {19.5, 0.5, 78}, {20, 1, 79},  {21, 1, 76},   {22, 1, 72},   {23, 1, 76},   {24, 1.5, 74},
                        {25.5, 0.5, 79}, {26, 1, 78},  {27, 1, 74},   {28, 2, 76},   {30, 1, 74},   {31, 1, 78}};
  // Playing 90% of the written length leaves a small gap, so repeated pitches are heard as
  // separate notes.
  for (const auto& m : mel) note(tr, m.beat, m.len * 0.9, m.midi, lead, 0.11f);
  mixInto(tr, low);
  return finish(tr);
}

// Boss: fast and menacing, D minor with a flat-second bite, chugging bass and a heavier kit.
Pcm bossTrack() {
  Track tr(150, 32), low(150, 32, kMusicRate / 2);
  Noise nz;
  // Unlike the level track, each of the eight bars has its own root and chord, so both tables must
  // keep one entry per bar.
  const int roots[8] = {38, 38, 34, 33, 38, 38, 31, 33};
  const int chords[8][3] = {{62, 65, 69}, {62, 65, 69}, {58, 62, 65}, {57, 61, 64},
                            {62, 65, 69}, {62, 65, 69}, {55, 58, 62}, {57, 61, 67}};
  Inst bass{Wave::Saw, 0.002, 0.07, 0.02, 520};
  Inst stab{Wave::Super, 0.004, 0.12, 0.06, 2400, 0.5, 0.012};
  Inst drone{Wave::Super, 0.3, 0, 0.4, 900, 0.5, 0.004};
  Inst lead{Wave::Square, 0.006, 0, 0.06, 2800, 0.25, 0, 0.008, 6.5};
  Inst leadLow{Wave::Saw, 0.006, 0, 0.06, 1500};
  for (int bar = 0; bar < 8; ++bar) {
    double b = bar * 4;
    note(low, b, 3.9, roots[bar] + 12, drone, 0.08f);
    // One flag per quarter-beat step: the bass plays all sixteen and the flag only picks the
    // louder gain. Step 14 has no accent but jumps up an octave.
    const int accent[16] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0};
    for (int s = 0; s < 16; ++s)
      note(tr, b + s * 0.25, 0.2, roots[bar] + (s == 14 ? 12 : 0), bass, accent[s] ? 0.38f : 0.22f);
    for (int k = 0; k < 3; ++k) {
      note(tr, b + 1.5, 0.3, chords[bar][k], stab, 0.05f);
      note(tr, b + 3.5, 0.3, chords[bar][k], stab, 0.05f);
    }
    // Positions in quarter beats, so 11 falls on beat 2.75 of the bar.
    const int kicks[] = {0, 6, 8, 11, 14};
    for (int s : kicks) kick(tr, b + s * 0.25, 0.75f);
    snare(tr, b + 1, 0.45f, nz);
    snare(tr, b + 3, 0.45f, nz);
    // Only the last bar gets this roll, which grows from 0.12 to 0.33 over its second half and
    // leads back into the start. It is added to the regular snare on step 12.
    if (bar == 7)
      for (int s = 8; s < 16; ++s) snare(tr, b + s * 0.25, 0.12f + 0.03f * (s - 8), nz);
    for (int s = 0; s < 16; ++s) hat(tr, b + s * 0.25, s % 2 ? 0.05f : 0.09f, 0.018, nz);
  }
  const Melody mel[] = {{0, 1, 74},    {1, 0.5, 69},  {1.5, 0.5, 74}, {2, 1.5, 75},  {3.5, 0.5, 74}, {4, 1, 72},
                        {5, 1, 69},    {6, 1, 70},    {7, 1, 69},     {8, 1.5, 77},  {9.5, 0.5, 74}, {10, 2, 70},
                        {12, 1.5, 73}, {13.5, 0.5, 76}, {14, 2, 81},  {16, 1, 81},   {17, 0.5, 79}, {17.5, 0.5, 77},
                        {18, 1, 76},   {19, 1, 74},   {20, 1, 77},    {21, 1, 76},   {22, 1, 74},   {23, 1, 73},
                        {24, 1, 70},   {25, 1, 74},   {26, 2, 79},    {28, 1, 81},   {29, 1, 79},   {30, 1, 76},
                        {31, 1, 73}};
  for (const auto& m : mel) {
    note(tr, m.beat, m.len * 0.85, m.midi, lead, 0.1f);
    // The same line an octave lower, on a duller saw and at a lower gain, thickens the lead.
    note(tr, m.beat, m.len * 0.85, m.midi - 12, leadLow, 0.06f);
  }
  mixInto(tr, low);
  return finish(tr);
}

}  // namespace

// Each call composes and renders all three loops anew, so repeated use should go through
// musicTracks, which keeps the result.
assets::SoundList assets::synthesiseMusic() {
  return {{"s_Main", levelTrack()}, {"s_Menu", menuTrack()}, {"s_Boss", bossTrack()}};
}

namespace {
const assets::SoundList& musicTracks() {
  // A function-local static is built on the first call, and the language guarantees that this
  // happens once even if threads race for it. The reference returned stays valid until the program
  // shuts down.
  static const assets::SoundList all = assets::synthesiseMusic();
  return all;
}

void registerMusic(plat::SoundService& snd) {
  for (const auto& [name, pcm] : musicTracks()) snd.add(name, pcm);
}
LD_REGISTER_SOUNDS(registerMusic);
}  // namespace
