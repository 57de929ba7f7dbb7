// One frame of a busy screen in the software renderer: 1,000 small vector clips and 20 text
// fields on the 500 x 600 stage.
#include <benchmark/benchmark.h>
#include <cmath>
#include "platform/sdl/offscreen.hpp"

namespace {
void buildScene(plat::Stage& stage) {
  for (int i = 0; i < 1000; ++i) {
    auto c = plat::Clip::make();
    c->x = 10 + (i * 37) % 480;
    c->y = 10 + (i * 53) % 580;
    c->setRotation(i * 7.0);
    auto& g = c->graphics();
    if (i % 3 == 0) {
      g.lineStyle(1, 0xFFFFFF);
      g.beginFill(0xFF3B6B);
      g.drawCircle(0, 0, 4);
      g.endFill();
    } else if (i % 3 == 1) {
      g.beginFill(0x9EC9FF);
      g.moveTo(0, -8);
      g.lineTo(6, 6);
      g.lineTo(0, 3);
      g.lineTo(-6, 6);
      g.lineTo(0, -8);
      g.endFill();
    } else {
      g.beginFill(0xFFD23F, 0.8);
      g.drawRect(-3, -3, 6, 6);
      g.endFill();
    }
    stage.root()->addChild(c);
  }
  plat::TextFormat f;
  f.size = 14;
  for (int i = 0; i < 20; ++i) {
    auto t = plat::Clip::makeText("t", 200, 20, f, "Score " + std::to_string(i * 1234));
    t->x = 10 + (i % 2) * 250;
    t->y = 20 + i * 28;
    stage.root()->addChild(t);
  }
}
}  // namespace

static void BM_RenderFrame(benchmark::State& state) {
  plat::Stage stage;
  buildScene(stage);
  plat::sdl::OffscreenRenderer r;
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  r.render(stage);  // warm the caches as a running game would have
  int frame = 0;
  for (auto _ : state) {
    // Things move every frame: positions change, drawings do not.
    auto& kids = stage.root()->children();
    for (int i = 0; i < 1000; i += 7) kids[i]->y = 10 + (i * 53 + frame) % 580;
    ++frame;
    r.render(stage);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
