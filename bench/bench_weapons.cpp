// One game step with the busiest primary weapon at its top levels: the Classic's nine-bullet
// spread, 300 player bullets in the air and 40 enemies to test them against.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace {

constexpr int kEnemies = 40;
constexpr int kBullets = 300;

void layOut(GameRoot& g) {
  while (g.enemies.size() < kEnemies) {
    Enemy e;
    e.clip = g.pf.library.create("enemy_" + std::to_string(1 + g.enemies.size() % 54));
    e.typeRow = static_cast<int>(g.enemies.size() % g.enemyData.size());
    e.pathIndex = g.enemyData[static_cast<std::size_t>(e.typeRow)].pathIndex;
    g.enemyClip->addChild(e.clip);
    g.enemies.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < g.enemies.size(); ++i) {
    Enemy& e = g.enemies[i];
    e.clip->x = 40 + 52.0 * static_cast<double>(i % 8);
    e.clip->y = 40 + 40.0 * static_cast<double>(i / 8);
    e.health = 1e9;  // nobody dies: the field stays the same size
    e.killCounted = false;
    e.segment = 0;
    e.segmentTicks = 0;
    e.segmentLength = 9999;
    e.velX = 0.5;
    e.velY = 0.5;
  }
  while (g.pBullets.size() > kBullets) {
    g.pBulletClip->removeChild(g.pBullets.back().clip);
    g.pBullets.pop_back();
  }
  while (g.pBullets.size() < kBullets) {
    PlayerBullet b;
    b.clip = g.pf.library.create("bullet_2_5");
    g.pBulletClip->addChild(b.clip);
    g.pBullets.push_back(std::move(b));
  }
  // A spread fan climbing from the ship: most bullets are in open space, some meet enemies.
  for (std::size_t i = 0; i < g.pBullets.size(); ++i) {
    PlayerBullet& b = g.pBullets[i];
    b.clip->x = 20 + 15.5 * static_cast<double>(i % 30);
    b.clip->y = 560 - 40.0 * static_cast<double>(i / 30);
    b.velX = (static_cast<double>(i % 9) - 4) * 0.9;
    b.velY = -24;
  }
  g.wTimer = 2;  // a nine-bullet shot leaves in the timed step
}

struct Field {
  std::unique_ptr<plat::HeadlessPlatform> hp;
  std::unique_ptr<GameRoot> game;
};

// A running level 1 whose script is held, armed with the Classic at its top levels.
bool makeField(Field& f) {
  f.hp = std::make_unique<plat::HeadlessPlatform>();
  auto& hp = f.hp;
  assets::registerAllClips(hp->library);
  assets::registerAllSounds(hp->sound);
  f.game = std::make_unique<GameRoot>(hp->platform());
  hp->time.advanceFrame();
  GameRoot& g = *f.game;
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 1;
  g.loadGame();
  hp->tick(20);
  hp->press(g.player->x, g.player->y);
  hp->tick(1);
  if (g.gamePaused || g.enemyData.empty()) return false;
  g.pauseSpawn = true;  // the field is ours
  g.weaponType = wepClassic;
  g.pWep = g.weaponClassic;
  g.weaponLevel = 5;
  g.weaponMax = 10;
  g.wRate = g.wSpeed = g.wSpread = 10;
  g.pBullets.reserve(kBullets * 2);
  g.enemies.reserve(kEnemies * 2);
  return true;
}

void BM_GameStepBusiestWeapon(benchmark::State& state) {
  Field f;
  if (!makeField(f)) {
    state.SkipWithError("the level did not start");
    return;
  }
  GameRoot& g = *f.game;
  for (auto _ : state) {
    state.PauseTiming();
    layOut(g);
    state.ResumeTiming();
    g.gameStep();
  }
  state.counters["bullets"] = static_cast<double>(g.pBullets.size());
  state.counters["enemies"] = static_cast<double>(g.enemies.size());
}

}  // namespace

// The weapon's own share of that step.
void BM_ClassicPassBusiest(benchmark::State& state) {
  Field f;
  if (!makeField(f)) {
    state.SkipWithError("the level did not start");
    return;
  }
  GameRoot& g = *f.game;
  for (auto _ : state) {
    state.PauseTiming();
    layOut(g);
    state.ResumeTiming();
    g.fireClassic();
  }
}

BENCHMARK(BM_GameStepBusiestWeapon)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClassicPassBusiest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
