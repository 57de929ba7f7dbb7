// Enemy rockets across a slow motion in real play: a rocket launched while it runs leaves slowed,
// and the end of slow motion gives it back its own speed, whichever writer launched it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "support/level_start.hpp"

namespace {

// Per-tick distances flown by the rockets launched during the slow motion, each rocket known by
// its clip's id: a new rocket's clip may take the address of one already gone.
struct RocketWatch {
  std::map<std::uint64_t, std::pair<double, double>> last;
  std::set<std::uint64_t> before;  // on the field when the slow motion began
  std::set<std::uint64_t> launchedSlow;
  double fastestSlowed = 0;  // while the slow motion runs
  double fastestAfter = 0;   // once it has ended
  int flownAfter = 0;        // steps flown after the end by rockets launched during it

  void observe(const GameRoot& g, bool slow) {
    for (const EnemyRocket& r : g.eRockets) {
      const plat::Clip* c = r.clip.get();
      if (!c) continue;
      const std::uint64_t id = c->id();
      if (slow && !before.contains(id) && !last.contains(id)) launchedSlow.insert(id);
      if (auto it = last.find(id); it != last.end() && launchedSlow.contains(id)) {
        const double d = std::hypot(c->x - it->second.first, c->y - it->second.second);
        if (slow) {
          fastestSlowed = std::max(fastestSlowed, d);
        } else {
          fastestAfter = std::max(fastestAfter, d);
          ++flownAfter;
        }
      }
      last[id] = {c->x, c->y};
    }
  }
};

// Presses for the slow motion (400 of adrenaline) and plays on until well after it has ended.
RocketWatch playThroughSlowMotion(GameHarness& h) {
  GameRoot& g = h.game();
  RocketWatch w;
  for (const EnemyRocket& r : g.eRockets)
    if (r.clip) w.before.insert(r.clip->id());
  g.playerAdd = 400;
  g.addOn = true;
  bool began = false, ended = false;
  for (int t = 0; t < 500 && !(ended && t > 300); ++t) {
    g.playerHealth = g.playerHealthMax;
    h.tick(1);
    const bool slow = g.addActive && g.addType == addSlowMo;
    began |= slow;
    ended |= began && !slow;
    if (began) w.observe(g, slow);
  }
  EXPECT_TRUE(began && ended) << "the slow motion ran its course";
  return w;
}

TEST(RocketsInSlowMotion, ATurretsRocketKeepsItsOwnSpeedAcrossTheRoundTrip) {
  GameHarness h;
  GameRoot& g = h.game();
  tapIntoLevel(h, 1, 1);
  ASSERT_TRUE(g.player);
  h.tick(1);  // the gate opens while the pointer is still on the ship
  h.move(250, 580);
  // One launcher at (250, 300), firing every sixth active step for the whole test.
  BossRow row{60000, 0, 1000, 500, {{0, 0}}, "Mini Boss", 0, 0};
  BossCols cols{{0, 0, 2000}};
  BossPath path{{{250, 100, 5000}}, {{250, 100, 5000}}};
  BossWeps weps{{}, {}, {}};
  BossShots shots;
  BossParts rig{{0, true, 0, 0, 0, 1, 0, 100000}};
  BossTurs turrets{{turretRocket, 0, 100000, 0, 5000, {5, 5000}}};
  g.bossPartData = {{200, {{0, 800}}}};
  callInOwnBoss(g, row, cols, path, weps, shots, rig, turrets);
  for (int t = 0; t < 1000 && !g.bossReady; ++t) h.tick(1);
  ASSERT_TRUE(g.bossReady);

  const RocketWatch w = playThroughSlowMotion(h);
  EXPECT_GT(w.launchedSlow.size(), 2u);
  EXPECT_GT(w.flownAfter, 0);
  EXPECT_LE(w.fastestSlowed, 0.5 + 1e-9) << "1.25 straight, 5 homing, slowed tenfold";
  EXPECT_LE(w.fastestAfter, 5 + 1e-9) << "never ten times its speed after the slow motion";
}

TEST(RocketsInSlowMotion, ALaunchersRocketKeepsItsOwnSpeedAcrossTheRoundTrip) {
  GameHarness h;
  GameRoot& g = h.game();
  loadNormalLevel(h, 1, 1);
  ASSERT_TRUE(g.player);
  // A grade 1 launcher flies down to (250, 100), holds there and fires sideways.
  std::vector<PathPoint> stop{{250, -60, 180, 0, 1, 160}, {250, 100, 90, 1, 0, 600}, {850, 100, 90, 1, 0, 0}};
  std::vector<Path> paths{Path(stop)};
  std::vector<ShotRow> set0{{0, 1143, 0, 0, 0, 4}};
  std::vector<WeaponSet> sets{WeaponSet(set0)};
  std::vector<EnemyType> types{{0, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 91, 0}};
  std::vector<SpawnRow> script{{1, 0, 0}, {5000, 0, 0}};
  runOwnScript(g, types, paths, sets, script);
  h.press(g.player->x, g.player->y);
  h.release(g.player->x, g.player->y);
  h.tick(1);
  h.move(250, 580);
  g.allowWeps = g.allowWings = false;  // the launcher lives through the test

  auto holding = [&] {
    for (const Enemy& e : g.enemies)
      if (auto* s = std::get_if<RocketState>(&e.specialState); s && s->holdTicks < 9999) return true;
    return false;
  };
  for (int t = 0; t < 300 && !holding(); ++t) h.tick(1);
  ASSERT_TRUE(holding());

  const RocketWatch w = playThroughSlowMotion(h);
  EXPECT_GT(w.launchedSlow.size(), 0u);
  EXPECT_GT(w.flownAfter, 0);
  EXPECT_LE(w.fastestSlowed, 0.6 + 1e-9) << "6 sideways, 5 homing, slowed tenfold";
  EXPECT_LE(w.fastestAfter, 6 + 1e-9) << "never ten times its speed after the slow motion";
}

}  // namespace
