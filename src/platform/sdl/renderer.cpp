#include "platform/sdl/renderer.hpp"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace plat::sdl {

namespace {
int ttfUsers = 0;

std::uint8_t mixChannel(std::uint8_t v, std::uint32_t tint, int shift, double amt) {
  double t = static_cast<double>((tint >> shift) & 255);
  return static_cast<std::uint8_t>(std::lround(v + (t - v) * amt));
}

// Detail buckets: powers of two, so a clip that scales smoothly is not re-cut every frame.
double bucket(double detail) {
  if (detail <= 0) return 1;
  return std::exp2(std::ceil(std::log2(detail)));
}
}  // namespace

bool ensureTtf(std::string* err) {
  if (TTF_WasInit() || TTF_Init() == 0) return true;
  if (err) *err = TTF_GetError();
  return false;
}

std::string fontPath(bool bold) {
  if (const char* env = std::getenv(bold ? "LD_FONT_BOLD" : "LD_FONT")) return env;
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"};
  std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* d : dirs) {
    std::string p = std::string(d) + file;
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) return p;
  }
  return std::string(dirs[0]) + file;
}

// Sprites and subtree bitmaps are painted here: a software renderer on a surface of its own,
// drawing shapes straight as triangles, whatever renderer shows the result.
struct SceneRenderer::Scratch {
  SDL_Surface* surf = nullptr;
  SDL_Renderer* r = nullptr;
  std::unique_ptr<SceneRenderer> scene;
  ~Scratch() {
    scene.reset();
    if (r) SDL_DestroyRenderer(r);
    if (surf) SDL_FreeSurface(surf);
  }
};

namespace {
constexpr int kPad = 1;            // a pixel of margin around a picture: strokes and sampling
constexpr int kMaxPicture = 2048;  // larger pictures are not painted
// Through a graphics card, drawings whose pictures would cover more pixels than these are
// drawn as their triangles: painting and uploading them on the CPU made the first frame of a
// new screen late, and a screenful took a frame and more. Translucent ones only when large,
// as their shapes then blend one by one.
constexpr double kLargeOnCard = 128.0 * 128.0, kLargeTranslucentOnCard = 512.0 * 512.0;
constexpr std::size_t kMeshBytes = std::size_t{4} << 20;  // triangles kept for drawings
constexpr double kPhases = 2;      // sub-pixel places a picture is painted at, each way
// What a texture holds in the driver beyond its pixels: Mesa's llvmpipe takes 6-20 KiB even
// for a spark's, so thousands of small textures weigh far more than their pixels.
constexpr std::size_t kTextureCost = std::size_t{16} << 10;

// Splits a screen coordinate into a whole pixel and its nearest sub-pixel place.
double snapPhase(double t, double& whole) {
  whole = std::floor(t);
  double q = std::round((t - whole) * kPhases);
  if (q == kPhases) {
    q = 0;
    whole += 1;
  }
  return q / kPhases;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}
std::uint64_t mix(std::uint64_t h, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return mix(h, bits);
}

// Started from two seeds, two hashes of one drawing: the first keys its pictures, the second
// tells it from another drawing that happened to share the first.
std::uint64_t hashCommands(const std::vector<Graphics::Cmd>& cmds, std::uint64_t seed) {
  std::uint64_t h = seed ^ cmds.size();
  for (const auto& c : cmds) {
    h = mix(h, static_cast<std::uint64_t>(c.op) | (static_cast<std::uint64_t>(c.rgb) << 8));
    h = mix(mix(mix(mix(mix(mix(h, c.a), c.b), c.c), c.d), c.e), c.alpha);
  }
  return h;
}
constexpr std::uint64_t kKeySeed = 0xCBF29CE484222325ull, kCheckSeed = 0x6A09E667F3BCC909ull;

// Everything inside a cached subtree that shows, except the root's own place and alpha.
std::uint64_t subtreeSignature(const Clip& c, std::uint64_t h) {
  h = mix(h, c.graphics().version());
  if (c.isText) {
    h = mix(h, std::hash<std::string>{}(c.text));
    h = mix(mix(mix(h, c.textFormat.size), c.textWidth), c.textHeight);
    std::uint64_t look = static_cast<std::uint64_t>(c.textFormat.rgb) << 8 |
                         static_cast<std::uint64_t>(c.textFormat.align) << 1 | (c.textFormat.bold ? 1u : 0u);
    h = mix(h, look | (c.wordWrap ? std::uint64_t{1} << 40 : 0));
  }
  h = mix(h, static_cast<std::uint64_t>(c.children().size()));
  for (const auto& k : c.children()) {
    h = mix(h, static_cast<std::uint64_t>(k->visible));
    if (!k->visible) continue;
    h = mix(mix(mix(mix(mix(mix(h, k->x), k->y), k->rotation()), k->scaleX), k->scaleY), k->alpha);
    h = mix(mix(h, k->tintAmount), static_cast<std::uint64_t>(k->tintRgb));
    h = subtreeSignature(*k, h);
  }
  return h;
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* r) : r_(r) {
  fontsOk_ = ensureTtf();
  if (fontsOk_) ++ttfUsers;
  batch_.reserve(1 << 14);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
  pictures_.clear([this](Picture& p) { release(p); });
  for (Passing& t : passing_) SDL_DestroyTexture(t.tex);
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (frameRenderer_) SDL_DestroyRenderer(frameRenderer_);
  if (frameSurface_) SDL_FreeSurface(frameSurface_);
  scratch_.reset();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (fontsOk_ && --ttfUsers == 0) TTF_Quit();
}

void SceneRenderer::release(Picture& p) {
  if (p.tex) SDL_DestroyTexture(p.tex);
  if (p.pixels) SDL_FreeSurface(p.pixels);
  p.tex = nullptr;
  p.pixels = nullptr;
  --counts_[static_cast<int>(p.kind)];
}

SceneRenderer::M SceneRenderer::M::then(const Clip& k) const {
  double cs = 1, sn = 0;  // most clips are upright: no sine and cosine a clip a frame
  if (double deg = k.rotation(); deg != 0) {
    double rad = deg * (3.14159265358979323846 / 180.0);
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  // Local: scale, rotate, translate.
  double la = cs * k.scaleX, lb = sn * k.scaleX, lc = -sn * k.scaleY, ld = cs * k.scaleY;
  M o;
  o.a = a * la + c * lb;
  o.b = b * la + d * lb;
  o.c = a * lc + c * ld;
  o.d = b * lc + d * ld;
  o.tx = a * k.x + c * k.y + tx;
  o.ty = b * k.x + d * k.y + ty;
  return o;
}

void SceneRenderer::render(const Stage& stage, const ExactFit& fit) {
  const int sw = static_cast<int>(Stage::kWidth), sh = static_cast<int>(Stage::kHeight);
  const int ow = static_cast<int>(std::lround(fit.windowW)), oh = static_cast<int>(std::lround(fit.windowH));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r_, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  bool sized = ow == sw && oh == sh;
  stretch_ = false;
  outputScale_ = software ? 1.0 : static_cast<double>(ow) * oh / (static_cast<double>(sw) * sh);
  if (direct_ || !software || (sized && target_)) {
    clear();
    draw(*stage.root(), fit);
    return;
  }
  // Without a GPU every pixel costs: draw the stage once at its own size, onto a surface of
  // ours where pictures are blended straight (SDL's blits would tie each picture to the
  // surface, and letting one go walks that list), and let one blit copy it to the output.
  if (!frameSurface_) {
    frameSurface_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGB888);
    if (frameSurface_) frameRenderer_ = SDL_CreateSoftwareRenderer(frameSurface_);
  }
  if (!canvas_) {
    canvas_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, sw, sh);
    if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  if (!frameRenderer_ || !canvas_) {
    draw(*stage.root(), fit);
    return;
  }
  stretch_ = !sized;
  SDL_Renderer* outer = r_;
  SDL_Surface* outerTarget = target_;
  r_ = frameRenderer_;
  target_ = frameSurface_;
  clear();
  draw(*stage.root(), ExactFit{});
  SDL_RenderFlush(r_);
  r_ = outer;
  target_ = outerTarget;
  SDL_UpdateTexture(canvas_, nullptr, frameSurface_->pixels, frameSurface_->pitch);
  SDL_Rect dst{0, 0, ow, oh};
  SDL_RenderCopy(r_, canvas_, nullptr, &dst);
}

bool SceneRenderer::drawsOnTarget() const {
  if (!target_ || target_->format->format != SDL_PIXELFORMAT_RGB888 || SDL_GetRenderTarget(r_) ||
      SDL_RenderIsClipEnabled(r_))
    return false;
  SDL_Rect vp{};
  float sx = 0, sy = 0;
  SDL_RenderGetViewport(r_, &vp);
  SDL_RenderGetScale(r_, &sx, &sy);
  return vp.x == 0 && vp.y == 0 && vp.w == target_->w && vp.h == target_->h && sx == 1 && sy == 1;
}

void SceneRenderer::clear() {
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  if (!drawsOnTarget()) {
    SDL_RenderClear(r_);
    return;
  }
  // Filled here: SDL's fill writes past the cache, and every picture blended after it would
  // read the frame back from memory.
  SDL_RenderFlush(r_);
  const std::uint32_t black = SDL_MapRGBA(target_->format, 0, 0, 0, 255);
  for (int y = 0; y < target_->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) + y * target_->pitch);
    std::fill(row, row + target_->w, black);
  }
}

