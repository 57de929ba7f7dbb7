#pragma once
// The game: one object owning all state; its methods are defined across the subsystem folders.
#include "platform/platform.hpp"
#include "data/level_types.hpp"
#include "data/weapon_types.hpp"
#include "data/boss_types.hpp"
#include "player/player_types.hpp"
#include "enemies/enemy_types.hpp"
#include "enemies/shot_pattern_types.hpp"
#include "presentation/fx_types.hpp"

class GameRoot /* : public <state structs> */ {
 public:
  explicit GameRoot(plat::Platform& platform);
  plat::Platform& pf;

#include "shell/decl_shell.inc"
#include "shell/decl_level_flow.inc"
#include "player/decl_weapons.inc"
#include "enemies/decl_enemies.inc"
#include "presentation/decl_presentation.inc"
#include "frontend/decl_hud.inc"
#include "frontend/decl_menus.inc"
#include "pending/decl_later.inc"
};
