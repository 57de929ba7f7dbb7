// The heavy scene: one game step alone, one full tick of the platform with the scene's render
// between ticks (as the desktop game runs), and the render itself at the stage's size and at
// twice that in each direction.
#include <benchmark/benchmark.h>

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

// The render of the scene into a width x height target; the game ticks between frames, off
// the clock, so the scene moves as it does in play.
void renderHeavy(benchmark::State& state, int width, int height) {
  bench::HeavyScene scene;
  if (!scene.build(state)) return;
  plat::sdl::OffscreenRenderer r(width, height);
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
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

void BM_HeavyRender500x600(benchmark::State& state) { renderHeavy(state, 500, 600); }
void BM_HeavyRender1000x1200(benchmark::State& state) { renderHeavy(state, 1000, 1200); }

}  // namespace

BENCHMARK(BM_HeavyStep)->Unit(benchmark::kMicrosecond)->UseManualTime();
// A fixed count: each tick brings a full untimed render with it.
BENCHMARK(BM_HeavyTickWithRender)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);
BENCHMARK(BM_HeavyRender500x600)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeavyRender1000x1200)->Unit(benchmark::kMillisecond)->UseManualTime();
