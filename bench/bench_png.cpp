// Writing a frame of the heavy scene as a PNG, with our encoder and with SDL_image's
// (deflate at its default level), to a file in the temporary folder.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "heavy_scene.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

template <class Save>
void savePngs(benchmark::State& state, Save save) {
  plat::sdl::OffscreenRenderer r;
  bench::HeavyScene scene;
  if (!r.ok()) {
    state.SkipWithError(r.error().c_str());
    return;
  }
  if (!scene.build(state)) return;
  scene.layOut();
  r.render(scene.platform().stage);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ld-bench-" + std::to_string(::getpid()) + ".png")).string();
  for (auto _ : state)
    if (!save(r, path)) {
      state.SkipWithError("the PNG was not written");
      break;
    }
  std::filesystem::remove(path);
}

void BM_PngWrite(benchmark::State& state) {
  savePngs(state, [](plat::sdl::OffscreenRenderer& r, const std::string& path) { return r.savePng(path); });
}

void BM_PngWriteSdlImage(benchmark::State& state) {
  savePngs(state, [](plat::sdl::OffscreenRenderer& r, const std::string& path) {
    return IMG_SavePNG(r.surface(), path.c_str()) == 0;
  });
}

}  // namespace

BENCHMARK(BM_PngWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWriteSdlImage)->Unit(benchmark::kMillisecond);
