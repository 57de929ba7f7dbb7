#pragma once
// Draws the display tree with an SDL renderer. Each distinct drawing is painted once into a
// picture under the clip's scale and turn, and drawn upright; clips that draw the same thing
// share one picture. A `cacheAsBitmap` clip is drawn as one picture of its whole subtree, made
// again only when something inside it changes. Text goes through SDL2_ttf, one picture a line.
// Software renderers draw the stage at its own size onto a surface of ours and copy it to the
// output in one blit; accelerated ones draw at the output's size, and hand large drawings to
// the card as their triangles rather than painting them. Pictures are held within a bound in
// bytes, the least recently used let go first, a few a frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/sdl/lru.hpp"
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
  // The 0xRRGGBB surface the renderer draws on, if it is one: pictures are blended onto it
  // here, skipping the set-up SDL spends on each blit.
  void blendOnto(SDL_Surface* target) { target_ = target; }
  bool fontsReady() const { return fontsOk_; }
  int textTexturesCached() const { return counts_[static_cast<int>(Kind::Text)]; }
  int spritesCached() const { return counts_[static_cast<int>(Kind::Sprite)]; }
  int bitmapsCached() const { return counts_[static_cast<int>(Kind::Look)]; }
  // Subtree bitmaps made since the renderer started (a changed subtree makes a new one).
  int bitmapsMade() const { return bitmapsMade_; }
  // True while frames are drawn at the stage's size and stretched to the output.
  bool stretchesStage() const { return stretch_; }
  // Pictures painted and kept since the renderer started.
  long picturesMade() const { return picturesMade_; }
  // Bytes of pixels the cached pictures and their textures hold (and the texture one-off
  // pictures pass through), and the bound on them at the stage's scale (an accelerated
  // renderer drawing at a larger output scales it by the output's area).
  std::size_t cacheBytes() const { return pictures_.bytes() + passBytes_; }
  void setCacheBudget(std::size_t bytes) { budget_ = bytes; }
  static constexpr std::size_t kCacheBudget = std::size_t{32} << 20;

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
    std::vector<MeshVertex> tris;
  };
  enum class Kind : std::uint8_t { Sprite, Look, Text };
  // A drawing painted under the clip's own scale and turn (to within half a pixel), a cached
  // subtree's look, or a line of text: drawn upright and unscaled, its top-left pixel (dx, dy)
  // from the clip's origin on screen. An upright unscaled blit is the one SDL's software
  // renderer does fast, and the one blended here onto a surface of ours.
  struct Picture {
    Kind kind = Kind::Sprite;
    SDL_Surface* pixels = nullptr;  // 0xAARRGGBB, colours not multiplied by alpha; null: nothing shows
    SDL_Texture* tex = nullptr;     // made the first time it is drawn through SDL
    int w = 0, h = 0;
    double dx = 0, dy = 0;
    // Bands of rows cut to what they cover, where the picture is blended. A large picture
    // mostly empty (a long beam on a slant) keeps only those, packed at its left edge.
    std::vector<SDL_Rect> bands;
    bool packed = false;
    std::uint64_t check = 0;          // a drawing's second hash, to rule out a collision of keys
    std::string text;                 // a line's key, the same
  };
  using Pictures = Lru<Picture>;
  // The scale, turn, shear and sub-pixel place of a transform, rounded so a picture's outline
  // moves at most half a pixel; `key` names the rounding. `reach`: the farthest the outline
  // gets from the clip's origin, in local units (reachOf its bounds).
  struct Linear {
    double a = 1, b = 0, c = 0, d = 1;
    double px = 0, py = 0;  // where the origin falls inside its pixel, in half pixels
    std::uint64_t key = 0;
    bool ok = false;  // false: squashed to nothing
  };
  static Linear quantise(const M& m, double reach);
  static double reachOf(const Rect& bounds);
  // The pixels a drawing's picture covers under `lin`, its margin included, and where.
  struct Box {
    double x0 = 0, y0 = 0, w = 0, h = 0;
  };
  static Box boxOf(const Rect& bounds, const Linear& lin);
  // Drawn through a graphics card, a picture this large costs more painted on the CPU and
  // uploaded than the card takes to fill its triangles.
  bool largeOnCard(const Rect& bounds, const Linear& lin, double alpha) const;
  // What a clip's drawing showed last: its commands are hashed twice once a change (the key's
  // hash, and the check a picture found by key must carry too); `missed`, the last frame it
  // needed a new picture.
  struct Seen {
    std::uint64_t version = 0, hash = 0, check = 0;
    double reach = 1;
    std::uint64_t missed = 0;
  };
  // Where paint() left a picture in canvasPx_: w x h, un-premultiplied, only bands' rows touched.
  struct Painted {
    int w = 0, h = 0;
    double x0 = 0, y0 = 0;
    std::vector<SDL_Rect> bands;
    bool sparse = false;  // mostly empty: worth keeping as its bands alone
  };
  struct Scratch;

  // True when this renderer draws straight onto target_, unclipped and unscaled.
  bool drawsOnTarget() const;
  void clear();  // black, all over
  void drawClip(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawContent(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawSprite(const Clip& c, const M& m, double alpha, const Tint& tint);
  // With (wholeX, wholeY), each corner is floored to its pixel and moved by them, as painted.
  void drawMesh(const Graphics& g, const M& m, double alpha, const Tint& tint,
                double wholeX = std::numeric_limits<double>::quiet_NaN(), double wholeY = 0);
  const std::vector<MeshVertex>& meshOf(const Graphics& g, double detail);
  void drawBitmap(const Clip& c, const M& m, double alpha, const Tint& tint);
  void drawPicture(Pictures::Entry& e, const M& m, double alpha);
  void blendOnTarget(const std::uint32_t* px, int pitch, int w, int h, const std::vector<SDL_Rect>& bands, bool packed,
                     int x, int y, double alpha, const SDL_Rect* clip = nullptr);
  SDL_Texture* textureOf(Pictures::Entry& e);
  void drawPassing(const Painted& p, int x, int y, double alpha);
  bool paint(const Clip* subtree, const Graphics* g, const Rect& bounds, const Linear& lin, const Tint& tint,
             Painted& out);
  Pictures::Entry* keep(const Painted& p, std::uint64_t key, Kind kind);
  void cleanCanvas(const Painted& p);
  void release(Picture& p);
  void drawText(const Clip& c, const M& m, double alpha, const Tint& tint);
  bool drawPlainRect(const Graphics& g, const M& m, double alpha, const Tint& tint);
  void flush();
  Scratch& scratch(int w, int h);
  TTF_Font* font(int px, bool bold);
  Pictures::Entry* lineTexture(const std::string& line, int px, bool bold, std::uint32_t rgb);
  void evict();

  SDL_Renderer* r_;
  // Draws shapes as triangles straight into the target: the renderer that paints sprites.
  bool direct_ = false;
  // Set on that painter: the ARGB surface its renderer draws on, where shapes go straight.
  SDL_Surface* canvasSurface_ = nullptr;
  SDL_Surface* target_ = nullptr;
  bool onTarget_ = false;  // this frame draws straight on target_, unclipped and unscaled
  bool accelerated_ = false;  // this frame draws through a graphics card's renderer
  bool fontsOk_ = false;
  bool stretch_ = false;
  std::uint64_t frame_ = 0;
  int bitmapsMade_ = 0;
  int made_ = 0;  // pictures made this frame
  std::size_t madeBytes_ = 0;  // and the bytes they (and textures first made this frame) hold
  long picturesMade_ = 0;
  int counts_[3] = {0, 0, 0};
  std::size_t budget_ = kCacheBudget;  // for pictures painted at the stage's own scale
  double outputScale_ = 1;  // output pixels a stage pixel, when drawn at the output's size
  // A software renderer draws the stage here (a surface of ours, as the runner's is), and the
  // frame goes to the output in one blit of canvas_.
  SDL_Surface* frameSurface_ = nullptr;
  SDL_Renderer* frameRenderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  std::unique_ptr<Scratch> scratch_;
  Pictures pictures_;
  Lru<Mesh> meshes_;      // by version and detail
  Lru<Seen> seen_;        // by clip id
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  struct Wrapped {
    std::string text;
    int px = 0, width = 0;
    bool bold = false;
    std::vector<std::string> lines;
  };
  const std::vector<std::string>& layout(const Clip& c, int px, int widthPx);
  Lru<Wrapped> wrapped_;  // by clip id
  std::vector<SDL_Vertex> batch_;
  std::vector<MeshVertex> tinted_;
  std::vector<std::uint32_t> canvasPx_;  // where pictures are painted; clean between paints
  std::vector<int> rowLo_, rowHi_;
  SDL_Texture* batchTex_ = nullptr;
  // Through an accelerated renderer, pictures not kept are uploaded into one of these, sides
  // a power of two, and drawn from there. One a picture a frame: writing to a texture a frame
  // has already drawn from would wait for the driver to finish drawing it. The next frame
  // takes them again, so none is made and freed for a look shown once.
  struct Passing {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::uint64_t used = 0;
  };
  std::vector<Passing> passing_;
  std::size_t passBytes_ = 0;
};

}  // namespace plat::sdl