void SceneRenderer::draw(const Clip& root, const ExactFit& fit) {
  ++frame_;
  M m;
  m.a = fit.scaleX();
  m.d = fit.scaleY();
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  onTarget_ = drawsOnTarget();
  SDL_RendererInfo info{};
  accelerated_ = !direct_ && SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  Tint t{root.tintAmount > 0, root.tintRgb, std::min(1.0, root.tintAmount)};
  drawClip(root, m.then(root), root.alpha, t);
  flush();
  evict();
}

void SceneRenderer::drawClip(const Clip& c, const M& m, double alpha, const Tint& tint) {
  if (!c.visible || alpha <= 0) return;
  if (c.cacheAsBitmap && !direct_) {
    drawBitmap(c, m, alpha, tint);
    return;
  }
  drawContent(c, m, alpha, tint);
}

void SceneRenderer::drawContent(const Clip& c, const M& m, double alpha, const Tint& tint) {
  if (!c.graphics().empty()) {
    if (direct_) drawMesh(c.graphics(), m, alpha, tint);
    else drawSprite(c, m, alpha, tint);
  }
  if (c.isText && !c.text.empty()) drawText(c, m, alpha, tint);
  for (const auto& k : c.children()) {
    if (!k->visible) continue;
    Tint kt = tint;
    if (k->tintAmount > 0) kt = {true, k->tintRgb, std::min(1.0, k->tintAmount)};  // the nearest tint wins
    drawClip(*k, m.then(*k), alpha * k->alpha, kt);
  }
}

