#pragma once
// Effect requests, live effects and delayed explosions.
#include <cstdint>
#include <string>
#include <utility>
#include "platform/clip.hpp"
#include "presentation/effect_kinds.hpp"

// Second slot of an effect request: a frame number for a spark, a coloured text for a coin,
// otherwise 0.
struct FxParam {
  int frame = 0;
  std::uint32_t textColor = 0;
  std::string text;
};

struct EffectRequest {
  EffectKind fxKind = EffectKind::spark;
  FxParam fxParam;
  double posX = 0;
  double posY = 0;
  double fxRotation = 0;  // degrees
  double fxScale = 1;     // 1 leaves the clip as drawn
};

// A request for an effect of `kind` centred on (x, y).
inline EffectRequest effectAt(EffectKind kind, double x, double y, double scale = 1, double rotation = 0) {
  EffectRequest rq;
  rq.fxKind = kind;
  rq.posX = x;
  rq.posY = y;
  rq.fxRotation = rotation;
  rq.fxScale = scale;
  return rq;
}

// A spark flying off at `rotation` degrees; its frame is its colour.
inline EffectRequest sparkAt(double x, double y, int frame, double rotation, double scale = 1) {
  EffectRequest rq = effectAt(EffectKind::spark, x, y, scale, rotation);
  rq.fxParam.frame = frame;
  return rq;
}

// A line of coloured text that floats up from (x, y).
inline EffectRequest floatingTextAt(double x, double y, std::uint32_t rgb, std::string text) {
  EffectRequest rq = effectAt(EffectKind::coin, x, y);
  rq.fxParam.textColor = rgb;
  rq.fxParam.text = std::move(text);
  return rq;
}

struct Effect {
  plat::ClipPtr clip;
  int fxAge = 0;
  int fxLife = 0;
  EffectKind fxKind = EffectKind::spark;
};

struct DelayedBoom {
  double posX = 0;
  double posY = 0;
  int unused = 0;
  double boomDelay = 5;  // ticks, 5 up to 15
  int boomWait = 0;
};
