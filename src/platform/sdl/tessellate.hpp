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
