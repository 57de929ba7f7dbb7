// Survival waves. Level 1 is a bonus run of enemies that never fire; level 2 is regenerated,
// one step of difMoney harder, every time its script runs out.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "shell/game_root.hpp"

namespace {

constexpr int kOrdinaryTypes = 50;
constexpr int kSpecialTypes = 10;
constexpr int kBonusGroups = 15;
constexpr int kEndlessGroups = 12;

// A whole number below n from one fresh draw. An empty pool still gives row 0, which the
// spawner and the volley treat as a missing path or weapon set.
int below(plat::Random& r, std::size_t n) {
  const double k = std::floor(static_cast<double>(n) * r.next());
  return n == 0 ? 0 : std::min(static_cast<int>(k), static_cast<int>(n) - 1);
}

// First row of a random group of enemyStats (three tiers per group).
int groupRow(plat::Random& r, std::size_t statRows) { return 3 * (below(r, statRows) / 3); }

// A drawn first delay that came out negative waits 10 ticks instead.
int firstDelayOf(double v) {
  const int d = toInt(std::floor(v));
  return d < 0 ? 10 : d;
}

// An ability kind: a code from 1 to the highest listed, and a code no kind holds falls back
// once on one of the fallback kinds, so every listed kind can roll.
int rollAbility(plat::Random& r) {
  const int code = below(r, static_cast<std::size_t>(abilities::highestCode())) + 1;
  if (abilities::kindOf(code)) return code;
  return abilities::fallbackCode(static_cast<std::size_t>(below(r, abilities::fallbackCount())));
}

}  // namespace

void GameRoot::genLevel_1() {
  map_99_1.clear();
  enemies_99_1.clear();
  plat::Random& r = pf.random;
  const std::size_t statRows = enemyStats.size() / 3 * 3;
  if (statRows == 0) return;  // no stats, no waves

  enemies_99_1.reserve(kOrdinaryTypes);
  for (int i = 0; i < kOrdinaryTypes; ++i) {
    const SurvivalEnemy& s = enemyStats[static_cast<std::size_t>(groupRow(r, statRows))];
    EnemyType t;
    t.enemyGfx = s.enemyGfx;
    t.weaponSet = 0;
    t.volleys = 0;  // the bonus level never fires
    t.reloadTicks = 60;
    t.firstDelay = 60;
    t.pathIndex = below(r, paths_99_1.size());
    t.pathSpeed = s.pathSpeed;
    t.enemyHp = 100;
    enemies_99_1.push_back(t);
  }

  map_99_1.reserve(kBonusGroups * 4 * 4);
  for (int g = 0; g < kBonusGroups; ++g) {
    const int a = below(r, kOrdinaryTypes);
    const int b = below(r, kOrdinaryTypes);
    const int c = below(r, kOrdinaryTypes);
    const int d = below(r, kOrdinaryTypes);
    // Faster enemies follow each other more closely.
    const int delay = toInt(30 * r.next() + 2) + 8 - enemies_99_1[static_cast<std::size_t>(a)].pathSpeed;
    const int repeats = toInt(4 * r.next() + 1);
    for (int k = 0; k < repeats; ++k) {
      map_99_1.push_back({delay, a, 0});
      map_99_1.push_back({2, b, 0});
      map_99_1.push_back({2, c, 0});
      map_99_1.push_back({2, d, 0});
    }
  }
}

void GameRoot::genLevel_2() {
  // The endless level clears the field first so the harder script starts on an empty screen;
  // the bonus level's enemies fly on to the end screen.
  if (currentLevel == 2) killAllEnemies();
  difMoney += 0.9;

  map_99_2.clear();
  enemies_99_2.clear();
  plat::Random& r = pf.random;
  const std::size_t statRows = enemyStats.size() / 3 * 3;
  const double dm = difMoney;
  mapData = map_99_2;
  enemyData = enemies_99_2;
  if (statRows == 0) return;  // no stats, no waves: the script stays empty rather than invent types
  const int tier = dm >= 4 ? 2 : dm >= 3 ? 1 : 0;

  enemies_99_2.reserve(kOrdinaryTypes + kSpecialTypes);
  for (int i = 0; i < kOrdinaryTypes; ++i) {
    EnemyType t;
    t.pathIndex = below(r, paths_99_2.size());
    t.weaponSet = below(r, enemyWeapons_99_2.size());
    const SurvivalEnemy& s = enemyStats[static_cast<std::size_t>(groupRow(r, statRows) + tier)];
    t.firstDelay = firstDelayOf(100 * r.next() + (200 - 200 * dm) + 5);
    t.reloadTicks = toInt(std::floor(250 * r.next() + 30));
    const int volleyDraw = dm < 2 ? 1 : dm < 3 ? 2 : dm < 4 ? 3 : dm < 5 ? 4 : 6;
    t.volleys = below(r, static_cast<std::size_t>(volleyDraw));
    // The last rows get odd bullets first; more of them as the difficulty rises.
    t.bulletType = i > 50 - 3 * dm ? below(r, 15) + 1 : 0;
    if (dm >= 3 && r.next() < 0.2) t.bulletType = 10;
    if (dm >= 4 && r.next() < 0.3) t.bulletType = 11;
    t.enemyGfx = s.enemyGfx;
    t.pathSpeed = s.pathSpeed;
    t.enemyHp = s.enemyHp;
    enemies_99_2.push_back(t);
  }

  const int grade = dm >= 4 ? 3 : dm >= 3 ? 2 : 1;
  for (int i = 0; i < kSpecialTypes; ++i) {
    EnemyType t;
    t.weaponSet = below(r, enemyWeapons_99_2.size());
    t.pathIndex = below(r, paths_99_2.size());
    t.specialCode = 10 * rollAbility(r) + grade;
    t.firstDelay = firstDelayOf(100 * r.next() + (500 - 200 * dm) + 5);
    t.reloadTicks = toInt(std::floor(250 * r.next() + 50));
    const int volleyDraw = dm < 2 ? 2 : dm < 3 ? 4 : dm < 5 ? 6 : 8;
    t.volleys = below(r, static_cast<std::size_t>(volleyDraw));
    t.bulletType = below(r, 15) + 1;
    t.enemyGfx = 0;  // the clip follows from the code
    t.pathSpeed = 3;
    t.enemyHp = 3000;
    enemies_99_2.push_back(t);
  }

  const int repeats = toInt(dm);
  map_99_2.reserve(static_cast<std::size_t>(kEndlessGroups) * (3 * static_cast<std::size_t>(std::max(repeats, 0)) + 2));
  for (int g = 0; g < kEndlessGroups; ++g) {
    const int a = below(r, kOrdinaryTypes);
    const int b = below(r, kOrdinaryTypes);
    const int c = below(r, kOrdinaryTypes);
    const int e = toInt(std::floor(9 * r.next() + 49));
    const int delay = toInt(10 * r.next() + 2) + 8 - enemies_99_2[static_cast<std::size_t>(a)].pathSpeed;
    for (int k = 0; k < repeats; ++k) {
      map_99_2.push_back({delay, a, 0});
      if (dm > 3) map_99_2.push_back({2, b, 0});
      if (dm > 4) map_99_2.push_back({2, c, 0});
    }
    if (r.next() > 0.95) map_99_2.push_back({2, e, 0});
    if (g >= kEndlessGroups - 2) map_99_2.push_back({90, a, 0});
  }
}
