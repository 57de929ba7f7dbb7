// One game step of a busy field: 40 enemies flying and firing, 600 enemy bullets in the air;
// and of a firing field: 100 enemies, one in five letting its weapon set go.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace {

// Lays the field out again: `enemies` in rows of eight near the top, one in five letting its
// whole weapon set go at once, and `bullets` in a grid above the ship (the ones fired last
// step are gone).
void layOut(GameRoot& g, std::size_t enemies, double rowGap, std::size_t bullets) {
  const std::size_t fresh = g.enemies.size();
  bench::layOutEnemies(g, enemies, rowGap);
  for (std::size_t i = fresh; i < g.enemies.size(); ++i) g.enemies[i].volleysLeft = 1000;
  for (std::size_t i = 0; i < g.enemies.size(); ++i) {
    Enemy& e = g.enemies[i];
    e.firing = i % 5 == 0;
    e.shotIndex = 0;
    e.shotTimer = 1000;
    e.volleyDelay = 1 + static_cast<int>(i % 7);
  }
  bench::layOutEnemyBullets(g, bullets, 220);
  for (std::size_t i = 0; i < g.eBullets.size(); ++i) {
    EnemyBullet& b = g.eBullets[i];
    b.accelTicks = i % 4 == 0 ? 5 : 0;
    b.accel = 0.02;
  }
  g.playerHealth = g.playerHealthMax;
}

void timeField(benchmark::State& state, std::size_t enemies, double rowGap, std::size_t bullets) {
  bench::Field f;
  GameRoot* g = bench::startLevel(state, f, 1, [](GameRoot& game) { game.gameDifficulty = 3; });
  if (!g) return;
  g->eBullets.reserve(bullets * 2 + 1000);
  g->enemies.reserve(enemies * 2);
  bench::timeSteps(state, [=] { layOut(*g, enemies, rowGap, bullets); }, [g] { g->gameStep(); });
  // After the last step: the laid-out bullets and the ones it fired.
  state.counters["bullets"] = static_cast<double>(g->eBullets.size());
}

void BM_GameStepBusyField(benchmark::State& state) { timeField(state, 40, 40, 600); }
void BM_GameStepFiringField(benchmark::State& state) { timeField(state, 100, 30, 0); }

}  // namespace

BENCHMARK(BM_GameStepBusyField)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_GameStepFiringField)->Unit(benchmark::kMicrosecond)->UseManualTime();
