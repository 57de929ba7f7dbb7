#pragma once
// The game: one object owning all state; its methods are defined across the subsystem folders.
// Fields live in the plain state structs it inherits, so methods use the game's own names.
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "data/level_types.hpp"
#include "data/weapon_types.hpp"
#include "data/boss_types.hpp"
#include "player/player_types.hpp"
#include "enemies/enemy_types.hpp"
#include "enemies/shot_pattern_types.hpp"
#include "presentation/fx_types.hpp"
#include "shell/enums.hpp"
#include "shell/int_math.hpp"
#include "shell/table_ref.hpp"

#include "shell/flow_state.hpp"
#include "player/ship_state.hpp"
#include "frontend/score_state.hpp"
#include "player/weapon_state.hpp"
#include "player/wing_state.hpp"
#include "player/special_state.hpp"
#include "enemies/enemy_state.hpp"
#include "enemies/boss_state.hpp"
#include "player/pickup_state.hpp"
#include "presentation/fx_state.hpp"
#include "presentation/sound_state.hpp"
#include "shell/options_state.hpp"
#include "frontend/menu_state.hpp"
#include "frontend/stats_state.hpp"
#include "frontend/card_state.hpp"
#include "shell/constants_state.hpp"
#include "shell/table_state.hpp"
#include "frontend/services_glue.hpp"

class GameRoot : public FlowState,
                 public DifficultyState,
                 public ShipState,
                 public ScoreState,
                 public WeaponState,
                 public WingState,
                 public AdrenalineState,
                 public EnemyState,
                 public BossState,
                 public PickupState,
                 public FxState,
                 public SoundState,
                 public OptionsState,
                 public MenuState,
                 public StatsState,
                 public CardState,
                 public ConstantsState,
                 public TableState {
 public:
  // Sets up the rating prompt and the banner, takes the device keys, and runs start-up one
  // display frame later.
  explicit GameRoot(plat::Platform& platform);
  ~GameRoot();
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  plat::Platform& pf;

#include "shell/decl_shell.inc"
#include "shell/decl_level_flow.inc"
#include "player/decl_weapons.inc"
#include "player/decl_specials.inc"
#include "player/decl_wingmen.inc"
#include "enemies/decl_enemies.inc"
#include "enemies/decl_bosses.inc"
#include "enemies/decl_boss_parts.inc"
#include "enemies/decl_survival.inc"
#include "presentation/decl_presentation.inc"
#include "frontend/decl_hud.inc"
#include "frontend/decl_menus.inc"
#include "frontend/decl_shop.inc"
};
