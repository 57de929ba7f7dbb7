#pragma once
// The HUD clip `thehud` and the parts of it the game drives, handed back by the builder so the
// game holds each part by a typed member instead of looking it up by a path that could drift.
#include "platform/clip.hpp"

namespace assets {

// The sizes the HUD's art is drawn to and the game moves its markers by.
namespace hud_size {
inline constexpr double kBar = 130;      // health and tension bars
inline constexpr double kAddBar = 140;   // adrenaline bar
inline constexpr double kBossBar = 388;  // the boss bar, its end line 2 px past the fill
inline constexpr double kBossCap = kBossBar + 2;
// Weapon stat columns rise 4 px a level from their foot.
inline constexpr int kStatFoot = 40, kStatStep = 4;
constexpr int statTop(int level) { return kStatFoot - kStatStep * level; }
}  // namespace hud_size

// A bar: `masky` marks the fill's far end, `cap` is its end line, `barFlash` a pulse from frame 2.
struct HudBar {
  plat::ClipPtr clip, barFlash, masky, cap;
};

struct HudParts {
  plat::ClipPtr scoreText, coinText, multText;
  HudBar hp, tension;
  HudBar addBar;
  plat::ClipPtr addBarTier;  // addBar's `masky2`
  struct WeaponStats {
    plat::ClipPtr clip, cap, redmasky, greenmasky, bluemasky;
  } wepStats;
  HudBar boss;
  plat::ClipPtr comboTimer, lives, tIcon, hIcon, moreflash;
  struct MessageLine {
    plat::ClipPtr clip, inText;  // `diag` and its `inClip.inText`
  } diag;
  struct Banner {
    plat::ClipPtr clip, levelText;  // `delay` and its `levelText`
  } delay;
  plat::ClipPtr getready, fastFlash, purpleFlash, pGlow, fadeInFast, stopbtn;
};

struct Hud {
  plat::ClipPtr clip;  // of class `thehud`, as the library makes it
  HudParts parts;
};

Hud makeHud();

}  // namespace assets