// A lone axis-aligned filled rectangle (a dim, a flash, a bar) is a plain fill: cheaper than
// any blit, and the same pixels.
bool SceneRenderer::drawPlainRect(const Graphics& g, const M& m, double alpha, const Tint& tint) {
  using Op = Graphics::Op;
  const auto& cmds = g.commands();
  std::size_t i = 0;
  if (i < cmds.size() && cmds[i].op == Op::LineStyle && cmds[i].a <= 0) ++i;
  if (cmds.size() - i != 3 || cmds[i].op != Op::BeginFill || cmds[i + 1].op != Op::Rect || cmds[i + 2].op != Op::EndFill)
    return false;
  if (m.b != 0 || m.c != 0) return false;
  const auto& fill = cmds[i];
  const auto& rc = cmds[i + 1];
  std::uint8_t r = (fill.rgb >> 16) & 255, gg = (fill.rgb >> 8) & 255, b = fill.rgb & 255;
  if (tint.on) {
    r = mixChannel(r, tint.rgb, 16, tint.amount);
    gg = mixChannel(gg, tint.rgb, 8, tint.amount);
    b = mixChannel(b, tint.rgb, 0, tint.amount);
  }
  auto a = static_cast<std::uint8_t>(
      std::lround(std::lround(std::clamp(fill.alpha, 0.0, 1.0) * 255) * std::min(1.0, alpha)));
  if (a == 0) return true;
  double x0, y0, x1, y1;
  m.apply(rc.a, rc.b, x0, y0);
  m.apply(rc.a + rc.c, rc.b + rc.d, x1, y1);
  // Pixels whose centres fall inside, as the triangles would take them.
  int px0 = static_cast<int>(std::ceil(std::min(x0, x1) - 0.5)), py0 = static_cast<int>(std::ceil(std::min(y0, y1) - 0.5));
  int px1 = static_cast<int>(std::ceil(std::max(x0, x1) - 0.5)), py1 = static_cast<int>(std::ceil(std::max(y0, y1) - 0.5));
  flush();
  if (px1 <= px0 || py1 <= py0) return true;
  SDL_Rect dst{px0, py0, px1 - px0, py1 - py0};
  if (onTarget_) {
    // Blended as a picture of its one colour would be: the arithmetic of every other picture.
    SDL_Rect area{0, 0, target_->w, target_->h};
    if (!SDL_IntersectRect(&dst, &area, &dst)) return true;
    SDL_RenderFlush(r_);  // what is queued goes under
    const int pitch = target_->pitch / 4;
    blendFill(std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{gg} << 8 | b,
              static_cast<std::uint32_t*>(target_->pixels) + static_cast<std::ptrdiff_t>(dst.y) * pitch + dst.x, dst.w,
              dst.h, pitch);
    return true;
  }
  SDL_SetRenderDrawBlendMode(r_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, r, gg, b, a);
  SDL_RenderFillRect(r_, &dst);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  return true;
}

void SceneRenderer::drawSprite(const Clip& c, const M& m, double alpha, const Tint& tint) {
  const Graphics& g = c.graphics();
  if (drawPlainRect(g, m, alpha, tint)) return;
  Seen& seen = seen_.at(c.id(), frame_);
  if (seen.version != g.version()) {
    seen.hash = hashCommands(g.commands(), kKeySeed);
    seen.check = hashCommands(g.commands(), kCheckSeed);
    seen.reach = reachOf(g.bounds());
    seen.version = g.version();
  }
  Linear lin = quantise(m, seen.reach);
  if (!lin.ok) return;
  if (largeOnCard(g.bounds(), lin, alpha)) {
    // Corners where the painted picture would have put them: the same transform, each
    // floored to its pixel within the picture, and the picture at its whole-pixel place.
    const Box box = boxOf(g.bounds(), lin);
    double bx, by;
    snapPhase(m.tx, bx);
    snapPhase(m.ty, by);
    M at;
    at.a = lin.a, at.b = lin.b, at.c = lin.c, at.d = lin.d;
    at.tx = lin.px - box.x0;
    at.ty = lin.py - box.y0;
    drawMesh(g, at, alpha, tint, bx + box.x0, by + box.y0);
    return;
  }
  std::uint64_t key = mix(seen.hash, lin.key);
  if (tint.on) key = mix(mix(key, static_cast<std::uint64_t>(tint.rgb) + 1), tint.amount);
  Pictures::Entry* e = pictures_.find(key, frame_);
  if (e && e->value.check != seen.check) {
    pictures_.erase(*e, [this](Picture& p) { release(p); });  // another drawing of the same hash
    e = nullptr;
  }
  if (!e) {
    Painted p;
    if (!paint(nullptr, &g, g.bounds(), lin, tint, p)) {
      drawMesh(g, m, alpha, tint);  // too large to paint
      return;
    }
    // Kept, unless this clip showed a look of its own last frame too (a spark at a turn of
    // its own, a beam redrawn every frame): that one is blended from where it was painted and
    // let go. The same pixels either way.
    bool once = seen.missed != 0 && seen.missed + 1 == frame_;
    seen.missed = frame_;
    if (once) {
      double bx, by;
      snapPhase(m.tx, bx);
      snapPhase(m.ty, by);
      const int x = static_cast<int>(bx + p.x0), y = static_cast<int>(by + p.y0);
      if (onTarget_) blendOnTarget(canvasPx_.data(), p.w, p.w, p.h, p.bands, false, x, y, alpha);
      else drawPassing(p, x, y, alpha);
      cleanCanvas(p);
      return;
    }
    e = keep(p, key, Kind::Sprite);
    cleanCanvas(p);
    if (!e) return;
    e->value.check = seen.check;
  }
  drawPicture(*e, m, alpha);
}

void SceneRenderer::drawBitmap(const Clip& c, const M& m, double alpha, const Tint& tint) {
  bool any = false;
  Rect bounds = c.localBounds(&any);
  if (!any) return;
  Linear lin = quantise(m, reachOf(bounds));
  if (!lin.ok) return;
  if (alpha >= 1 && largeOnCard(bounds, lin, alpha)) {  // translucent, it must blend as one picture
    drawContent(c, m, alpha, tint);
    return;
  }
  std::uint64_t sig = subtreeSignature(c, mix(lin.key, tint.on ? tint.amount : -1.0));
  if (tint.on) sig = mix(sig, static_cast<std::uint64_t>(tint.rgb));
  // Keyed by what the subtree shows: a look that comes back (a hit flash) is found again.
  Pictures::Entry* e = pictures_.find(mix(sig, std::uint64_t{0xB17}), frame_);
  if (!e) {
    Painted p;
    if (!paint(&c, nullptr, bounds, lin, tint, p)) {
      drawContent(c, m, alpha, tint);  // too large to paint: draw it clip by clip
      return;
    }
    e = keep(p, mix(sig, std::uint64_t{0xB17}), Kind::Look);
    cleanCanvas(p);
    if (!e) return;
    ++bitmapsMade_;
  }
  drawPicture(*e, m, alpha);
}

