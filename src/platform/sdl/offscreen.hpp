#pragma once
// Renders the stage into memory with SDL's software renderer and writes PNGs. Needs no
// display and no video driver.
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/sdl/renderer.hpp"

namespace plat::sdl {

// Lossless 8-bit RGB PNGs of 32-bit pixels (blue in the lowest byte, the top byte unused).
// Built for speed, since a runner writes a frame every few milliseconds and size matters far
// less: buffers and the deflate state are kept from one picture to the next.
class PngEncoder {
 public:
  PngEncoder() = default;
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;
  ~PngEncoder();
  // False only when deflate finds no memory.
  bool encode(const std::uint8_t* pixels, int width, int height, int pitch);
  const std::uint8_t* data() const { return out_.data(); }
  std::size_t size() const { return size_; }

 private:
  void put32(std::uint32_t v);
  void chunkEnd(std::size_t typeAt);  // the length before the type and the CRC after the data
  bool deflateReady();
  std::vector<std::uint8_t> rows_, out_;  // never shrunk: each frame has the same size
  std::size_t size_ = 0;
  void* z_ = nullptr;  // zlib's stream, kept out of this header
};

class OffscreenRenderer {
 public:
  explicit OffscreenRenderer(int width = static_cast<int>(Stage::kWidth), int height = static_cast<int>(Stage::kHeight));
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  void render(const Stage& stage);
  // Writes what the last render drew; false, with error() naming the cause, when any byte of
  // it could not be written (a partial file is removed).
  bool savePng(const std::string& path);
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
  PngEncoder png_;
};

// Writes `bytes` to a new or emptied file at `path`, every byte and the close checked; on
// failure the file is removed and the answer says why (empty when all went well).
std::string writeWholeFile(const std::string& path, const std::uint8_t* bytes, std::size_t size);

}  // namespace plat::sdl
