// Start-up: from constructing the game to its open main menu (every table, the shot patterns,
// the sounds primed, the record loaded and written), on the headless platform.
#include <benchmark/benchmark.h>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

static void BM_StartUpToMainMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto hp = std::make_unique<plat::HeadlessPlatform>();
    assets::registerAllClips(hp->library);
    assets::registerAllSounds(hp->sound);  // synthesis is cached after the first run
    state.ResumeTiming();
    auto game = std::make_unique<GameRoot>(hp->platform());
    hp->time.advanceFrame();  // start-up runs on the game's second frame
    benchmark::DoNotOptimize(game->menu_Main.get());
    state.PauseTiming();
    if (!game->startedUp || !game->menu_Main) state.SkipWithError("start-up did not reach the main menu");
    game.reset();
    hp.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);
