// The play field's backdrop, drawn under every frame of play: what it adds to a frame in the
// software renderer while its layers drift.
#include <benchmark/benchmark.h>

#include "assets/registry.hpp"
#include "platform/clip_library.hpp"
#include "platform/sdl/offscreen.hpp"

static void BM_RenderFieldBackdrop(benchmark::State& state) {
  plat::ClipLibrary lib;
  assets::registerAllClips(lib);
  plat::Stage stage;
  auto back = lib.create("fieldBackdrop1");
  stage.root()->addChild(back);
  plat::sdl::OffscreenRenderer r;
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  r.render(stage);  // warm the caches as a running game would have
  for (auto _ : state) {
    stage.advanceFrame();
    r.render(stage);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderFieldBackdrop)->Unit(benchmark::kMillisecond);