void SceneRenderer::drawPicture(Pictures::Entry& e, const M& m, double alpha) {
  Picture& p = e.value;
  if (!p.pixels) return;
  double bx, by;
  snapPhase(m.tx, bx);
  snapPhase(m.ty, by);
  if (!(std::abs(bx + p.dx) < 1e6 && std::abs(by + p.dy) < 1e6)) return;  // far off any screen
  if (onTarget_) {
    const SDL_Surface* s = p.pixels;
    blendOnTarget(static_cast<const std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h, p.bands, p.packed,
                  static_cast<int>(bx + p.dx), static_cast<int>(by + p.dy), alpha);
    return;
  }
  SDL_Texture* tex = textureOf(e);
  if (!tex) return;
  if (batchTex_ != tex) {
    flush();
    batchTex_ = tex;
  }
  auto fx = static_cast<float>(bx + p.dx), fy = static_cast<float>(by + p.dy);
  auto mod = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0, alpha)));
  if (p.packed) {
    // Packed at the left edge; each band goes back to its own place.
    flush();
    SDL_SetTextureAlphaMod(tex, mod);
    for (const SDL_Rect& band : p.bands) {
      SDL_Rect src{0, band.y, band.w, band.h};
      SDL_FRect dst{fx + static_cast<float>(band.x), fy + static_cast<float>(band.y), static_cast<float>(band.w),
                    static_cast<float>(band.h)};
      SDL_RenderCopyF(r_, tex, &src, &dst);
    }
    return;
  }
  const SDL_FPoint q[4] = {{fx, fy}, {fx + p.w, fy}, {fx + p.w, fy + p.h}, {fx, fy + p.h}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Color col{255, 255, 255, mod};
  for (int k : {0, 1, 2, 0, 2, 3}) batch_.push_back(SDL_Vertex{q[k], col, uv[k]});
}

// SDL's blit arithmetic, on the target's own pixels: no SDL blit ties the picture to the
// target (freeing a picture SDL had blitted walks a list of all it blitted there), and none
// of the set-up SDL spends on each blit. Only the bands are blended, when there are any.
void SceneRenderer::blendOnTarget(const std::uint32_t* px, int pitch, int w, int h, const std::vector<SDL_Rect>& bands,
                                  bool packed, int x, int y, double alpha, const SDL_Rect* clip) {
  auto mod = static_cast<int>(std::lround(255 * std::clamp(alpha, 0.0, 1.0)));
  if (mod == 0) return;
  flush();
  SDL_RenderFlush(r_);  // what is queued goes under
  auto* dst = static_cast<std::uint32_t*>(target_->pixels);
  const int dpitch = target_->pitch / 4;
  SDL_Rect area{0, 0, target_->w, target_->h};
  if (clip && !SDL_IntersectRect(clip, &area, &area)) return;
  dst += static_cast<std::ptrdiff_t>(area.y) * dpitch + area.x;
  x -= area.x;
  y -= area.y;
  if (bands.empty()) {
    blendPicture(px, w, h, pitch, x, y, dst, area.w, area.h, dpitch, mod);
    return;
  }
  for (const SDL_Rect& b : bands)
    blendPicture(px + static_cast<std::ptrdiff_t>(b.y) * pitch + (packed ? 0 : b.x), b.w, b.h, pitch, x + b.x, y + b.y,
                 dst, area.w, area.h, dpitch, mod);
}

SDL_Texture* SceneRenderer::textureOf(Pictures::Entry& e) {
  Picture& p = e.value;
  if (!p.tex && p.pixels) {
    p.tex = SDL_CreateTextureFromSurface(r_, p.pixels);
    if (!p.tex) return nullptr;
    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(p.pixels->pitch) * static_cast<std::size_t>(p.pixels->h) + kTextureCost;
    pictures_.addBytes(e, bytes);
    madeBytes_ += bytes;
  }
  return p.tex;
}

// A picture shown once goes through a passing texture: no texture made and freed for it.
void SceneRenderer::drawPassing(const Painted& p, int x, int y, double alpha) {
  auto mod = static_cast<std::uint8_t>(std::lround(255 * std::clamp(alpha, 0.0, 1.0)));
  if (mod == 0 || p.bands.empty()) return;
  Passing* use = nullptr;
  for (Passing& t : passing_)
    if (t.used != frame_ && t.w >= p.w && t.h >= p.h && (!use || t.w * t.h < use->w * use->h)) use = &t;
  if (!use) {
    // Sides a power of two: each pixel's place in it is exact in the texture's coordinates.
    Passing t;
    for (t.w = 16; t.w < p.w;) t.w *= 2;
    for (t.h = 16; t.h < p.h;) t.h *= 2;
    t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    if (!t.tex) return;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4 + kTextureCost;
    passBytes_ += bytes;
    madeBytes_ += bytes;
    passing_.push_back(t);
    use = &passing_.back();
  }
  use->used = frame_;
  const SDL_Rect at{0, 0, p.w, p.h};
  SDL_UpdateTexture(use->tex, &at, canvasPx_.data(), p.w * 4);
  if (batchTex_ != use->tex) {
    flush();
    batchTex_ = use->tex;
  }
  const float u1 = static_cast<float>(p.w) / static_cast<float>(use->w), v1 = static_cast<float>(p.h) / static_cast<float>(use->h);
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const SDL_FPoint q[4] = {{fx, fy}, {fx + static_cast<float>(p.w), fy}, {fx + static_cast<float>(p.w), fy + static_cast<float>(p.h)},
                           {fx, fy + static_cast<float>(p.h)}};
  const SDL_FPoint uv[4] = {{0, 0}, {u1, 0}, {u1, v1}, {0, v1}};
  SDL_Color col{255, 255, 255, mod};
  for (int k : {0, 1, 2, 0, 2, 3}) batch_.push_back(SDL_Vertex{q[k], col, uv[k]});
}

