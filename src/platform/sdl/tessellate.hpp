#pragma once
// Turns a clip's drawing commands into triangles in the clip's own coordinates. Pure
// geometry, no SDL: the renderer transforms and submits the result.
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

// Blends triangles (`tris`, three vertices each, mapped by x' = a x + c y + tx, y' = b x + d y
// + ty) over a premultiplied 0xAARRGGBB pixel buffer. A pixel is covered when its centre is
// inside; a centre on an edge shared by two triangles counts for one of them only, so a
// translucent fan shows no seams.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
// `rowLo` / `rowHi` (one each a row, when given) widen to the columns each row was painted in.
void paintTriangles(const std::vector<MeshVertex>& tris, const Affine& m, std::uint32_t* pixels, int width,
                    int height, int pitchPixels, int* rowLo = nullptr, int* rowHi = nullptr);

}  // namespace plat::sdl
