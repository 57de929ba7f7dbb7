// Sound synthesis at start-up, and the HUD, sound and effects passes of a busy tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/registry.hpp"
#include "assets/sound_bank.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

namespace {

void BM_SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    auto fx = assets::synthesiseEffectSounds();
    auto music = assets::synthesiseMusic();
    benchmark::DoNotOptimize(fx.data());
    benchmark::DoNotOptimize(music.data());
  }
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Game {
  plat::HeadlessPlatform hp;
  std::unique_ptr<GameRoot> g;
  Game() {
    assets::registerAllClips(hp.library);
    assets::registerAllSounds(hp.sound);
    g = std::make_unique<GameRoot>(hp.platform());
    hp.time.advanceFrame();
    g->player = hp.library.create("player_1");
    g->playerHealth = g->playerHealthMax = 60;
    g->gamePaused = false;
    g->inAnyMenu = false;
    hp.stage.root()->addChild(g->fxClip);
    hp.stage.root()->addChild(g->hud);
  }
};

// One tick's presentation work with a steady churn of effects: 12 new a tick (explosions,
// sparks, floating texts), a few delayed explosions, a queue of sounds, the HUD.
void BM_PresentationTick(benchmark::State& state) {
  Game game;
  GameRoot& g = *game.g;
  int t = 0;
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) {
      EffectRequest rq;
      rq.fxKind = i % 3 == 0 ? EffectKind::boom1 : i % 3 == 1 ? EffectKind::spark : EffectKind::coin;
      rq.fxParam.frame = 1 + i % 6;
      rq.fxParam.text = "$10";
      rq.posX = 40.0 * i;
      rq.posY = 300;
      g.fxSpawn.push_back(rq);
    }
    if (t % 4 == 0) g.delayBoom.push_back(DelayedBoom{200, 200, 0, 7, 0});
    g.soundsList.insert(g.soundsList.end(), {"boom", "boom", "coin", "eshoot", "pgun", "phit"});
    g.scoreAdd += 3637;
    g.playerTension += 30;
    g.playSounds();
    g.updateHUD();
    g.loopFx();
    ++t;
  }
  state.counters["effects"] = static_cast<double>(g.fx.size());
}
BENCHMARK(BM_PresentationTick)->Unit(benchmark::kMicrosecond);

}  // namespace
