#pragma once
// Ability enemies on a small level of our own: every type flies straight down to (250, 100),
// stops there, and flies off to the right once released.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "enemies/enemy_fixture.hpp"

// holdTicks of any ability state, -1 for a state without one.
inline int holdOf(const Enemy& e) {
  return std::visit(
      [](const auto& s) -> int {
        if constexpr (requires { s.holdTicks; }) {
          return s.holdTicks;
        } else {
          return -1;
        }
      },
      e.specialState);
}

class AbilityTest : public EnemyFieldTest {
 public:
  // Segment 0: (250, -60) down 160 units; segment 1 to the right, off the field.
  std::vector<PathPoint> stopPoints{{250, -60, 180, 0, 1, 160}, {250, 100, 90, 1, 0, 600}, {850, 100, 90, 1, 0, 0}};

  void SetUp() override {
    EnemyFieldTest::SetUp();
    pathList.push_back(Path(stopPoints));
    g.player->x = 480;  // out of the way unless a test moves it
    g.player->y = 580;
  }

  // Spawns one enemy of ability code `code` through the script's own builder; returns its index.
  int spawn(int code, int weaponSet = 0) {
    types.push_back({0, weaponSet, 0, 10, 10, 2, 5, 0, 0, 100, 0, code, 0});
    useTables();
    g.spawnFromRow(SpawnRow{1, static_cast<int>(types.size()) - 1, 0});
    return static_cast<int>(g.enemies.size()) - 1;
  }

  // Runs passes until enemy i has halted (its hold began); returns the passes run.
  int runToHalt(int i) {
    for (int n = 1; n <= 200; ++n) {
      g.moveEnemies();
      if (holdOf(g.enemies[static_cast<std::size_t>(i)]) != kApproaching) return n;
    }
    ADD_FAILURE() << "never halted";
    return -1;
  }

  template <class S>
  S& state(int i) {
    return std::get<S>(g.enemies[static_cast<std::size_t>(i)].specialState);
  }
  Enemy& enemy(int i) { return g.enemies[static_cast<std::size_t>(i)]; }

  int countKind(EffectKind kind) const {
    int n = 0;
    for (const auto& fx : g.fxSpawn) n += fx.fxKind == kind;
    return n;
  }
  int countSound(const char* name) const {
    int n = 0;
    for (const auto& s : g.soundsList) n += s == name;
    return n;
  }

  static constexpr int kApproaching = 9999;
};
