#pragma once
// Renders the stage into memory with SDL's software renderer and writes PNGs. Needs no
// display and no video driver.
#include <SDL.h>
#include <memory>
#include <string>
#include "platform/sdl/renderer.hpp"

namespace plat::sdl {

class OffscreenRenderer {
 public:
  explicit OffscreenRenderer(int width = static_cast<int>(Stage::kWidth), int height = static_cast<int>(Stage::kHeight));
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  void render(const Stage& stage);
  bool savePng(const std::string& path);  // what the last render drew
  // 0xRRGGBB of one pixel of the last render.
  std::uint32_t pixel(int x, int y) const;
  SDL_Surface* surface() const { return surface_; }
  SceneRenderer* scene() { return scene_.get(); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  ExactFit fit_;
  std::string error_;
};

}  // namespace plat::sdl
