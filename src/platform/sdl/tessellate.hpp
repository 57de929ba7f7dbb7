#pragma once
// Turns a clip's drawing commands into triangles in the clip's own coordinates. Pure
// geometry, no SDL: the renderer transforms and submits the result.
#include <algorithm>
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

// Walks the pixels each triangle (`tris`, three vertices each) covers in a width x height
// target, one row at a time: `span(y, lo, hi, v)` for columns lo..hi of row y, `v` the
// triangle's first vertex. A pixel is covered when its centre is inside; a centre on an edge
// shared by two triangles counts for one of them only, so a translucent fan shows no seams.
template <class Span>
void forEachSpan(const std::vector<MeshVertex>& tris, const Affine& m, int width, int height, Span&& span);

// Blends triangles over a premultiplied 0xAARRGGBB pixel buffer, with SDL's blend arithmetic.
// `rowLo` / `rowHi` (one each a row, when given) widen to the columns each row was painted in.
void paintTriangles(const std::vector<MeshVertex>& tris, const Affine& m, std::uint32_t* pixels, int width,
                    int height, int pitchPixels, int* rowLo = nullptr, int* rowHi = nullptr);

// Blends a w x h picture of 0xAARRGGBB pixels (colours not multiplied by alpha) with its
// top-left at (x, y) of a 0x..RRGGBB target, cut to the target: SDL's blit arithmetic, to the
// bit, without its per-blit set-up. The target's top byte comes out 0xFF. `alpha` (0 to 255)
// scales the picture's own, rounded to the nearest.
void blendPicture(const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y, std::uint32_t* dst,
                  int width, int height, int dstPitchPixels, int alpha = 255);
// A w x h picture of one 0xAARRGGBB colour blended onto `dst`: blendPicture's pixels, faster.
void blendFill(std::uint32_t argb, std::uint32_t* dst, int w, int h, int dstPitchPixels);

template <class Span>
void forEachSpan(const std::vector<MeshVertex>& tris, const Affine& m, int width, int height, Span&& span) {
  // Centres exactly on an edge belong to the triangle on one side only: the rule must flip
  // with the edge's direction.
  auto ownsEdge = [](double dx, double dy) { return dy > 0 || (dy == 0 && dx > 0); };
  constexpr double kSample = 0.5;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const MeshVertex& v = tris[i];
    if (v.a == 0) continue;
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      // Corners on whole pixels, as SDL's own triangle fill puts them: pictures keep the
      // look the shapes had when drawn straight to the screen.
      x[k] = std::floor(m.a * tris[i + k].x + m.c * tris[i + k].y + m.tx);
      y[k] = std::floor(m.b * tris[i + k].x + m.d * tris[i + k].y + m.ty);
    }
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0 || !std::isfinite(area)) continue;
    if (area < 0) {
      std::swap(x[1], x[2]);
      std::swap(y[1], y[2]);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    if (x0 > x1 || y0 > y1) continue;
    // Edge k runs from vertex k to k + 1; inside is where every edge function is positive.
    // The functions hold whole and half numbers only, so stepping them a row at a time is exact.
    double ex[3], ey[3], e[3], slope[3];
    bool own[3];
    for (int k = 0; k < 3; ++k) {
      int n = (k + 1) % 3;
      ex[k] = x[n] - x[k];
      ey[k] = y[n] - y[k];
      own[k] = ownsEdge(ex[k], ey[k]);
      slope[k] = ey[k] != 0 ? 1 / ey[k] : 0;
      e[k] = ex[k] * (y0 + kSample - y[k]) - ey[k] * (x0 + kSample - x[k]);
    }
    for (int py = y0; py <= y1; ++py, e[0] += ex[0], e[1] += ex[1], e[2] += ex[2]) {
      // The row's span: where all three edge functions are inside. Each edge bounds it on one
      // side; the estimate is settled by the exact test at its ends.
      auto inside = [&](int k, int px) {
        double f = e[k] - ey[k] * (px - x0);
        return f > 0 || (f == 0 && own[k]);
      };
      int lo = x0, hi = x1;
      for (int k = 0; k < 3 && lo <= hi; ++k) {
        if (ey[k] == 0) {
          if (!inside(k, x0)) lo = hi + 1;
          continue;
        }
        double cross = x0 + e[k] * slope[k];  // where edge k's function passes zero
        if (ey[k] < 0) {
          int t = std::max(lo, static_cast<int>(std::floor(std::clamp(cross, -1e9, 1e9))) - 1);
          while (t <= hi && !inside(k, t)) ++t;
          lo = t;
        } else {
          int t = std::min(hi, static_cast<int>(std::ceil(std::clamp(cross, -1e9, 1e9))) + 1);
          while (t >= lo && !inside(k, t)) --t;
          hi = t;
        }
      }
      if (lo <= hi) span(py, lo, hi, v);
    }
  }
}

}  // namespace plat::sdl
