#include "platform/sdl/renderer.hpp"
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

SceneRenderer::SceneRenderer(SDL_Renderer* r) : r_(r) {
  fontsOk_ = ensureTtf();
  if (fontsOk_) ++ttfUsers;
  batch_.reserve(1 << 16);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (fontsOk_ && --ttfUsers == 0) TTF_Quit();
}

SceneRenderer::M SceneRenderer::M::then(const Clip& k) const {
  double rad = k.rotation() * (3.14159265358979323846 / 180.0);
  double cs = std::cos(rad), sn = std::sin(rad);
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
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  draw(*stage.root(), fit);
}

void SceneRenderer::draw(const Clip& root, const ExactFit& fit) {
  ++frame_;
  M m;
  m.a = fit.scaleX();
  m.d = fit.scaleY();
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  drawClip(root, m.then(root), root.alpha, root.tintAmount > 0, root.tintRgb, root.tintAmount);
  flush();
  evict();
}

void SceneRenderer::drawClip(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint,
                             double tintAmt) {
  if (!c.visible || alpha <= 0) return;
  if (!c.graphics().empty()) drawShapes(c, m, alpha, tinted, tint, tintAmt);
  if (c.isText && !c.text.empty()) drawText(c, m, alpha, tinted, tint, tintAmt);
  for (const auto& k : c.children()) {
    bool kt = tinted;
    std::uint32_t kTint = tint;
    double kAmt = tintAmt;
    if (k->tintAmount > 0) {  // the nearest tint wins, as a colour transform would
      kt = true;
      kTint = k->tintRgb;
      kAmt = std::min(1.0, k->tintAmount);
    }
    drawClip(*k, m.then(*k), alpha * k->alpha, kt, kTint, kAmt);
  }
}

void SceneRenderer::drawShapes(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint,
                               double tintAmt) {
  const Graphics& g = c.graphics();
  double detail = bucket(std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
  Mesh& mesh = meshes_[&g];
  if (mesh.version != g.version() || mesh.detail != detail) {
    mesh.tris.clear();
    tessellate(g, detail, mesh.tris);
    mesh.version = g.version();
    mesh.detail = detail;
  }
  mesh.used = frame_;
  for (const auto& v : mesh.tris) {
    SDL_Vertex o;
    double x, y;
    m.apply(v.x, v.y, x, y);
    o.position.x = static_cast<float>(x);
    o.position.y = static_cast<float>(y);
    std::uint8_t r = v.r, gg = v.g, b = v.b;
    if (tinted) {
      r = mixChannel(r, tint, 16, tintAmt);
      gg = mixChannel(gg, tint, 8, tintAmt);
      b = mixChannel(b, tint, 0, tintAmt);
    }
    o.color = {r, gg, b, static_cast<std::uint8_t>(std::lround(v.a * std::min(1.0, alpha)))};
    o.tex_coord = {0, 0};
    batch_.push_back(o);
  }
}

void SceneRenderer::flush() {
  // Opaque runs go without blending: SDL's software path is much faster that way, and the
  // result is the same. Runs keep their order, so stacking is unchanged.
  std::size_t n = batch_.size(), i = 0;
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

TTF_Font* SceneRenderer::font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontsOk_ ? TTF_OpenFont(fontPath(bold).c_str(), px) : nullptr;
  fonts_[key] = f;  // a failed open is remembered too: no retry every frame
  return f;
}

const SceneRenderer::TextTex* SceneRenderer::lineTexture(const std::string& line, int px, bool bold) {
  std::string key = std::to_string(px) + (bold ? "b|" : "r|") + line;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.used = frame_;
    return it->second.tex ? &it->second : nullptr;
  }
  TextTex t;
  t.used = frame_;
  if (TTF_Font* f = font(px, bold)) {
    // White glyphs, coloured at draw time: one texture serves every colour and fade.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
      t.tex = SDL_CreateTextureFromSurface(r_, s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
  }
  auto& slot = texts_[key] = t;
  return slot.tex ? &slot : nullptr;
}

void SceneRenderer::drawText(const Clip& c, const M& m, double alpha, bool tinted, std::uint32_t tint,
                             double tintAmt) {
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
  if (tinted) {
    r = mixChannel(r, tint, 16, tintAmt);
    g = mixChannel(g, tint, 8, tintAmt);
    b = mixChannel(b, tint, 0, tintAmt);
  }
  const double gutter = 2;
  const auto& lines = layout(c, px, static_cast<int>((c.textWidth - 2 * gutter) * sy));
  // Cut to the box (a little slack for descenders); only possible while it is upright.
  bool clipped = false;
  if (m.b == 0 && m.c == 0 && c.textWidth > 0 && c.textHeight > 0) {
    double x0, y0, x1, y1;
    m.apply(-gutter, -gutter, x0, y0);
    m.apply(c.textWidth + gutter, c.textHeight + gutter * 2, x1, y1);
    SDL_Rect clip{static_cast<int>(std::floor(std::min(x0, x1))), static_cast<int>(std::floor(std::min(y0, y1))),
                  static_cast<int>(std::ceil(std::abs(x1 - x0))), static_cast<int>(std::ceil(std::abs(y1 - y0)))};
    SDL_RenderSetClipRect(r_, &clip);
    clipped = true;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const TextTex* t = lineTexture(lines[i], px, tf.bold);
    if (!t) continue;
    double w = t->w / sy;  // local units; glyphs keep their shape, the box follows the x scale
    double lx = gutter;
    if (tf.align == TextAlign::Center) lx = (c.textWidth - w) / 2;
    else if (tf.align == TextAlign::Right) lx = c.textWidth - gutter - w;
    double ly = gutter + i * lineSkip, wx, wy;
    m.apply(lx, ly, wx, wy);
    SDL_FRect dst{static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(t->w * sx / sy),
                  static_cast<float>(t->h)};
    SDL_SetTextureColorMod(t->tex, r, g, b);
    SDL_SetTextureAlphaMod(t->tex, static_cast<std::uint8_t>(std::lround(255 * std::min(1.0, alpha))));
    SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(r_, t->tex, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
  }
  if (clipped) SDL_RenderSetClipRect(r_, nullptr);
}

const std::vector<std::string>& SceneRenderer::layout(const Clip& c, int px, int widthPx) {
  Wrapped& w = wrapped_[&c];
  w.used = frame_;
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
  // Drop what has not been drawn for a few seconds.
  if (frame_ % 90 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = frame_ - it->second.used > 90 ? meshes_.erase(it) : std::next(it);
  for (auto it = wrapped_.begin(); it != wrapped_.end();)
    it = frame_ - it->second.used > 90 ? wrapped_.erase(it) : std::next(it);
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.used > 90) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat::sdl
