/*
 * Keeps effects and pending explosions between ticks; the index lists and offsets serve removal
 * and end each pass empty or zero.
 */
#pragma once
// Effects, delayed explosions, shake and HUD fades.
#include <vector>

#include "presentation/fx_types.hpp"

struct FxState {
  std::vector<EffectRequest> fxSpawn;
  std::vector<Effect> fx;
  std::vector<int> fx_Splice;
  int fxOff = 0;
  std::vector<DelayedBoom> delayBoom;
  std::vector<int> delayBoom_Splice;
  int delayBoomOff = 0;
  int shakeTicks = 0;
  double lHudFade = 1;
  double rHudFade = 1;
};
