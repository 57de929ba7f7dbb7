#pragma once
// Draws the display tree with an SDL renderer. Each distinct drawing is rasterised once into a
// texture (a sprite) and drawn as a textured quad with the clip's whole transform; clips that
// draw the same thing share one sprite. A `cacheAsBitmap` clip is drawn as one texture of its
// whole subtree, made again only when something inside it changes. Text goes through SDL2_ttf,
// one cached texture a line. Software renderers draw the stage at its own size and stretch it
// to the output in one blit; accelerated ones draw at the output's size.
#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <memory>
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
  // The 0xRRGGBB surface the renderer draws on, if it is one: upright pictures are blended
  // onto it here, skipping the set-up SDL spends on each blit.
  void blendOnto(SDL_Surface* target) { target_ = target; }
  bool fontsReady() const { return fontsOk_; }
  int textTexturesCached() const { return static_cast<int>(texts_.size()); }
  int spritesCached() const { return static_cast<int>(sprites_.size()); }
  int bitmapsCached() const { return static_cast<int>(bitmaps_.size()); }
  // Subtree bitmaps made since the renderer started (a changed subtree makes a new one).
  int bitmapsMade() const { return bitmapsMade_; }
  // True while frames are drawn at the stage's size and stretched to the output.
  bool stretchesStage() const { return stretch_; }

 private:
  struct M {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    M then(const Clip& k) const;  // this * local transform of k
    void apply(double x, double y, double& ox, double& oy) const {
      ox = a * x + c * y + tx;
      oy = b * x + d * y + ty;
    }
  };
  struct Tint {
    bool on = false;
    std::uint32_t rgb = 0;
    double amount = 0;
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
  // A drawing painted under the clip's own scale and turn (to within half a pixel): it is drawn
  // upright and unscaled, its top-left pixel (dx, dy) from the clip's origin on screen. An
  // upright unscaled blit is the one SDL's software renderer does fast.
  struct Picture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    double dx = 0, dy = 0;
    std::uint64_t used = 0;
    // A large picture mostly empty (a long beam on a slant) keeps only bands of rows cut to
    // what they cover, packed at its texture's left edge; none: the texture is the picture.
    std::vector<SDL_Rect> bands;
    const SDL_Surface* pixels = nullptr;  // what the texture holds, when kept (not owned)
  };
  // The scale, turn, shear and sub-pixel place of a transform, rounded so a picture's outline
  // moves at most half a pixel; `key` names the rounding.
  struct Linear {
    double a = 1, b = 0, c = 0, d = 1;
    double px = 0, py = 0;  // where the origin falls inside its pixel, in half pixels
    std::uint64_t key = 0;
    bool ok = false;  // false: squashed to nothing
  };
  static Linear quantise(const M& m, const Rect& bounds);
  // SDL blends a texture fastest when nothing modulates it, so a translucent clip is drawn
  // from a copy of its sprite with the alpha baked in (in 64 steps), made from `pixels`.
  struct Sprite {
    Picture pic;
    SDL_Surface* pixels = nullptr;   // the painted picture, for its translucent copies
    std::vector<Graphics::Cmd> cmds;  // what it shows, to rule out a hash collision
  };
  // Which sprite a drawing surface showed last, so its commands are hashed once a change.
  struct Seen {
    std::uint64_t version = 0, hash = 0, key = 0;
    std::uint64_t used = 0, changed = 0;
    bool volatileArt = false;  // its content changed on two frames running
    // The sprite of `key` (and its faded copy at `fadedLevel`), while no sprite has gone since.
    Sprite* sprite = nullptr;
    Picture* faded = nullptr;
    int fadedLevel = 0;
    std::uint64_t generation = 0;
  };
  // The last few looks of a cached subtree: one that cycles (a hit flash) paints each once.
  struct Bitmap {
    struct Look {
      std::uint64_t signature = 0;
      Picture pic;
    };
    std::vector<Look> looks;  // most recent first
    std::uint64_t used = 0;
  };
  struct Scratch;

  void drawClip(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawContent(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawSprite(const Graphics& g, const M& m, double alpha, const Tint& tint);
  void drawMesh(const Graphics& g, const M& m, double alpha, const Tint& tint);
  void drawSpans(const Graphics& g, const M& m, double alpha, const Tint& tint);
  const std::vector<MeshVertex>& meshOf(const Graphics& g, double detail);
  void drawBitmap(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawPicture(const Picture& p, const M& m, double alpha);
  bool paint(const Clip* subtree, const Graphics* g, const Rect& bounds, const Linear& lin, const Tint& tint,
             Picture& out, SDL_Surface** keep = nullptr);
  Picture* faded(std::uint64_t key, const Sprite& base, int level);
  void drawText(const Clip& c, const M& m, double alpha, const Tint& tint);
  bool drawPlainRect(const Graphics& g, const M& m, double alpha, const Tint& tint);
  void flush();
  Scratch& scratch(int w, int h);
  TTF_Font* font(int px, bool bold);
  const TextTex* lineTexture(const std::string& line, int px, bool bold, std::uint32_t rgb);
  void evict();

  SDL_Renderer* r_;
  // Draws shapes as triangles straight into the target: the renderer that paints sprites.
  bool direct_ = false;
  // Set on that painter: the ARGB surface its renderer draws on, where shapes go straight.
  SDL_Surface* canvasSurface_ = nullptr;
  SDL_Surface* target_ = nullptr;
  bool onTarget_ = false;  // this frame draws straight on target_, unclipped and unscaled
  bool fontsOk_ = false;
  bool stretch_ = false;
  std::uint64_t frame_ = 0;
  int bitmapsMade_ = 0;
  std::uint64_t spriteGeneration_ = 1;  // grows whenever a sprite is erased
  SDL_Texture* canvas_ = nullptr;
  std::unique_ptr<Scratch> scratch_;
  std::unordered_map<const Graphics*, Mesh> meshes_;
  std::unordered_map<const Graphics*, Seen> seen_;
  std::unordered_map<std::uint64_t, Sprite> sprites_;
  std::unordered_map<const Clip*, Bitmap> bitmaps_;
  std::unordered_map<std::uint64_t, std::uint64_t> recurring_;  // looks of changing art: last frame seen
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
  std::vector<MeshVertex> tinted_;
  std::vector<SDL_Rect> spans_;  // rows of one colour, waiting to be filled
  std::vector<std::uint32_t> canvasPx_;  // where pictures are painted; clean between paints
  std::vector<int> rowLo_, rowHi_;
  SDL_Texture* batchTex_ = nullptr;
  std::unordered_map<const Clip*, Wrapped> wrapped_;
};

}  // namespace plat::sdl
