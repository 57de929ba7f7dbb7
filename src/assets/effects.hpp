#pragma once
// Effect clip classes, also usable as children by other art (a core enemy's `core`, the
// spawner's `elec`, the electric wingman's `elec1`/`elec2`...).
#include <string>
#include "platform/clip.hpp"

namespace assets {

// A new instance of one of the effect classes registered by assets/effects.cpp; an unknown
// name gives an empty clip.
plat::ClipPtr effectClip(const std::string& className);

// Jagged-stroke drawing, shared by the stroke classes. Exposed so its bounds can be tested.
struct StrokeStyle {
  double width = 1;
  unsigned rgb = 0xFFFFFF;
  double alpha = 1;
};
// Hard cap on the steps of one stroke: a random walk may wander a long time before it leaves
// its reach, and a reach that never grows must not hang the frame.
constexpr int kMaxStrokeSteps = 120;

}  // namespace assets
