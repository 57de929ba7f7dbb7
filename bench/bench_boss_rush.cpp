// A minute of the boss rush on Quorvel as the desktop plays it: through the menus by their
// buttons, the ship steered from side to side, a tick and its render timed together every
// frame. Pictures come and go as bosses, their fire and their explosions do; the worst frame
// (worst_us) is the figure to watch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "assets/registry.hpp"
#include "bench_support.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

// A finger's press and release at the centre of the button at `path`.
bool tap(plat::HeadlessPlatform& hp, const std::string& path) {
  auto c = hp.stage.root()->find(path);
  if (!c) return false;
  plat::Rect r = c->localBounds();
  double x = r.x + r.width / 2, y = r.y + r.height / 2;
  c->localToGlobal(x, y);
  hp.press(x, y);
  hp.release(x, y);
  hp.tick(1);
  return true;
}

void BM_BossRushPlay(benchmark::State& state) {
  bench::Field f;
  f.hp = std::make_unique<plat::HeadlessPlatform>();
  plat::HeadlessPlatform& hp = *f.hp;
  assets::registerAllClips(hp.library);
  assets::registerAllSounds(hp.sound);
  f.game = std::make_unique<GameRoot>(hp.platform());
  hp.random.setSeed(5);
  hp.tick(40);
  for (const char* b : {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.quorvel", "menu_Ship.ship3"})
    if (!tap(hp, b)) {
      state.SkipWithError((std::string("no button ") + b).c_str());
      return;
    }
  GameRoot& g = *f.game;
  g.shipInvulnerable = true;
  hp.tick(30);
  hp.press(250, 500);
  plat::sdl::OffscreenRenderer r;
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  bench::Percentiles renders;
  const long made = r.scene()->picturesMade();
  int tick = 0;
  bench::timeRuns(
      state,
      [&hp, &tick] {
        const double phase = std::fmod(++tick / 40.0, 2.0);
        hp.move(40 + 420 * (phase < 1 ? phase : 2 - phase), 470);
      },
      [&r, &hp, &renders] { bench::tickAndRender(hp, r, renders); });
  renders.report(state, "render_");
  bench::countCache(state, *r.scene(), made);
  state.counters["score"] = g.playerScore;
}

}  // namespace

BENCHMARK(BM_BossRushPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1800);
