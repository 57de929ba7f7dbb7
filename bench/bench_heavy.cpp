// The heavy scene: one game step alone, one full tick of the platform with the scene's render
// between ticks (as the desktop game runs), the render itself at the stage's size and at twice
// that in each direction, and the scene playing on by itself, a tick and its render timed
// together, with and without the standing hit flash.
#include <benchmark/benchmark.h>

#include <chrono>

#include "heavy_scene.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

void BM_HeavyStep(benchmark::State& state) {
  bench::HeavyScene scene;
  if (!scene.build(state)) return;
  GameRoot& g = scene.game();
  bench::timeSteps(state, [&scene] { scene.layOut(); }, [&g] { g.gameStep(); });
  scene.count(state);
}

// The tick alone is timed; the render that follows it runs off the clock but leaves the caches
// as a real frame would.
void BM_HeavyTickWithRender(benchmark::State& state) {
  bench::HeavyScene scene;
  if (!scene.build(state)) return;
  plat::sdl::OffscreenRenderer r;
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  plat::HeadlessPlatform& hp = scene.platform();
  bench::timeRuns(
      state,
      [&scene, &hp, &r] {
        scene.layOut();
        r.render(hp.stage);
      },
      [&hp] {
        hp.tick(1);
        benchmark::ClobberMemory();
      });
  scene.count(state);
}

// A renderer that could not start skips the benchmark with its reason.
bool rendererReady(benchmark::State& state, const plat::sdl::OffscreenRenderer& r) {
  if (!r.ok()) state.SkipWithError(r.error().c_str());
  return r.ok();
}

// The render of the scene into a width x height target; the game ticks between frames, off
// the clock, so the scene moves as it does in play.
void renderHeavy(benchmark::State& state, int width, int height) {
  plat::sdl::OffscreenRenderer r(width, height);
  bench::HeavyScene scene;
  if (!rendererReady(state, r) || !scene.build(state)) return;
  plat::HeadlessPlatform& hp = scene.platform();
  r.render(hp.stage);  // warm the caches as a running game would have
  bench::timeRuns(
      state,
      [&scene, &hp] {
        scene.layOut();
        hp.tick(1);
      },
      [&r, &hp] {
        r.render(hp.stage);
        benchmark::ClobberMemory();
      });
  scene.count(state);
}

// As the game plays: nothing laid out again, so sprites land at new places every frame and
// bullets are made and retired as they come and go. One tick and its render make a frame;
// the render alone is reported too (render_p50_us, render_p99_us, render_worst_us).
void playHeavy(benchmark::State& state, int width, int height, bool flash) {
  plat::sdl::OffscreenRenderer r(width, height);
  bench::HeavyScene scene;
  if (!rendererReady(state, r) || !scene.build(state)) return;
  plat::HeadlessPlatform& hp = scene.platform();
  for (int i = 0; i < 150; ++i) {  // until the first bullets have left and new ones stream in
    scene.keepPlaying(flash);
    hp.tick(1);
    r.render(hp.stage);
  }
  bench::Percentiles renders;
  const long made = r.scene()->picturesMade();
  bench::timeRuns(
      state, [&scene, flash] { scene.keepPlaying(flash); },
      [&r, &hp, &renders] { bench::tickAndRender(hp, r, renders); });
  renders.report(state, "render_");
  scene.count(state);
  bench::countCache(state, *r.scene(), made);
}

void BM_HeavyPlay500x600(benchmark::State& state) { playHeavy(state, 500, 600, true); }
void BM_HeavyPlay500x600NoFlash(benchmark::State& state) { playHeavy(state, 500, 600, false); }
void BM_HeavyPlay1000x1200(benchmark::State& state) { playHeavy(state, 1000, 1200, true); }
void BM_HeavyPlay1000x1200NoFlash(benchmark::State& state) { playHeavy(state, 1000, 1200, false); }

void BM_HeavyRender500x600(benchmark::State& state) { renderHeavy(state, 500, 600); }
void BM_HeavyRender1000x1200(benchmark::State& state) { renderHeavy(state, 1000, 1200); }

}  // namespace

BENCHMARK(BM_HeavyStep)->Unit(benchmark::kMicrosecond)->UseManualTime();
// A fixed count: each tick brings a full untimed render with it.
BENCHMARK(BM_HeavyTickWithRender)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);
BENCHMARK(BM_HeavyRender500x600)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeavyRender1000x1200)->Unit(benchmark::kMillisecond)->UseManualTime();
// Twenty seconds of play each: long enough for the cache to fill and retire pictures.
BENCHMARK(BM_HeavyPlay500x600)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);
BENCHMARK(BM_HeavyPlay500x600NoFlash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);
BENCHMARK(BM_HeavyPlay1000x1200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);
BENCHMARK(BM_HeavyPlay1000x1200NoFlash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);
