#pragma once
// Draws the display tree with an SDL renderer: shapes as triangles through
// SDL_RenderGeometry, text through SDL2_ttf. Meshes and text textures are cached, so a frame
// that changes nothing re-tessellates and re-renders nothing.
#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/sdl/tessellate.hpp"
#include "platform/stage.hpp"
#include "platform/viewport.hpp"

namespace plat::sdl {

// SDL2_ttf is process-wide; this keeps it open while any renderer lives.
bool ensureTtf(std::string* err = nullptr);
std::string fontPath(bool bold);

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* r);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to black and draws the stage stretched to `fit`. Does not present.
  void render(const Stage& stage, const ExactFit& fit);
  // Draws a tree on top of what is there (overlays such as the rating dialog).
  void draw(const Clip& root, const ExactFit& fit);
  bool fontsReady() const { return fontsOk_; }
  int textTexturesCached() const { return static_cast<int>(texts_.size()); }

 private:
  struct M {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    M then(const Clip& k) const;  // this * local transform of k
    void apply(double x, double y, double& ox, double& oy) const {
      ox = a * x + c * y + tx;
      oy = b * x + d * y + ty;
    }
  };
  struct Mesh {
    std::uint64_t version = 0;
    double detail = 0;
    std::uint64_t used = 0;
    std::vector<MeshVertex> tris;
  };
  struct TextTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::uint64_t used = 0;
  };

  void drawClip(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint, double tintAmt);
  void drawShapes(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint, double tintAmt);
  void drawText(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint, double tintAmt);
  void flush();
  TTF_Font* font(int px, bool bold);
  const TextTex* lineTexture(const std::string& line, int px, bool bold);
  void evict();

  SDL_Renderer* r_;
  bool fontsOk_ = false;
  std::uint64_t frame_ = 0;
  std::unordered_map<const Graphics*, Mesh> meshes_;
  std::unordered_map<std::string, TextTex> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  struct Wrapped {
    std::string text;
    int px = 0, width = 0;
    bool bold = false;
    std::uint64_t used = 0;
    std::vector<std::string> lines;
  };
  const std::vector<std::string>& layout(const Clip& c, int px, int widthPx);
  std::vector<SDL_Vertex> batch_;
  std::unordered_map<const Clip*, Wrapped> wrapped_;
};

}  // namespace plat::sdl
