#pragma once
// Effect requests, live effects and delayed explosions.
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/clip.hpp"

// Second slot of an effect request: a frame number for "spark", a coloured text for "coin",
// otherwise 0.
struct FxParam {
  int frame = 0;
  std::uint32_t textColor = 0;
  std::string text;
};

struct EffectRequest {
  std::string fxKind;
  FxParam fxParam;
  double posX = 0;
  double posY = 0;
  double fxRotation = 0;  // degrees
  double fxScale = 1;     // 1 leaves the clip as drawn
};

struct Effect {
  plat::ClipPtr clip;
  int fxAge = 0;
  int fxLife = 0;
  std::string_view fxKind;  // the kind's row in the effects table: hundreds move every tick
};

struct DelayedBoom {
  double posX = 0;
  double posY = 0;
  int unused = 0;
  double boomDelay = 5;  // ticks, 5 up to 15
  int boomWait = 0;
};
