// One game step with the busiest wingman at its top level: the Particle Shower mid-burst, 240
// particles in the air (two full bursts) each swept against 40 enemies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace {

constexpr int kEnemies = 40;
constexpr int kParticles = 240;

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
  while (g.pRockets.size() > kParticles) {
    g.wingClip->removeChild(g.pRockets.back().clip);
    g.pRockets.pop_back();
  }
  while (g.pRockets.size() < kParticles) {
    WingShot p;
    p.clip = g.pf.library.create("wingRay_1");
    g.wingClip->addChild(p.clip);
    g.pRockets.push_back(std::move(p));
  }
  // Curling up through the field: most in open space below the crowd, some meeting it.
  for (std::size_t i = 0; i < g.pRockets.size(); ++i) {
    WingShot& p = g.pRockets[i];
    p.clip->x = 10 + 20.0 * static_cast<double>(i % 24);
    p.clip->y = 590 - 40.0 * static_cast<double>(i / 24);
    p.velX = (static_cast<double>(i % 7) - 3) * 1.5;
    p.velY = i % 2 ? 9 : -24;
  }
  // Mid-burst: a volley leaves in the timed step.
  g.wingTimer = 40;
  g.wingTimer2 = 5;
  g.wingTimer3 = 1;
}

struct Field {
  std::unique_ptr<plat::HeadlessPlatform> hp;
  std::unique_ptr<GameRoot> game;
};

// A running level 1 whose script is held, with the Particle Shower at level 5.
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
  g.cards[1][wingmanShower - 1] = 5;
  g.slt2 = wingmanShower;
  g.loadGame();
  hp->tick(20);
  hp->press(g.player->x, g.player->y);
  hp->tick(1);
  if (g.gamePaused || g.enemyData.empty() || g.wingType != wingmanShower || g.wingLevel != 5) return false;
  g.pauseSpawn = true;  // the field is ours
  g.pRockets.reserve(kParticles * 2);
  g.pRockets_Splice.reserve(kParticles * 2);
  g.enemies.reserve(kEnemies * 2);
  return true;
}

void BM_GameStepBusiestWingman(benchmark::State& state) {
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
  state.counters["particles"] = static_cast<double>(g.pRockets.size());
  state.counters["enemies"] = static_cast<double>(g.enemies.size());
}

// The wingman's own share of that step.
void BM_ShowerPassBusiest(benchmark::State& state) {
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
    g.wingRay();
  }
}

}  // namespace

BENCHMARK(BM_GameStepBusiestWingman)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShowerPassBusiest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