double SceneRenderer::reachOf(const Rect& bounds) {
  return std::max({std::hypot(bounds.x, bounds.y), std::hypot(bounds.x + bounds.width, bounds.y),
                   std::hypot(bounds.x, bounds.y + bounds.height),
                   std::hypot(bounds.x + bounds.width, bounds.y + bounds.height), 1.0});
}

SceneRenderer::Linear SceneRenderer::quantise(const M& m, double reach) {
  Linear q;
  double sx = std::hypot(m.a, m.b);
  if (!(sx > 0) || !std::isfinite(sx)) return q;
  double th = std::atan2(m.b, m.a), cs = std::cos(th), sn = std::sin(th);
  double shear = cs * m.c + sn * m.d, sy = -sn * m.c + cs * m.d;
  // Scale steps of 1/n move the outline at most half a pixel; whole scales stay exact.
  double n = std::ceil(std::min(reach, 4096.0));
  auto step = [n](double v) { return std::round(v * n); };
  double qsx = std::max(1.0, step(sx)), qsy = step(sy), qk = step(shear);
  if (qsy == 0) qsy = sy < 0 ? -1 : 1;
  if (!(std::abs(sy) > 0)) return q;
  // Turn steps that move the farthest point at most half a pixel.
  double px = reach * std::max(sx, std::abs(sy));
  double turns = std::clamp(std::ceil(2 * 3.14159265358979323846 * px / 0.5), 16.0, 8192.0);
  double qt = std::round(th / (2 * 3.14159265358979323846) * turns);
  double tq = qt * (2 * 3.14159265358979323846) / turns;
  double c = qt == 0 ? 1 : std::cos(tq), s = qt == 0 ? 0 : std::sin(tq);
  double fsx = qsx / n, fsy = qsy / n, fk = qk / n;
  q.a = c * fsx;
  q.b = s * fsx;
  q.c = c * fk - s * fsy;
  q.d = s * fk + c * fsy;
  double whole;
  q.px = snapPhase(m.tx, whole);
  q.py = snapPhase(m.ty, whole);
  q.key = mix(mix(mix(mix(mix(0xA5A5A5A5ull, n), qsx), qsy), qk), mix(static_cast<std::uint64_t>(turns), qt));
  q.key = mix(mix(q.key, q.px), q.py);
  q.ok = true;
  return q;
}

const std::vector<MeshVertex>& SceneRenderer::meshOf(const Graphics& g, double detail) {
  // By version, which names one set of commands for good: never by the drawing's address.
  const std::uint64_t key = mix(g.version(), detail);
  Lru<Mesh>::Entry* e = meshes_.find(key, frame_);
  if (!e) e = &meshes_.insert(key, Mesh{}, frame_);
  Mesh& mesh = e->value;
  if (mesh.version != g.version() || mesh.detail != detail) {
    mesh.tris.clear();
    tessellate(g, detail, mesh.tris);
    mesh.version = g.version();
    mesh.detail = detail;
    meshes_.setBytes(*e, mesh.tris.capacity() * sizeof(MeshVertex));
  }
  return mesh.tris;
}

void SceneRenderer::drawMesh(const Graphics& g, const M& m, double alpha, const Tint& tint, double wholeX,
                             double wholeY) {
  if (batchTex_) {
    flush();
    batchTex_ = nullptr;
  }
  const std::vector<MeshVertex>& tris = meshOf(g, bucket(std::sqrt(std::abs(m.a * m.d - m.b * m.c))));
  if (canvasSurface_) {
    // The painter's own surface: SDL's triangles would cost each one's whole bounding box.
    flush();
    SDL_RenderFlush(r_);  // text queued before goes under
    const std::vector<MeshVertex>* use = &tris;
    if (tint.on || alpha < 1) {
      tinted_ = tris;
      for (auto& v : tinted_) {
        if (tint.on) {
          v.r = mixChannel(v.r, tint.rgb, 16, tint.amount);
          v.g = mixChannel(v.g, tint.rgb, 8, tint.amount);
          v.b = mixChannel(v.b, tint.rgb, 0, tint.amount);
        }
        v.a = static_cast<std::uint8_t>(std::lround(v.a * std::clamp(alpha, 0.0, 1.0)));
      }
      use = &tinted_;
    }
    SDL_Surface* s = canvasSurface_;
    paintTriangles(*use, Affine{m.a, m.b, m.c, m.d, m.tx, m.ty}, static_cast<std::uint32_t*>(s->pixels), s->w, s->h,
                   s->pitch / 4);
    return;
  }
  const bool whole = !std::isnan(wholeX);
  for (const auto& v : tris) {
    SDL_Vertex o;
    double x, y;
    m.apply(v.x, v.y, x, y);
    if (whole) {
      x = std::floor(x) + wholeX;
      y = std::floor(y) + wholeY;
    }
    o.position.x = static_cast<float>(x);
    o.position.y = static_cast<float>(y);
    std::uint8_t r = v.r, gg = v.g, b = v.b;
    if (tint.on) {
      r = mixChannel(r, tint.rgb, 16, tint.amount);
      gg = mixChannel(gg, tint.rgb, 8, tint.amount);
      b = mixChannel(b, tint.rgb, 0, tint.amount);
    }
    o.color = {r, gg, b, static_cast<std::uint8_t>(std::lround(v.a * std::min(1.0, alpha)))};
    o.tex_coord = {0, 0};
    batch_.push_back(o);
  }
}

