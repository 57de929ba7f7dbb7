#pragma once
// Effect clip classes, also usable as children by other art (a core enemy's `core`, the
// spawner's `elec`, the electric wingman's `elec1`/`elec2`...).
#include <functional>
#include <string>
#include <vector>
#include "platform/clip.hpp"

namespace assets {

// A new instance of one of the effect classes registered by assets/effects.cpp; an unknown
// name gives an empty clip.
plat::ClipPtr effectClip(const std::string& className);

// Starts the art's own visual randomness (sparks, arcs, particle streams) over, so a run can be
// replayed exactly in a process that has drawn before. The game's random source is separate.
void restartVisualNoise();

// Jagged-stroke drawing, shared by the stroke classes. Exposed so its bounds can be tested.
struct StrokeStyle {
  double width = 1;
  unsigned rgb = 0xFFFFFF;
  double alpha = 1;
};
// Hard cap on the steps of one stroke: a random walk may wander a long time before it leaves
// its reach, and a reach that never grows must not hang the frame.
constexpr int kMaxStrokeSteps = 120;

// One burst of jagged strokes: each stroke walks from the start point, turning its heading by
// up to +-turn a step, until it leaves its reach; bursts end when the count passes `limit`.
struct StrokeRun {
  double turn = 1.5;
  std::function<double()> stepLength;
  std::function<double()> reach;
  bool reachEachStep = true;  // else drawn at each stroke's end
  int limit = 3;              // strokes in a burst = limit + 1
  double startX = 0, startY = 0;
  std::function<bool(double, double)> endsAt;                      // extra stroke end (optional)
  std::function<std::vector<StrokeStyle>(int)> styles;             // by strokes already drawn
  std::function<void(plat::Graphics&, double, double)> strokeEnd;  // decoration (optional)
};
// Draws one burst into `g`. A reach that is not above 0 draws nothing.
void drawBurst(plat::Graphics& g, const StrokeRun& run);

}  // namespace assets
