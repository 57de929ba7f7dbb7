/*
 * Draws a stage into a memory surface with SDL's software renderer, without a window. The
 * constructor makes surface, renderer and scene in that order and stops at the first failure with
 * error_ set, after which render() does nothing. savePng() and pixel() read what the last render()
 * left on the surface.
 */
#include "platform/sdl/offscreen.hpp"
#include <SDL_image.h>
#include <cstring>

namespace plat::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height) {
  fit_ = ExactFit{static_cast<double>(width), static_cast<double>(height)};
  // The format sprites blend onto fastest; PNGs come out opaque.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface_) {
    error_ = SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_);
  scene_->blendOnto(surface_);
  if (!scene_->fontsReady()) error_ = "text disabled: SDL2_ttf did not start";
}

OffscreenRenderer::~OffscreenRenderer() {
  scene_.reset();
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(const Stage& stage) {
  if (!renderer_) return;
  scene_->render(stage, fit_);
  // SDL may hold draw calls back; presenting carries them out on the surface.
  SDL_RenderPresent(renderer_);
}

bool OffscreenRenderer::savePng(const std::string& path) {
  if (!surface_) return false;
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error_ = IMG_GetError();
    return false;
  }
  return true;
}

std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
  // Points outside read as 0, the same value as black.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows are pitch bytes apart, which can exceed width * 4.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

}  // namespace plat::sdl
