// One game step of a main-boss fight: the boss with its parts and turrets working, and 400
// enemy bullets in the air.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace {

constexpr std::size_t kBullets = 400;

// Every step alike: the bullet grid laid out again, the boss and its rig at full strength.
void layOut(GameRoot& g) {
  bench::layOutEnemyBullets(g, kBullets, 200);
  bench::restoreBossFight(g);
}

void BM_GameStepBossFight(benchmark::State& state) {
  bench::Field f;
  GameRoot* g = bench::startLevel(state, f, 3, [](GameRoot& game) { game.gameDifficulty = 3; });
  if (!g) return;
  // Straight to the main boss, on a field without enemies.
  g->currentSpawn = static_cast<int>(g->mapData.size());
  for (auto& e : g->enemies) e.clip->removeFromParent();
  g->enemies.clear();
  g->newBoss(0, 0, mainBoss);
  g->bossMode = true;
  g->endBoss = true;
  for (int i = 0; i < 400 && !g->bossReady; ++i) {
    g->playerHealth = g->playerHealthMax;
    f.hp->tick(1);
  }
  if (!g->bossReady || g->turs.empty() || g->parts.empty()) {
    state.SkipWithError("the boss did not come with its rig");
    return;
  }
  g->eBullets.reserve(kBullets * 2);
  bench::timeSteps(state, [g] { layOut(*g); }, [g] { g->gameStep(); });
  state.counters["bullets"] = static_cast<double>(g->eBullets.size());
  state.counters["turrets"] = static_cast<double>(g->turs.size());
  state.counters["parts"] = static_cast<double>(g->parts.size());
}

}  // namespace

BENCHMARK(BM_GameStepBossFight)->Unit(benchmark::kMicrosecond)->UseManualTime();
