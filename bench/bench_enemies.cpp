// One game step of a busy field: 40 enemies flying and firing, 600 enemy bullets in the air.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace {

constexpr int kEnemies = 40;
constexpr int kBullets = 600;

// Lays the field out again: enemies in five rows near the top, bullets in a grid above the ship.
void layOut(GameRoot& g) {
  while (g.enemies.size() < kEnemies) {
    Enemy e;
    e.clip = g.pf.library.create("enemy_" + std::to_string(1 + g.enemies.size() % 54));
    e.typeRow = static_cast<int>(g.enemies.size() % g.enemyData.size());
    e.pathIndex = g.enemyData[static_cast<std::size_t>(e.typeRow)].pathIndex;
    e.health = 1e9;
    e.volleysLeft = 1000;
    g.enemyClip->addChild(e.clip);
    g.enemies.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < g.enemies.size(); ++i) {
    Enemy& e = g.enemies[i];
    e.clip->x = 40 + 52.0 * static_cast<double>(i % 8);
    e.clip->y = 40 + 40.0 * static_cast<double>(i / 8);
    e.segment = 0;
    e.segmentTicks = 0;
    e.segmentLength = 9999;
    e.velX = 0.5;
    e.velY = 0.5;
    // Every step alike: one enemy in five lets its whole weapon set go at once.
    e.firing = i % 5 == 0;
    e.shotIndex = 0;
    e.shotTimer = 1000;
    e.volleyDelay = 1 + static_cast<int>(i % 7);
  }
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
    b.clip->y = 220 + 12.0 * static_cast<double>(i / 30);
    b.velX = b.baseVelX = (i % 3 == 0) ? 0.7 : -0.4;
    b.velY = b.baseVelY = 2.5;
    b.accelTicks = i % 4 == 0 ? 5 : 0;
    b.accel = 0.02;
  }
  g.playerHealth = g.playerHealthMax;
}

void BM_GameStepBusyField(benchmark::State& state) {
  auto hp = std::make_unique<plat::HeadlessPlatform>();
  assets::registerAllClips(hp->library);
  assets::registerAllSounds(hp->sound);
  auto game = std::make_unique<GameRoot>(hp->platform());
  hp->time.advanceFrame();
  GameRoot& g = *game;
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 1;
  g.gameDifficulty = 3;
  g.loadGame();
  hp->tick(20);
  hp->press(g.player->x, g.player->y);
  hp->tick(1);
  if (g.gamePaused || g.enemyData.empty()) {
    state.SkipWithError("the level did not start");
    return;
  }
  g.pauseSpawn = true;  // the field is ours
  g.eBullets.reserve(kBullets * 2);
  g.enemies.reserve(kEnemies * 2);
  for (auto _ : state) {
    state.PauseTiming();
    layOut(g);
    state.ResumeTiming();
    g.gameStep();
  }
  state.counters["bullets"] = static_cast<double>(g.eBullets.size());
}

}  // namespace

BENCHMARK(BM_GameStepBusyField)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
