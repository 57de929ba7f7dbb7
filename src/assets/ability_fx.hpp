#pragma once
// The working parts of the ability bodies: the spawner's `elec`, the core's `core`, the
// vortex's `vortex` (with `part` and `cir`), the laser's `charge` and `glow`, and the shield
// bubble's hit ripple.
#include "platform/clip.hpp"

namespace assets {

// Adds the named children an ability enemy's abilities drive. The laser's body moves into a
// child, because the laser redraws its own surface with its beams every tick.
void addAbilityParts(plat::Clip& body, int ability, int grade);  // ability: an EnemyAbility

// Frames 2 on of the shield bubble: a ripple that settles back on the idle frame 1.
void addShieldRipple(plat::Clip& bubble);
inline constexpr int kShieldRippleFrames = 8;

}  // namespace assets
