// A wave of ability enemies played through the main loop, with the ship's guns firing at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>

#include "support/game_harness.hpp"
#include "support/level_start.hpp"

namespace {

TEST(AbilityWave, GuardsSpawnersVorticesLaunchersAndCoresPlayTheirPart) {
  GameHarness h;
  GameRoot& g = h.game();
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 1;
  g.difRate = 1;
  g.difAmt = 0;
  g.loadGame();
  h.tick(20);  // the level's own tables arrive; ours replace them
  ASSERT_TRUE(g.player);

  std::vector<PathPoint> stop{{250, -60, 180, 0, 1, 160}, {250, 100, 90, 1, 0, 600}, {850, 100, 90, 1, 0, 0}};
  std::vector<Path> paths{Path(stop)};
  std::vector<ShotRow> set0{{0, 1143, 0, 0, 0, 4}};
  std::vector<WeaponSet> sets{WeaponSet(set0)};
  std::vector<EnemyType> types{
      // gfx, set, volleys, reload, first, path, speed, offX, offY, hp, bulletType, code, teleport
      {1, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 0, 0},      {0, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 11, 0},
      {0, 0, 0, 10, 10, 0, 5, -160, 0, 100, 0, 22, 0},  {0, 0, 0, 10, 10, 0, 5, 160, 0, 100, 0, 61, 0},
      {0, 0, 0, 10, 10, 0, 5, -160, 120, 100, 0, 92, 0}, {0, 0, 0, 10, 10, 0, 5, 160, 120, 100, 0, 42, 0},
  };
  // The vortex comes last: while its guard is up it draws the whole stream of bullets.
  std::vector<SpawnRow> script{{1, 1, 0}, {1, 2, 0}, {1, 4, 0}, {1, 5, 0}, {150, 3, 0}};
  runOwnScript(g, types, paths, sets, script);
  h.press(g.player->x, g.player->y);  // the touch gate opens on the ship
  h.release(g.player->x, g.player->y);
  h.move(250, 560);

  auto find = [&](int code) -> Enemy* {
    for (auto& e : g.enemies)
      if (e.segment != kMinionSegment && e.typeRow >= 0 && e.typeRow < static_cast<int>(types.size()) &&
          types[static_cast<std::size_t>(e.typeRow)].specialCode == code)
        return &e;
    return nullptr;
  };

  int shieldGuardedTicks = 0, shieldBroken = 0, maxMinions = 0, rocketsFlown = 0, pulled = 0;
  int guardSounds = 0;  // queued this tick, played at the start of the next
  bool coreBlasted = false;
  for (int t = 0; t < 360; ++t) {
    g.playerHealth = g.playerHealthMax;
    g.hitDelay = 2;
    if (t == 250) {
      if (Enemy* core = find(42)) core->health = 0;  // the blast comes in the next enemy pass
    }
    h.tick(1);
    guardSounds += static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "eshit"));
    if (Enemy* s = find(11)) {
      const auto& st = std::get<ShieldState>(s->specialState);
      if (st.guardUp) {
        ++shieldGuardedTicks;
        if (s->health < st.guardHp) ++shieldBroken;
      }
    }
    maxMinions = std::max<int>(maxMinions, static_cast<int>(std::count_if(
                                               g.enemies.begin(), g.enemies.end(),
                                               [](const Enemy& e) { return e.segment == kMinionSegment; })));
    for (const auto& r : g.eRockets) rocketsFlown += r.age > 15;
    if (Enemy* v = find(61); v && std::get<VortexState>(v->specialState).guardUp) {
      // The ship fires straight up from x 250; the vortex stands at x 410.
      for (const auto& b : g.pBullets) pulled += b.clip && b.clip->x > 280;
    }
    for (const auto& fx : g.fx) coreBlasted |= fx.fxKind == EffectKind::coredeath;
  }
  EXPECT_GE(shieldGuardedTicks, 90);
  EXPECT_GT(guardSounds, 0) << "the guard was tested";
  EXPECT_EQ(shieldBroken, 0) << "no damage outlives a pass while the guard is up";
  EXPECT_GT(maxMinions, 3);
  EXPECT_GT(rocketsFlown, 0) << "launched rockets are flown by the rocket pass";
  EXPECT_TRUE(coreBlasted);
  EXPECT_FALSE(find(42));
  EXPECT_GT(pulled, 0) << "the vortex bent the stream toward itself";
}

}  // namespace

namespace {

// A hand-made table may grade an ability above 3: such an enemy plays as grade 3 in every
// figure, its health among them, and wears grade 3's art.
TEST(AbilityGrades, AboveThreeAnEnemySpawnsAsGradeThree) {
  GameHarness h;
  GameRoot& g = h.game();
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 1;
  g.loadGame();
  h.tick(20);
  ASSERT_TRUE(g.player);

  struct Case {
    int code, health;
  };
  const Case cases[] = {{94, 4000}, {99, 4000}, {93, 4000}, {14, 800}, {64, 2000}, {84, 4000}, {11, 800}};
  std::vector<PathPoint> down{{250, -60, 180, 0, 1, 800}, {250, 740, 180, 0, 1, 0}};
  std::vector<Path> paths{Path(down)};
  std::vector<ShotRow> set0{{0, 1143, 0, 0, 0, 4}};
  std::vector<WeaponSet> sets{WeaponSet(set0)};
  std::vector<EnemyType> types;
  std::vector<SpawnRow> script;
  for (const Case& c : cases) {
    types.push_back({0, 0, 0, 10, 10, 0, 1, 0, 0, 100, 0, c.code, 0});
    script.push_back({3, static_cast<int>(types.size()) - 1, 0});
  }
  runOwnScript(g, types, paths, sets, script);
  h.press(g.player->x, g.player->y);
  h.release(g.player->x, g.player->y);
  g.allowWeps = g.allowWings = false;  // nothing of the ship's touches them

  std::map<int, int> healthAtSpawn;
  std::map<int, std::string> art;
  for (int t = 0; t < 60 && healthAtSpawn.size() < std::size(cases); ++t) {
    h.tick(1);
    for (const Enemy& e : g.enemies) {
      const int code = types[static_cast<std::size_t>(e.typeRow)].specialCode;
      if (healthAtSpawn.emplace(code, e.health).second) art[code] = e.clip->className;
    }
  }
  auto drawnWidth = [&](const std::string& name) { return g.pf.library.create(name)->width(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(healthAtSpawn[c.code], c.health);
    ASSERT_TRUE(g.pf.library.has(art[c.code])) << "drawn, not an empty stand-in";
    if (c.code % 10 >= 3) {
      EXPECT_EQ(drawnWidth(art[c.code]), drawnWidth("sEnemy_" + std::to_string(c.code / 10) + "_3"));
    }
  }
}

}  // namespace
