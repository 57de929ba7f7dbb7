// One game step with the busiest primary weapon at its top levels: the Classic's nine-bullet
// spread, 300 player bullets in the air and 40 enemies to test them against.
#include <benchmark/benchmark.h>

#include "bench_support.hpp"

namespace {

constexpr std::size_t kEnemies = 40;
constexpr std::size_t kBullets = 300;

void layOut(GameRoot& g) {
  bench::layOutEnemies(g, kEnemies);
  bench::resize(g.pBullets, kBullets, [&g](std::size_t) {
    PlayerBullet b;
    b.clip = g.pf.library.create("bullet_2_5");
    g.pBulletClip->addChild(b.clip);
    return b;
  });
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

// A running level 1, armed with the Classic at its top levels.
GameRoot* makeField(benchmark::State& state, bench::Field& f) {
  GameRoot* g = bench::startLevel(state, f, 1);
  if (!g) return nullptr;
  g->weaponType = wepClassic;
  g->pWep = g->weaponClassic;
  g->weaponLevel = 5;
  g->weaponMax = 10;
  g->wRate = g->wSpeed = g->wSpread = 10;
  g->pBullets.reserve(kBullets * 2);
  g->enemies.reserve(kEnemies * 2);
  return g;
}

// The whole game step, or the weapon's own share of it.
void timePass(benchmark::State& state, void (GameRoot::*pass)()) {
  bench::timeFieldPass(state, makeField, layOut, pass, "bullets", &GameRoot::pBullets);
}

void BM_GameStepBusiestWeapon(benchmark::State& state) { timePass(state, &GameRoot::gameStep); }
void BM_ClassicPassBusiest(benchmark::State& state) { timePass(state, &GameRoot::fireClassic); }

}  // namespace

BENCHMARK(BM_GameStepBusiestWeapon)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ClassicPassBusiest)->Unit(benchmark::kMicrosecond)->UseManualTime();
