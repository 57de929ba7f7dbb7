// One game step of a busy field: 40 enemies flying and firing, 600 enemy bullets in the air.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace {

constexpr std::size_t kEnemies = 40;
constexpr std::size_t kBullets = 600;

// Lays the field out again: enemies in five rows near the top, bullets in a grid above the ship.
void layOut(GameRoot& g) {
  const std::size_t fresh = g.enemies.size();
  bench::layOutEnemies(g, kEnemies);
  for (std::size_t i = fresh; i < g.enemies.size(); ++i) g.enemies[i].volleysLeft = 1000;
  for (std::size_t i = 0; i < g.enemies.size(); ++i) {
    Enemy& e = g.enemies[i];
    // Every step alike: one enemy in five lets its whole weapon set go at once.
    e.firing = i % 5 == 0;
    e.shotIndex = 0;
    e.shotTimer = 1000;
    e.volleyDelay = 1 + static_cast<int>(i % 7);
  }
  bench::layOutEnemyBullets(g, kBullets, 220);
  for (std::size_t i = 0; i < g.eBullets.size(); ++i) {
    EnemyBullet& b = g.eBullets[i];
    b.accelTicks = i % 4 == 0 ? 5 : 0;
    b.accel = 0.02;
  }
  g.playerHealth = g.playerHealthMax;
}

void BM_GameStepBusyField(benchmark::State& state) {
  bench::Field f;
  GameRoot* g = bench::startLevel(state, f, 1, [](GameRoot& game) { game.gameDifficulty = 3; });
  if (!g) return;
  g->eBullets.reserve(kBullets * 2);
  g->enemies.reserve(kEnemies * 2);
  bench::timeSteps(state, [g] { layOut(*g); }, [g] { g->gameStep(); });
  state.counters["bullets"] = static_cast<double>(g->eBullets.size());
}

}  // namespace

BENCHMARK(BM_GameStepBusyField)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