void SceneRenderer::flush() {
  std::size_t n = batch_.size(), i = 0;
  if (n == 0) return;
  if (batchTex_) {
    SDL_RenderGeometry(r_, batchTex_, batch_.data(), static_cast<int>(n), nullptr, 0);
    batch_.clear();
    return;
  }
  // Opaque runs go without blending: SDL's software path is much faster that way, and the
  // result is the same. Runs keep their order, so stacking is unchanged.
  while (i < n) {
    bool opaque = batch_[i].color.a == 255 && batch_[i + 1].color.a == 255 && batch_[i + 2].color.a == 255;
    std::size_t j = i + 3;
    while (j < n) {
      bool o = batch_[j].color.a == 255 && batch_[j + 1].color.a == 255 && batch_[j + 2].color.a == 255;
      if (o != opaque) break;
      j += 3;
    }
    SDL_SetRenderDrawBlendMode(r_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r_, nullptr, batch_.data() + i, static_cast<int>(j - i), nullptr, 0);
    i = j;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  batch_.clear();
}

SceneRenderer::Scratch& SceneRenderer::scratch(int w, int h) {
  if (!scratch_ || scratch_->surf->w < w || scratch_->surf->h < h) {
    int sw = std::max(w, scratch_ ? scratch_->surf->w : 256), sh = std::max(h, scratch_ ? scratch_->surf->h : 256);
    scratch_ = std::make_unique<Scratch>();
    scratch_->surf = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch_->surf) scratch_->r = SDL_CreateSoftwareRenderer(scratch_->surf);
    if (scratch_->r) {
      scratch_->scene = std::make_unique<SceneRenderer>(scratch_->r);
      scratch_->scene->direct_ = true;
      scratch_->scene->canvasSurface_ = scratch_->surf;
    }
  }
  return *scratch_;
}

// Paints a drawing (or a whole subtree, without the root's own place and alpha) under `lin`
// into canvasPx_. Shapes are blended onto transparent pixels, which leaves colours multiplied
// by their coverage; they are divided back so the picture blends as its shapes did. False
// when the picture would be too large. The caller keeps it or blends it, then cleans up.
SceneRenderer::Box SceneRenderer::boxOf(const Rect& bounds, const Linear& lin) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (double cx : {bounds.x, bounds.x + bounds.width})
    for (double cy : {bounds.y, bounds.y + bounds.height}) {
      double x = lin.a * cx + lin.c * cy, y = lin.b * cx + lin.d * cy;
      lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
      lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
    }
  Box b;
  b.x0 = std::floor(lo[0] + lin.px) - kPad;
  b.y0 = std::floor(lo[1] + lin.py) - kPad;
  b.w = std::ceil(hi[0] + lin.px) + kPad - b.x0;
  b.h = std::ceil(hi[1] + lin.py) + kPad - b.y0;
  return b;
}

// The card fills triangles itself, at no cost to the frame's CPU, where painting and uploading
// a screenful took a frame and more. At full alpha they leave the pixels the painted picture
// would (its outline within the half pixel pictures are cut to). Translucent, the drawing's
// own shapes blend one by one rather than as one picture: where they overlap, mid-fade, a
// little more of the lower one shows (under 0.1 % of a 1000 x 1200 frame by more than a
// tenth), and no texture the size of the screen is painted for each step of a fade.
bool SceneRenderer::largeOnCard(const Rect& bounds, const Linear& lin, double alpha) const {
  if (!accelerated_) return false;
  const Box b = boxOf(bounds, lin);
  return !(b.w * b.h < (alpha >= 1 ? kLargeOnCard : kLargeTranslucentOnCard));
}

bool SceneRenderer::paint(const Clip* subtree, const Graphics* g, const Rect& bounds, const Linear& lin,
                          const Tint& tint, Painted& p) {
  const Box box = boxOf(bounds, lin);
  if (!(box.w <= kMaxPicture && box.h <= kMaxPicture)) return false;
  const double x0 = box.x0, y0 = box.y0;
  int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
  // Painted into a buffer kept clean between paints: only the rows' painted spans are
  // touched, so a long slanted beam costs its own pixels, not its box.
  std::size_t need = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (canvasPx_.size() < need) canvasPx_.resize(need, 0);
  std::uint32_t* px = canvasPx_.data();
  rowLo_.assign(static_cast<std::size_t>(h), w);
  rowHi_.assign(static_cast<std::size_t>(h), -1);
  if (subtree) {
    // Text and nested clips: SDL's software renderer paints the subtree.
    Scratch& sc = scratch(w, h);
    if (!sc.scene) return false;
    SceneRenderer& painter = *sc.scene;
    SDL_Rect area{0, 0, w, h};
    SDL_FillRect(sc.surf, &area, 0);
    ++painter.frame_;
    M m;
    m.a = lin.a, m.b = lin.b, m.c = lin.c, m.d = lin.d;
    m.tx = lin.px - x0;
    m.ty = lin.py - y0;
    painter.drawContent(*subtree, m, 1.0, tint);
    painter.flush();
    SDL_RenderFlush(sc.r);
    painter.evict();
    for (int y = 0; y < h; ++y) {
      std::memcpy(px + static_cast<std::ptrdiff_t>(y) * w,
                  static_cast<const std::uint8_t*>(sc.surf->pixels) + y * sc.surf->pitch, static_cast<std::size_t>(w) * 4);
      rowLo_[static_cast<std::size_t>(y)] = 0;
      rowHi_[static_cast<std::size_t>(y)] = w - 1;
    }
  } else {
    const std::vector<MeshVertex>& tris = meshOf(*g, bucket(std::sqrt(std::abs(lin.a * lin.d - lin.b * lin.c))));
    const std::vector<MeshVertex>* use = &tris;
    if (tint.on) {
      tinted_ = tris;
      for (auto& v : tinted_) {
        v.r = mixChannel(v.r, tint.rgb, 16, tint.amount);
        v.g = mixChannel(v.g, tint.rgb, 8, tint.amount);
        v.b = mixChannel(v.b, tint.rgb, 0, tint.amount);
      }
      use = &tinted_;
    }
    paintTriangles(*use, Affine{lin.a, lin.b, lin.c, lin.d, lin.px - x0, lin.py - y0}, px, w, h, w, rowLo_.data(),
                   rowHi_.data());
  }
  // Un-premultiply the painted spans, and group rows into bands of what they cover.
  constexpr int kRows = 16;
  std::vector<SDL_Rect>& bands = p.bands;
  bands.clear();
  long kept = 0;
  for (int b0 = 0; b0 < h; b0 += kRows) {
    int rows = std::min(kRows, h - b0), blo = w, bhi = -1;
    for (int y = b0; y < b0 + rows; ++y) {
      int l = rowLo_[static_cast<std::size_t>(y)], r = rowHi_[static_cast<std::size_t>(y)];
      if (l > r) continue;
      blo = std::min(blo, l);
      bhi = std::max(bhi, r);
      std::uint32_t* row = px + static_cast<std::ptrdiff_t>(y) * w;
      for (int x = l; x <= r; ++x) row[x] = unpremultiply(row[x]);
    }
    if (bhi < blo) continue;
    bands.push_back({blo, b0, bhi - blo + 1, rows});
    kept += static_cast<long>(bhi - blo + 1) * rows;
  }
  p.w = w;
  p.h = h;
  p.x0 = x0;
  p.y0 = y0;
  // Mostly empty and large: worth keeping as its bands alone.
  p.sparse = static_cast<long>(w) * h >= 16384 && kept * 2 < static_cast<long>(w) * h;
  return true;
}

