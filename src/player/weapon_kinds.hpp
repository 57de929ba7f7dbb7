#pragma once
// The primary weapons and the wingmen, one row a kind: the pass the game step runs for it,
// named after its method (the name is what passTrace records), and for a weapon the stat
// table it fires by. Level load, the game step and the tests all look a kind up here.
class GameRoot;
struct TableState;
struct WeaponStats;

struct WeaponKind {
  int kind;
  const char* pass;
  void (GameRoot::*run)();
  WeaponStats TableState::*stats;
  // Projectile weapons fire before anything moves and see where targets stood last tick; a
  // late one runs after the ship and the effects and sees this tick's positions.
  bool late;
};

struct WingKind {
  int kind;
  const char* pass;
  void (GameRoot::*run)();
  int fromLevel;  // a later row of a kind takes over from this wingLevel on
};

// The row of a weaponType, or null for a kind without one: no pass runs for it.
const WeaponKind* weaponKind(int weaponType);

// The table a weaponType fires by; a kind without a row fires by the Shuriken's.
const WeaponStats& weaponStats(const GameRoot& game, int weaponType);

// The row of a wingType at this wingLevel, or null: no wingman, no pass. A kind's first row
// holds at any level.
const WingKind* wingKind(int wingType, int wingLevel);
