#pragma once
// Turns a clip's drawing commands into triangles in the clip's own coordinates. Pure
// geometry, no SDL: the renderer transforms and submits the result.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>
#include "platform/clip.hpp"

namespace plat::sdl {

struct MeshVertex {
  float x, y;
  std::uint8_t r, g, b, a;
};

// Appends triangles (three vertices each) for everything `g` draws. `detail` is the size of
// one local unit on screen in pixels; it picks how finely curves are cut.
void tessellate(const Graphics& g, double detail, std::vector<MeshVertex>& out);

}  // namespace plat::sdl

namespace plat::sdl {

// Maps a mesh's local coordinates: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Blends triangles (three vertices each) over a premultiplied 0xAARRGGBB pixel buffer, with
// SDL's blend arithmetic. A pixel is covered when its centre is inside; a centre on an edge
// shared by two triangles counts for one of them only, so a translucent fan shows no seams.
// `rowLo` / `rowHi` (one each a row, when given) widen to the columns each row was painted in.
void paintTriangles(const std::vector<MeshVertex>& tris, const Affine& m, std::uint32_t* pixels, int width,
                    int height, int pitchPixels, int* rowLo = nullptr, int* rowHi = nullptr);

// ceil(2^24 / a) for each alpha a: for any n below 2^16, (n * r) >> 24 is floor(n / a).
inline constexpr std::array<std::uint32_t, 256> kReciprocals = [] {
  std::array<std::uint32_t, 256> r{};
  for (std::uint32_t a = 1; a < 256; ++a) r[a] = ((std::uint32_t{1} << 24) + a - 1) / a;
  return r;
}();

// A painted 0xAARRGGBB pixel with its colours divided back by its alpha, rounded to the
// nearest (no more than 255): how a picture painted premultiplied is kept. By reciprocals, as
// most of a spark's pixels are translucent and three divisions each were a busy frame's cost.
inline std::uint32_t unpremultiply(std::uint32_t v) {
  const std::uint32_t a = v >> 24;
  if (a == 0) return 0;
  if (a == 255) return v;
  const std::uint64_t r = kReciprocals[a];
  auto un = [a, r](std::uint32_t c) {
    return std::min<std::uint32_t>(255, static_cast<std::uint32_t>(((c * 255 + a / 2) * r) >> 24));
  };
  return (a << 24) | (un((v >> 16) & 255) << 16) | (un((v >> 8) & 255) << 8) | un(v & 255);
}

// Blends a w x h picture of 0xAARRGGBB pixels (colours not multiplied by alpha) with its
// top-left at (x, y) of a 0x..RRGGBB target, cut to the target: SDL's blit arithmetic, to the
// bit, without its per-blit set-up. The target's top byte comes out 0xFF. `alpha` (0 to 255)
// scales the picture's own, rounded to the nearest.
void blendPicture(const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y, std::uint32_t* dst,
                  int width, int height, int dstPitchPixels, int alpha = 255);
// The ways blendPicture can blend a row, slowest first, those this processor runs only; it
// takes the last, once at start-up. Tests run each with blendPictureBy, whichever it took.
using RowBlendFn = void (*)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t alpha);
struct RowBlend {
  const char* name;
  RowBlendFn blend;
};
std::vector<RowBlend> rowBlends();
void blendPictureBy(RowBlendFn blend, const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y,
                    std::uint32_t* dst, int width, int height, int dstPitchPixels, int alpha = 255);
// A w x h picture of one 0xAARRGGBB colour blended onto `dst`: blendPicture's pixels, faster.
void blendFill(std::uint32_t argb, std::uint32_t* dst, int w, int h, int dstPitchPixels);

}  // namespace plat::sdl