SceneRenderer::Pictures::Entry* SceneRenderer::keep(const Painted& p, std::uint64_t key, Kind kind) {
  int widest = 1;
  for (const SDL_Rect& b : p.bands) widest = std::max(widest, b.w);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, p.sparse ? widest : p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  for (const SDL_Rect& b : p.bands)
    for (int y = b.y; y < b.y + b.h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch + (p.sparse ? 0 : b.x) * 4,
                  canvasPx_.data() + static_cast<std::ptrdiff_t>(y) * p.w + b.x, static_cast<std::size_t>(b.w) * 4);
  Picture pic;
  pic.kind = kind;
  pic.pixels = out;
  pic.w = p.w;
  pic.h = p.h;
  pic.dx = p.x0;
  pic.dy = p.y0;
  pic.bands = p.bands;
  pic.packed = p.sparse;
  ++counts_[static_cast<int>(kind)];
  ++made_;
  ++picturesMade_;
  const std::size_t bytes = static_cast<std::size_t>(out->pitch) * static_cast<std::size_t>(p.h);
  madeBytes_ += bytes;
  return &pictures_.insert(key, std::move(pic), frame_, bytes);
}

void SceneRenderer::cleanCanvas(const Painted& p) {
  for (int y = 0; y < p.h; ++y) {  // leave the buffer clean for the next paint
    int l = rowLo_[static_cast<std::size_t>(y)], r = rowHi_[static_cast<std::size_t>(y)];
    if (l <= r) std::memset(canvasPx_.data() + static_cast<std::ptrdiff_t>(y) * p.w + l, 0, static_cast<std::size_t>(r - l + 1) * 4);
  }
}

TTF_Font* SceneRenderer::font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontsOk_ ? TTF_OpenFont(fontPath(bold).c_str(), px) : nullptr;
  fonts_[key] = f;  // a failed open is remembered too: no retry every frame
  return f;
}

SceneRenderer::Pictures::Entry* SceneRenderer::lineTexture(const std::string& line, int px, bool bold,
                                                            std::uint32_t rgb) {
  std::string name = std::to_string(px) + (bold ? "b" : "r") + std::to_string(rgb) + "|" + line;
  std::uint64_t key = mix(std::hash<std::string>{}(name), std::uint64_t{0x7E47});
  Pictures::Entry* e = pictures_.find(key, frame_);
  if (e && e->value.text != name) {
    pictures_.erase(*e, [this](Picture& p) { release(p); });  // another line of the same hash
    e = nullptr;
  }
  if (!e) {
    Picture t;  // a failed line is remembered too: no retry every frame
    t.kind = Kind::Text;
    t.text = name;
    if (TTF_Font* f = font(px, bold)) {
      // Glyphs in their colour: a picture blended without modulation is the fast blit.
      SDL_Color col{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), col)) {
        t.pixels = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (t.pixels != s) SDL_FreeSurface(s);
      }
    }
    std::size_t bytes = name.size();
    if (t.pixels) {
      t.w = t.pixels->w;
      t.h = t.pixels->h;
      bytes += static_cast<std::size_t>(t.pixels->pitch) * static_cast<std::size_t>(t.h);
    }
    ++counts_[static_cast<int>(Kind::Text)];
    ++made_;
    madeBytes_ += bytes;
    e = &pictures_.insert(key, std::move(t), frame_, bytes);
  }
  return e->value.pixels ? e : nullptr;
}

