#pragma once
// What the game-step benchmarks share: a running level on the headless platform, a field
// laid out the same way before every step, and the timed loop around it.
//
// Repetitions come from the command line, e.g. (pinned, aggregates of five runs):
//   taskset -c 14 build/rel/ld_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace bench {

// Declared in this order so the game goes before its platform.
struct Field {
  std::unique_ptr<plat::HeadlessPlatform> hp;
  std::unique_ptr<GameRoot> game;
};

// Level `level` of stage 1 (unless `setUp` picks another) in normal play, past the touch gate, with the script held so the
// field is the benchmark's. `setUp` runs on the game just before the level loads. Null (and
// the benchmark marked skipped) when the level did not start.
template <class SetUp>
GameRoot* startLevel(benchmark::State& state, Field& f, int level, SetUp&& setUp) {
  f.hp = std::make_unique<plat::HeadlessPlatform>();
  assets::registerAllClips(f.hp->library);
  assets::registerAllSounds(f.hp->sound);
  f.game = std::make_unique<GameRoot>(f.hp->platform());
  f.hp->time.advanceFrame();
  GameRoot& g = *f.game;
  // As the menus do on the way into a level: the main menu would stay drawn under it.
  g.removeMenu_Main();
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = level;
  setUp(g);
  g.loadGame();
  f.hp->tick(20);
  f.hp->press(g.player->x, g.player->y);
  f.hp->tick(1);
  if (g.gamePaused || g.enemyData.empty()) {
    state.SkipWithError("the level did not start");
    return nullptr;
  }
  g.pauseSpawn = true;
  return &g;
}

inline GameRoot* startLevel(benchmark::State& state, Field& f, int level) {
  return startLevel(state, f, level, [](GameRoot&) {});
}

// Times of single runs of one repetition, reported as the counters p50_us, p99_us and
// worst_us (each name after `prefix`): a median of means hides the rare slow step a dropped
// frame comes from.
class Percentiles {
 public:
  void add(double seconds) { samples_.push_back(seconds); }
  void report(benchmark::State& state, const std::string& prefix = "") {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    auto at = [this](double q) {
      auto i = static_cast<std::size_t>(q * static_cast<double>(samples_.size() - 1) + 0.5);
      return samples_[i] * 1e6;
    };
    state.counters[prefix + "p50_us"] = at(0.50);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "worst_us"] = samples_.back() * 1e6;
  }

 private:
  std::vector<double> samples_;
};

// A frame as the game plays it: one tick, then its render, whose own time goes to `renders`.
template <class Renderer>
void tickAndRender(plat::HeadlessPlatform& hp, Renderer& r, Percentiles& renders) {
  using Clock = std::chrono::steady_clock;
  hp.tick(1);
  const auto t0 = Clock::now();
  r.render(hp.stage);
  benchmark::ClobberMemory();
  renders.add(std::chrono::duration<double>(Clock::now() - t0).count());
}

// What the renderer's picture cache holds at the end (MiB) and the pictures it painted a
// frame since `madeBefore`: a cache that thrashes shows here before it shows in the times.
template <class Scene>
void countCache(benchmark::State& state, const Scene& scene, long madeBefore) {
  state.counters["cache_mib"] = static_cast<double>(scene.cacheBytes()) / (1 << 20);
  state.counters["painted_per_frame"] =
      static_cast<double>(scene.picturesMade() - madeBefore) / static_cast<double>(std::max<long>(1, state.iterations()));
}

// Times `run` alone, after `before` off the clock, once an iteration, and reports the
// percentiles. The benchmark must be registered with UseManualTime().
template <class Before, class Run>
void timeRuns(benchmark::State& state, Before&& before, Run&& run) {
  using Clock = std::chrono::steady_clock;
  Percentiles times;
  for (auto _ : state) {
    before();
    const auto t0 = Clock::now();
    run();
    const auto t1 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    times.add(s);
  }
  times.report(state);
}

