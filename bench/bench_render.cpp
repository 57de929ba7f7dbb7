// One frame of a busy screen in the software renderer: 1,000 small vector clips and 20 text
// fields on the 500 x 600 stage; and a long run of such frames where pictures keep coming and
// going, timed frame by frame for the worst.
#include <benchmark/benchmark.h>
#include <cmath>
#include "bench_support.hpp"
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

// A hundred seconds of a screen that never settles: every clip drifts to a new sub-pixel place
// and turn each frame, twenty new drawings (never seen before) replace twenty old ones, and the
// score line reads something new. The cache fills and must retire pictures as it goes; the
// worst frame (worst_us) is the figure to watch. At the stage's size and at twice it.
static void renderChurn(benchmark::State& state, int width, int height) {
  plat::Stage stage;
  buildScene(stage);
  plat::sdl::OffscreenRenderer r(width, height);
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  auto layer = plat::Clip::make();
  stage.root()->addChild(layer);
  plat::TextFormat f;
  f.size = 16;
  auto score = plat::Clip::makeText("score", 200, 24, f, "");
  stage.root()->addChild(score);
  long serial = 0;
  auto churn = [&] {
    while (layer->numChildren() >= 200) layer->removeChildAt(0);
    for (int i = 0; i < 20; ++i, ++serial) {
      auto c = plat::Clip::make();
      c->x = 20 + static_cast<double>((serial * 61) % 460);
      c->y = 20 + static_cast<double>((serial * 37) % 560);
      c->setRotation(static_cast<double>(serial * 13 % 360));
      auto& g = c->graphics();
      g.lineStyle(1, 0xFFFFFF);
      g.beginFill(0x102030u * static_cast<std::uint32_t>(1 + serial % 7), 0.9);
      g.drawCircle(0, 0, 3 + static_cast<double>(serial % 997) * 0.013);
      g.drawRect(-2, -2, 4, 4 + static_cast<double>(serial % 13));
      g.endFill();
      layer->addChild(c);
    }
  };
  int frame = 0;
  auto& kids = stage.root()->children();
  const long made = r.scene()->picturesMade();
  bench::timeRuns(
      state,
      [&] {
        churn();
        for (int i = 0; i < 1000; ++i) {
          kids[static_cast<std::size_t>(i)]->y = 10 + std::fmod(i * 53 + frame * 0.37, 580.0);
          kids[static_cast<std::size_t>(i)]->setRotation(i * 7.0 + frame * 1.3);
        }
        score->text = "Score " + std::to_string(frame * 137);
        ++frame;
      },
      [&r, &stage] {
        r.render(stage);
        benchmark::ClobberMemory();
      });
  bench::countCache(state, *r.scene(), made);
}
static void BM_RenderChurn500x600(benchmark::State& state) { renderChurn(state, 500, 600); }
static void BM_RenderChurn1000x1200(benchmark::State& state) { renderChurn(state, 1000, 1200); }
BENCHMARK(BM_RenderChurn500x600)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_RenderChurn1000x1200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3000);
