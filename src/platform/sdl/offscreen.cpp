/*
 * Draws a stage into a surface in memory, with no window, and turns the pixels into a PNG file or
 * single colour values. The constructor builds surface, renderer and scene in that order, each on
 * the one before; rendering then fills the surface, and saving passes its pixels through the
 * encoder to the file writer. Failures travel as text, where an empty string means success. The
 * encoder keeps its buffers and zlib stream between frames, so repeated saves seldom allocate.
 */
#include "platform/sdl/offscreen.hpp"
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace plat::sdl {

// A failed step leaves the later pointers null, which the other methods check. A message about
// fonts is different: drawing still works, so a set error_ doesn't by itself mean the renderer is
// unusable.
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
  // Torn down in reverse: the scene was made on the renderer, and the renderer draws into the
  // surface.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(const Stage& stage) {
  if (!renderer_) return;
  scene_->render(stage, fit_);
  SDL_RenderPresent(renderer_);
}

// Each attempt that has a surface replaces error_, so a successful save also clears an earlier
// message.
bool OffscreenRenderer::savePng(const std::string& path) {
  if (!surface_) return false;
  if (!png_.encode(static_cast<const std::uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch))
    error_ = "out of memory for deflate";
  else
    error_ = writeWholeFile(path, png_.data(), png_.size());
  return error_.empty();
}

PngEncoder::~PngEncoder() {
  if (!z_) return;
  deflateEnd(static_cast<z_stream*>(z_));
  delete static_cast<z_stream*>(z_);
}

bool PngEncoder::deflateReady() {
  // A reset keeps zlib's memory and settings and starts a new stream.
  if (z_) return deflateReset(static_cast<z_stream*>(z_)) == Z_OK;
  auto* z = new z_stream{};
  // Level 1 measured faster than runs alone (Z_RLE) on busy frames, and writes less.
  if (deflateInit2(z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete z;
    return false;
  }
  // Stored only once initialised, so the destructor never ends a half-made stream and a failed
  // start is tried again next time.
  z_ = z;
  return true;
}

// Big-endian, as PNG wants: 500 becomes 00 00 01 F4. The caller must have made room in out_.
void PngEncoder::put32(std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out_[size_++] = static_cast<std::uint8_t>(v >> shift);
}

// Fills in the length left blank before the type, then appends the checksum. The length counts
// data alone, the checksum type and data: for IHDR, typeAt is 12 and size_ 29, giving length 13
// and a checksum over 17 bytes.
void PngEncoder::chunkEnd(std::size_t typeAt) {
  const std::size_t length = size_ - typeAt - 4;
  for (int i = 0; i < 4; ++i) out_[typeAt - 4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  put32(static_cast<std::uint32_t>(crc32(0, out_.data() + typeAt, static_cast<uInt>(length + 4))));
}

bool PngEncoder::encode(const std::uint8_t* pixels, int width, int height, int pitch) {
  // Each row filtered by its left neighbour (PNG's "Sub"): frames are mostly flat colour, so
  // this turns them into runs of zeros.
  const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 3;
  if (rows_.size() < rowBytes * static_cast<std::size_t>(height)) rows_.resize(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint8_t* dst = rows_.data() + rowBytes * static_cast<std::size_t>(y);
    *dst++ = 1;
    // The first pixel has no left neighbour and is stored whole. Differences wrap modulo 256: 10
    // after 250 is stored as 16.
    std::uint8_t pr = 0, pg = 0, pb = 0;
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
      const std::uint8_t r = src[2], g = src[1], b = src[0];
      dst[0] = static_cast<std::uint8_t>(r - pr);
      dst[1] = static_cast<std::uint8_t>(g - pg);
      dst[2] = static_cast<std::uint8_t>(b - pb);
      pr = r;
      pg = g;
      pb = b;
    }
  }
  if (!deflateReady()) return false;
  auto* z = static_cast<z_stream*>(z_);
  const std::size_t rawBytes = rowBytes * static_cast<std::size_t>(height);
  // Room for the worst case, so a single deflate call can finish the stream.
  const std::size_t bound = deflateBound(z, static_cast<uLong>(rawBytes));
  constexpr std::size_t kFrame = 8 + 25 + 12 + 12;  // signature, IHDR, IDAT's frame, IEND
  if (out_.size() < bound + kFrame) out_.resize(bound + kFrame);
  size_ = 0;
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::memcpy(out_.data(), kSignature, 8);
  size_ = 8 + 4;
  std::memcpy(out_.data() + size_, "IHDR", 4);
  const std::size_t ihdrAt = size_;
  size_ += 4;
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  for (std::uint8_t b : {8, 2, 0, 0, 0}) out_[size_++] = b;  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunkEnd(ihdrAt);

  size_ += 4;
  std::memcpy(out_.data() + size_, "IDAT", 4);
  const std::size_t idatAt = size_;
  size_ += 4;
  z->next_in = rows_.data();
  z->avail_in = static_cast<uInt>(rawBytes);
  z->next_out = out_.data() + size_;
  z->avail_out = static_cast<uInt>(bound);
  if (deflate(z, Z_FINISH) != Z_STREAM_END) return false;
  // The reset zeroed total_out, so it counts this image only.
  size_ += z->total_out;
  chunkEnd(idatAt);

  size_ += 4;
  std::memcpy(out_.data() + size_, "IEND", 4);
  const std::size_t iendAt = size_;
  size_ += 4;
  chunkEnd(iendAt);
  return true;
}

std::string writeWholeFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return std::strerror(errno);
  std::size_t done = 0;
  int failure = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so a full disk is reported instead.
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // A file system may report a lost write only when the file is closed.
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return "";
  ::unlink(path.c_str());
  return std::strerror(failure);
}

// Gives 0xRRGGBB; outside the surface, or without one, 0, the same as black.
std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

}  // namespace plat::sdl