// Lays the field out again off the clock before every timed step, so each step sees the same.
template <class LayOut, class Step>
void timeSteps(benchmark::State& state, LayOut&& layOut, Step&& step) {
  timeRuns(state, layOut, step);
}

// Times `pass` over the field `makeField` starts and `layOut` resets before every step, the
// whole game step or one subsystem's share of it, and counts the shots in `shots` and the
// enemies the step ran against.
template <class Make, class LayOut, class Shots>
void timeFieldPass(benchmark::State& state, Make&& makeField, LayOut&& layOut, void (GameRoot::*pass)(),
                   const char* shotsName, Shots shots) {
  Field f;
  GameRoot* g = makeField(state, f);
  if (!g) return;
  timeSteps(state, [g, &layOut] { layOut(*g); }, [g, pass] { (g->*pass)(); });
  state.counters[shotsName] = static_cast<double>(((*g).*shots).size());
  state.counters["enemies"] = static_cast<double>(g->enemies.size());
}

// Trims or tops `list` up to n entries; `make` builds a new one (its clip already parented).
template <class T, class Make>
void resize(std::vector<T>& list, std::size_t n, Make&& make) {
  while (list.size() > n) {
    list.back().clip->removeFromParent();
    list.pop_back();
  }
  while (list.size() < n) list.push_back(make(list.size()));
}

// n enemies of the level's types in turn, in rows of eight `rowGap` apart from near the top,
// each holding its path segment and drifting slowly. Nobody dies: the field stays the same size.
inline void layOutEnemies(GameRoot& g, std::size_t n, double rowGap = 40) {
  resize(g.enemies, n, [&g](std::size_t k) {
    Enemy e;
    e.clip = g.pf.library.create("enemy_" + std::to_string(1 + k % 54));
    e.typeRow = static_cast<int>(k % g.enemyData.size());
    e.pathIndex = g.enemyData[static_cast<std::size_t>(e.typeRow)].pathIndex;
    g.enemyClip->addChild(e.clip);
    return e;
  });
  for (std::size_t i = 0; i < g.enemies.size(); ++i) {
    Enemy& e = g.enemies[i];
    e.clip->x = 40 + 52.0 * static_cast<double>(i % 8);
    e.clip->y = 40 + rowGap * static_cast<double>(i / 8);
    e.health = 1e9;
    e.killCounted = false;
    e.segment = 0;
    e.segmentTicks = 0;
    e.segmentLength = 9999;
    e.velX = 0.5;
    e.velY = 0.5;
  }
}

// n enemy bullets in a grid of thirty a row, 16 x 12 apart, from (`left`, `top`) down,
// drifting down and sideways.
inline void layOutEnemyBullets(GameRoot& g, std::size_t n, double top, double left = 10) {
  resize(g.eBullets, n, [&g](std::size_t k) {
    EnemyBullet b;
    b.clip = g.pf.library.create("eBullet_" + std::to_string(k % 30));
    b.hitRad = g.eBullet_Rad_2;
    b.colourIndex = 1 + static_cast<int>(k % 5);
    b.stopTicks = -1;
    g.eBulletClip->addChild(b.clip);
    return b;
  });
  for (std::size_t i = 0; i < g.eBullets.size(); ++i) {
    EnemyBullet& b = g.eBullets[i];
    b.clip->x = left + 16.0 * static_cast<double>(i % 30);
    b.clip->y = top + 12.0 * static_cast<double>(i / 30);
    b.velX = b.baseVelX = (i % 3 == 0) ? 0.7 : -0.4;
    b.velY = b.baseVelY = 2.5;
  }
}

// The boss, its parts and turrets back at full strength and the ship unhurt, so every timed
// step of a boss fight is alike.
inline void restoreBossFight(GameRoot& g) {
  g.bossHealth = g.bossHealthMax;
  g.bossLevel = 0;
  for (auto& t : g.turs)
    if (t.clip) t.health = 100000;
  for (auto& p : g.parts)
    if (p.clip) p.health = 100000;
  g.playerHealth = g.playerHealthMax;
  g.hitDelay = 0;
}

}  // namespace bench