void SceneRenderer::drawText(const Clip& c, const M& m, double alpha, const Tint& tint) {
  flush();  // keep the stacking order between shapes and text
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (sx <= 0 || sy <= 0) return;
  const TextFormat& tf = c.textFormat;
  int px = std::clamp(static_cast<int>(std::lround(tf.size * sy)), 1, 400);
  TTF_Font* f = font(px, tf.bold);
  if (!f) return;
  double lineSkip = TTF_FontLineSkip(f) / sy;  // in local units
  double angle = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
  std::uint8_t r = (tf.rgb >> 16) & 255, g = (tf.rgb >> 8) & 255, b = tf.rgb & 255;
  if (tint.on) {
    r = mixChannel(r, tint.rgb, 16, tint.amount);
    g = mixChannel(g, tint.rgb, 8, tint.amount);
    b = mixChannel(b, tint.rgb, 0, tint.amount);
  }
  const double gutter = 2;
  const auto& lines = layout(c, px, static_cast<int>((c.textWidth - 2 * gutter) * sy));
  // Cut to the box (a little slack for descenders); only possible while it is upright.
  bool clipped = false;
  SDL_Rect clip{};
  if (m.b == 0 && m.c == 0 && c.textWidth > 0 && c.textHeight > 0) {
    double x0, y0, x1, y1;
    m.apply(-gutter, -gutter, x0, y0);
    m.apply(c.textWidth + gutter, c.textHeight + gutter * 2, x1, y1);
    clip = SDL_Rect{static_cast<int>(std::floor(std::min(x0, x1))), static_cast<int>(std::floor(std::min(y0, y1))),
                  static_cast<int>(std::ceil(std::abs(x1 - x0))), static_cast<int>(std::ceil(std::abs(y1 - y0)))};
    SDL_RenderSetClipRect(r_, &clip);
    clipped = true;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    Pictures::Entry* t = lineTexture(lines[i], px, tf.bold, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
    if (!t) continue;
    const Picture& line = t->value;
    double w = line.w / sy;  // local units; glyphs keep their shape, the box follows the x scale
    double lx = gutter;
    if (tf.align == TextAlign::Center) lx = (c.textWidth - w) / 2;
    else if (tf.align == TextAlign::Right) lx = c.textWidth - gutter - w;
    double ly = gutter + i * lineSkip, wx, wy;
    m.apply(lx, ly, wx, wy);
    SDL_FRect dst{static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(line.w * sx / sy),
                  static_cast<float>(line.h)};
    if (onTarget_ && angle == 0 && sx == sy) {
      // Where SDL's software blit would put it: the place cut to whole pixels.
      blendOnTarget(static_cast<const std::uint32_t*>(line.pixels->pixels), line.pixels->pitch / 4, line.w, line.h, {},
                    false, static_cast<int>(dst.x), static_cast<int>(dst.y), alpha, clipped ? &clip : nullptr);
      continue;
    }
    // Turned or stretched: through SDL. On a surface of ours only for the moment it takes,
    // so nothing stays tied to the surface.
    SDL_Texture* tex = onTarget_ ? SDL_CreateTextureFromSurface(r_, line.pixels) : textureOf(*t);
    if (!tex) continue;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, static_cast<std::uint8_t>(std::lround(255 * std::min(1.0, alpha))));
    SDL_FPoint pivot{0, 0};
    if (angle == 0) SDL_RenderCopyF(r_, tex, nullptr, &dst);  // the plain blit: no rotation pass
    else SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
    if (onTarget_) {
      SDL_RenderFlush(r_);
      SDL_DestroyTexture(tex);
    }
  }
  if (clipped) SDL_RenderSetClipRect(r_, nullptr);
}

const std::vector<std::string>& SceneRenderer::layout(const Clip& c, int px, int widthPx) {
  Wrapped& w = wrapped_.at(c.id(), frame_);
  bool wrap = c.wordWrap && widthPx > 0;
  if (w.text == c.text && w.px == px && w.bold == c.textFormat.bold && w.width == (wrap ? widthPx : -1) &&
      !w.lines.empty())
    return w.lines;
  w.text = c.text;
  w.px = px;
  w.bold = c.textFormat.bold;
  w.width = wrap ? widthPx : -1;
  w.lines.clear();
  TTF_Font* f = wrap ? font(px, c.textFormat.bold) : nullptr;
  std::size_t start = 0;
  const std::string& text = c.text;
  while (true) {
    std::size_t nl = text.find_first_of("\n\r", start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!f) {
      w.lines.push_back(line);
    } else {
      // Greedy: as many words as fit; a word longer than the box stands on its own line.
      std::string cur;
      std::size_t p = 0;
      while (p <= line.size()) {
        std::size_t sp = line.find(' ', p);
        std::string word = line.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        std::string trial = cur.empty() ? word : cur + " " + word;
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, trial.c_str(), &tw, &th);
        if (tw > widthPx && !cur.empty()) {
          w.lines.push_back(cur);
          cur = word;
        } else {
          cur = trial;
        }
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
      w.lines.push_back(cur);
    }
    if (nl == std::string::npos) break;
    start = nl + ((text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1);
  }
  return w.lines;
}

void SceneRenderer::evict() {
  // A few a frame, never many at once: as many as this frame made and a few more, the least
  // recently used first, while the pictures hold more than their bound or have not been drawn
  // for ten seconds; over the bound, at least as many bytes as the frame added, or a few large
  // pictures a frame would outgrow many small ones let go. What this frame drew stays, over
  // the bound if it must.
  constexpr std::uint64_t kIdleFrames = 300;
  auto idle = [this](std::uint64_t used) { return used + kIdleFrames < frame_; };
  // Drawn at an output larger than the stage, the same pictures hold that many more pixels:
  // the bound grows with the output's area, or a 1000 x 1200 window repaints all it shows.
  const std::size_t bound = static_cast<std::size_t>(static_cast<double>(budget_) * std::max(1.0, outputScale_));
  const int quota = 8 + made_;
  const std::size_t added = madeBytes_;
  made_ = 0;
  madeBytes_ = 0;
  int n = 0;
  std::size_t freed = 0;
  pictures_.trim(
      std::numeric_limits<int>::max(),
      [&](const Pictures::Entry& e) {
        if (e.used == frame_) return false;
        const bool over = cacheBytes() > bound;
        if (!over && !idle(e.used)) return false;
        if (n >= quota && !(over && freed < added)) return false;
        ++n;
        freed += e.bytes;
        return true;
      },
      [this](Picture& p) { release(p); });
  // Passing textures the frames have stopped taking, and over the bound any this one did not.
  for (std::size_t i = passing_.size(); i-- > 0;) {
    const Passing& t = passing_[i];
    if (t.used == frame_ || (!idle(t.used) && cacheBytes() <= bound)) continue;
    SDL_DestroyTexture(t.tex);
    passBytes_ -= static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4 + kTextureCost;
    passing_.erase(passing_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // What was learnt of drawings gone from the stage: cheap to let go, so more at a time.
  auto gone = [&idle](const auto& e) { return idle(e.used); };
  auto nothing = [](auto&) {};
  seen_.trim(1024, gone, nothing);
  // A drawing redrawn every frame leaves a mesh a frame behind it: held to a bound in bytes too.
  meshes_.trim(1024, [&](const Lru<Mesh>::Entry& e) { return gone(e) || (meshes_.bytes() > kMeshBytes && e.used != frame_); },
               nothing);
  wrapped_.trim(1024, gone, nothing);
}

}  // namespace plat::sdl
