// One game step of a main-boss fight: the boss with its parts and turrets working, and 400
// enemy bullets in the air.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace {

constexpr std::size_t kBullets = 400;

// Every step alike: the bullet grid laid out again, the boss and its rig at full strength.
void layOut(GameRoot& g) {
  while (g.eBullets.size() > kBullets) {
    g.eBullets.back().clip->removeFromParent();
    g.eBullets.pop_back();
  }
  while (g.eBullets.size() < kBullets) {
    EnemyBullet b;
    b.clip = g.pf.library.create("eBullet_" + std::to_string(g.eBullets.size() % 30));
    b.hitRad = g.eBullet_Rad_2;
    b.colourIndex = 1 + static_cast<int>(g.eBullets.size() % 5);
    b.stopTicks = -1;
    g.eBulletClip->addChild(b.clip);
    g.eBullets.push_back(std::move(b));
  }
  for (std::size_t i = 0; i < g.eBullets.size(); ++i) {
    EnemyBullet& b = g.eBullets[i];
    b.clip->x = 10 + 16.0 * static_cast<double>(i % 30);
    b.clip->y = 200 + 12.0 * static_cast<double>(i / 30);
    b.velX = b.baseVelX = (i % 3 == 0) ? 0.7 : -0.4;
    b.velY = b.baseVelY = 2.5;
  }
  g.bossHealth = g.bossHealthMax;
  g.bossLevel = 0;
  for (auto& t : g.turs)
    if (t.clip) t.health = 100000;
  for (auto& p : g.parts)
    if (p.clip) p.health = 100000;
  g.playerHealth = g.playerHealthMax;
  g.hitDelay = 0;
}

void BM_GameStepBossFight(benchmark::State& state) {
  auto hp = std::make_unique<plat::HeadlessPlatform>();
  assets::registerAllClips(hp->library);
  assets::registerAllSounds(hp->sound);
  auto game = std::make_unique<GameRoot>(hp->platform());
  hp->time.advanceFrame();
  GameRoot& g = *game;
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 3;
  g.gameDifficulty = 3;
  g.loadGame();
  hp->tick(20);
  hp->press(g.player->x, g.player->y);
  hp->tick(1);
  if (g.gamePaused) {
    state.SkipWithError("the level did not start");
    return;
  }
  // Straight to the main boss, on a field without enemies.
  g.pauseSpawn = true;
  g.currentSpawn = static_cast<int>(g.mapData.size());
  for (auto& e : g.enemies) e.clip->removeFromParent();
  g.enemies.clear();
  g.newBoss(0, 0, mainBoss);
  g.bossMode = true;
  g.endBoss = true;
  for (int i = 0; i < 400 && !g.bossReady; ++i) {
    g.playerHealth = g.playerHealthMax;
    hp->tick(1);
  }
  if (!g.bossReady || g.turs.empty() || g.parts.empty()) {
    state.SkipWithError("the boss did not come with its rig");
    return;
  }
  g.eBullets.reserve(kBullets * 2);
  for (auto _ : state) {
    state.PauseTiming();
    layOut(g);
    state.ResumeTiming();
    g.gameStep();
  }
  state.counters["bullets"] = static_cast<double>(g.eBullets.size());
  state.counters["turrets"] = static_cast<double>(g.turs.size());
  state.counters["parts"] = static_cast<double>(g.parts.size());
}

}  // namespace

BENCHMARK(BM_GameStepBossFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
