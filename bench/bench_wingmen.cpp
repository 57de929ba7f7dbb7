// One game step with the busiest wingman at its top level: the Particle Shower mid-burst, 240
// particles in the air (two full bursts) each swept against 40 enemies.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace {

constexpr std::size_t kEnemies = 40;
constexpr std::size_t kParticles = 240;

void layOut(GameRoot& g) {
  bench::layOutEnemies(g, kEnemies);
  bench::resize(g.pRockets, kParticles, [&g](std::size_t) {
    WingShot p;
    p.clip = g.pf.library.create("wingRay_1");
    g.wingClip->addChild(p.clip);
    return p;
  });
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

// A running level 1 with the Particle Shower at level 5.
GameRoot* makeField(benchmark::State& state, bench::Field& f) {
  GameRoot* g = bench::startLevel(state, f, 1, [](GameRoot& game) {
    game.cards[1][wingmanShower - 1] = 5;
    game.slt2 = wingmanShower;
  });
  if (!g) return nullptr;
  if (g->wingType != wingmanShower || g->wingLevel != 5) {
    state.SkipWithError("the level did not start with the Particle Shower at level 5");
    return nullptr;
  }
  g->pRockets.reserve(kParticles * 2);
  g->pRockets_Splice.reserve(kParticles * 2);
  g->enemies.reserve(kEnemies * 2);
  return g;
}

// The whole game step, or the wingman's own share of it.
void timePass(benchmark::State& state, void (GameRoot::*pass)()) {
  bench::timeFieldPass(state, makeField, layOut, pass, "particles", &GameRoot::pRockets);
}

void BM_GameStepBusiestWingman(benchmark::State& state) { timePass(state, &GameRoot::gameStep); }
void BM_ShowerPassBusiest(benchmark::State& state) { timePass(state, &GameRoot::wingRay); }

}  // namespace

BENCHMARK(BM_GameStepBusiestWingman)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ShowerPassBusiest)->Unit(benchmark::kMicrosecond)->UseManualTime();
