#include "platform/sdl/tessellate.hpp"
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace plat::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Pt { double x, y; };

struct Paint {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  static Paint of(std::uint32_t rgb, double alpha) {
    Paint p;
    p.r = static_cast<std::uint8_t>((rgb >> 16) & 255);
    p.g = static_cast<std::uint8_t>((rgb >> 8) & 255);
    p.b = static_cast<std::uint8_t>(rgb & 255);
    p.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return p;
  }
};

void tri(std::vector<MeshVertex>& out, const Pt& a, const Pt& b, const Pt& c, Paint p) {
  out.push_back({static_cast<float>(a.x), static_cast<float>(a.y), p.r, p.g, p.b, p.a});
  out.push_back({static_cast<float>(b.x), static_cast<float>(b.y), p.r, p.g, p.b, p.a});
  out.push_back({static_cast<float>(c.x), static_cast<float>(c.y), p.r, p.g, p.b, p.a});
}

double cross(const Pt& o, const Pt& a, const Pt& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside(const Pt& p, const Pt& a, const Pt& b, const Pt& c) {
  double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping for simple polygons; convex ones take the fast fan.
void fillPolygon(const std::vector<Pt>& poly, Paint p, std::vector<MeshVertex>& out, std::vector<int>& idx) {
  std::size_t n = poly.size();
  if (n < 3 || p.a == 0) return;
  double area = 0;
  bool convex = true;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt &a = poly[i], &b = poly[(i + 1) % n], &c = poly[(i + 2) % n];
    area += a.x * b.y - b.x * a.y;
    double z = cross(a, b, c);
    if (z != 0) {
      int s = z > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      else if (s != sign) convex = false;
    }
  }
  if (convex) {
    for (std::size_t i = 1; i + 1 < n; ++i) tri(out, poly[0], poly[i], poly[i + 1], p);
    return;
  }
  double orient = area > 0 ? 1 : -1;
  idx.resize(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<int>(i);
  std::size_t guard = 0;
  while (idx.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      std::size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
      const Pt &a = poly[idx[ip]], &b = poly[idx[i]], &c = poly[idx[in]];
      if (cross(a, b, c) * orient <= 0) continue;  // reflex corner
      bool blocked = false;
      for (std::size_t j = 0; j < idx.size() && !blocked; ++j) {
        if (j == ip || j == i || j == in) continue;
        blocked = inside(poly[idx[j]], a, b, c);
      }
      if (blocked) continue;
      tri(out, a, b, c, p);
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-crossing outline: fan the rest
  }
  for (std::size_t i = 1; i + 1 < idx.size(); ++i) tri(out, poly[idx[0]], poly[idx[i]], poly[idx[i + 1]], p);
}

void strokePolyline(const std::vector<Pt>& pts, bool closed, double width, Paint p, double detail,
                    std::vector<MeshVertex>& out) {
  if (pts.size() < 2 || p.a == 0 || width <= 0) return;
  // Thin lines stay visible: never thinner than one pixel on screen.
  double hw = std::max(width, detail > 0 ? 1.0 / detail : width) / 2;
  std::size_t n = pts.size(), segs = closed ? n : n - 1;
  for (std::size_t i = 0; i < segs; ++i) {
    const Pt &a = pts[i], &b = pts[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) continue;
    double nx = -dy / len * hw, ny = dx / len * hw;
    Pt q0{a.x + nx, a.y + ny}, q1{b.x + nx, b.y + ny}, q2{b.x - nx, b.y - ny}, q3{a.x - nx, a.y - ny};
    tri(out, q0, q1, q2, p);
    tri(out, q0, q2, q3, p);
  }
  // Round joins where the line is wide enough on screen for gaps to show.
  if (hw * detail >= 1.5) {
    int segsRound = hw * detail > 6 ? 10 : 6;
    std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    for (std::size_t i = first; i < last; ++i) {
      const Pt& c = pts[i];
      for (int k = 0; k < segsRound; ++k) {
        double a0 = 2 * kPi * k / segsRound, a1 = 2 * kPi * (k + 1) / segsRound;
        tri(out, c, {c.x + hw * std::cos(a0), c.y + hw * std::sin(a0)}, {c.x + hw * std::cos(a1), c.y + hw * std::sin(a1)}, p);
      }
    }
  }
}

int arcSegments(double radius, double detail) {
  double px = radius * detail;
  return std::clamp(static_cast<int>(std::ceil(px * 0.8)), 8, 64);
}

void ellipsePoints(double cx, double cy, double rx, double ry, double detail, std::vector<Pt>& pts) {
  pts.clear();
  int n = arcSegments(std::max(rx, ry), detail);
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

void roundRectPoints(double x, double y, double w, double h, double r, double detail, std::vector<Pt>& pts) {
  pts.clear();
  r = std::clamp(r, 0.0, std::min(std::abs(w), std::abs(h)) / 2);
  if (r <= 0) {
    pts = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    return;
  }
  int n = std::max(2, arcSegments(r, detail) / 4);
  const Pt centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int c = 0; c < 4; ++c) {
    double start = -kPi / 2 + c * kPi / 2;
    for (int i = 0; i <= n; ++i) {
      double a = start + (kPi / 2) * i / n;
      pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  }
}
}  // namespace

void tessellate(const Graphics& g, double detail, std::vector<MeshVertex>& out) {
  using Op = Graphics::Op;
  bool filling = false, stroking = false;
  Paint fill, line;
  double lineWidth = 0;
  std::vector<Pt> fillPath, strokePath, shape;
  std::vector<int> scratch;
  Pt pen{0, 0};

  auto flushStroke = [&] {
    if (stroking && strokePath.size() >= 2) strokePolyline(strokePath, false, lineWidth, line, detail, out);
    strokePath.clear();
  };
  auto flushFill = [&] {
    if (filling && fillPath.size() >= 3) fillPolygon(fillPath, fill, out, scratch);
    fillPath.clear();
  };
  auto shapeDone = [&] {
    if (filling) fillPolygon(shape, fill, out, scratch);
    if (stroking) strokePolyline(shape, true, lineWidth, line, detail, out);
  };
  auto addPoint = [&](const Pt& p) {
    if (filling) {
      if (fillPath.empty()) fillPath.push_back(pen);
      fillPath.push_back(p);
    }
    if (stroking) {
      if (strokePath.empty()) strokePath.push_back(pen);
      strokePath.push_back(p);
    }
  };

  for (const auto& c : g.commands()) {
    switch (c.op) {
      case Op::LineStyle:
        flushStroke();
        stroking = c.a > 0;
        lineWidth = c.a;
        line = Paint::of(c.rgb, c.alpha);
        break;
      case Op::BeginFill:
        flushFill();
        filling = true;
        fill = Paint::of(c.rgb, c.alpha);
        break;
      case Op::EndFill:
        flushFill();
        filling = false;
        break;
      case Op::MoveTo:
        flushStroke();
        flushFill();
        pen = {c.a, c.b};
        break;
      case Op::LineTo:
        addPoint({c.a, c.b});
        pen = {c.a, c.b};
        break;
      case Op::CurveTo: {
        double len = std::hypot(c.a - pen.x, c.b - pen.y) + std::hypot(c.c - c.a, c.d - c.b);
        int n = std::clamp(static_cast<int>(len * detail / 6), 3, 24);
        Pt p0 = pen;
        for (int i = 1; i <= n; ++i) {
          double t = static_cast<double>(i) / n, u = 1 - t;
          addPoint({u * u * p0.x + 2 * u * t * c.a + t * t * c.c, u * u * p0.y + 2 * u * t * c.b + t * t * c.d});
        }
        pen = {c.c, c.d};
        break;
      }
      case Op::Circle:
      case Op::Ellipse: {
        double cx = c.a, cy = c.b, rx = c.c, ry = c.c;
        if (c.op == Op::Ellipse) cx = c.a + c.c / 2, cy = c.b + c.d / 2, rx = c.c / 2, ry = c.d / 2;
        rx = std::abs(rx);
        ry = std::abs(ry);
        double hw = lineWidth / 2;
        if (filling && stroking && fill.a == 255 && line.a == 255 && hw < std::min(rx, ry)) {
          // Opaque rim on an opaque disc: two discs draw the same pixels with far fewer
          // triangles than a stroked outline.
          ellipsePoints(cx, cy, rx + hw, ry + hw, detail, shape);
          fillPolygon(shape, line, out, scratch);
          ellipsePoints(cx, cy, rx - hw, ry - hw, detail, shape);
          fillPolygon(shape, fill, out, scratch);
          break;
        }
        ellipsePoints(cx, cy, rx, ry, detail, shape);
        shapeDone();
        break;
      }
      case Op::Rect:
        shape = {{c.a, c.b}, {c.a + c.c, c.b}, {c.a + c.c, c.b + c.d}, {c.a, c.b + c.d}};
        shapeDone();
        break;
      case Op::RoundRect:
        roundRectPoints(c.a, c.b, c.c, c.d, c.e, detail, shape);
        shapeDone();
        break;
    }
  }
  flushFill();
  flushStroke();
}

}  // namespace plat::sdl

namespace plat::sdl {

namespace {
// One pixel of blendPicture; `mod` below 255 scales the picture's alpha first.
inline void blendPixel(std::uint32_t v, std::uint32_t& d, std::uint32_t mod) {
  std::uint32_t a = v >> 24;
  if (mod != 255) {
    std::uint32_t t = a * mod + 128;
    a = (t + (t >> 8)) >> 8;  // a * mod / 255, rounded
  }
  if (a == 0) return;  // most of a small picture is empty
  if (a == 255) {
    d = v;
    return;
  }
  // Each channel floor(s a / 256) + floor(d (255 - a) / 256), red and blue side by side.
  std::uint32_t t = d, ia = 255 - a;
  d = 0xFF000000u + ((((v & 0xFF00FF) * a) >> 8) & 0xFF00FF) + ((((v & 0xFF00) * a) >> 8) & 0xFF00) +
      ((((t & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + ((((t & 0xFF00) * ia) >> 8) & 0xFF00);
}

void blendRow(const std::uint32_t* s, std::uint32_t* d, int n, std::uint32_t mod) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, the same arithmetic in 16-bit lanes: a frame blends most of its
  // pixels here.
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), opaque = _mm_set1_epi32(0xFF000000);
  const __m128i all255 = _mm_set1_epi32(255), mod32 = _mm_set1_epi32(static_cast<int>(mod)), half = _mm_set1_epi32(128);
  for (; i + 4 <= n; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i a = _mm_srli_epi32(v, 24);
    if (mod != 255) {
      __m128i t = _mm_add_epi32(_mm_mullo_epi16(a, mod32), half);  // under 2^16: one 16-bit lane
      a = _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
    }
    __m128i none = _mm_cmpeq_epi32(a, zero);
    if (_mm_movemask_epi8(none) == 0xFFFF) continue;
    __m128i full = _mm_cmpeq_epi32(a, all255);
    __m128i* out = reinterpret_cast<__m128i*>(d + i);
    if (_mm_movemask_epi8(full) == 0xFFFF) {
      _mm_storeu_si128(out, v);
      continue;
    }
    __m128i t = _mm_loadu_si128(out);
    __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i alo = _mm_unpacklo_epi32(a2, a2), ahi = _mm_unpackhi_epi32(a2, a2);
    __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), alo), 8),
                               _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), _mm_sub_epi16(c255, alo)), 8));
    __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), ahi), 8),
                               _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), _mm_sub_epi16(c255, ahi)), 8));
    __m128i mixed = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    mixed = _mm_or_si128(_mm_and_si128(full, v), _mm_andnot_si128(full, mixed));
    _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(none, t), _mm_andnot_si128(none, mixed)));
  }
#endif
  for (; i < n; ++i) blendPixel(s[i], d[i], mod);
}

#if defined(__x86_64__) && defined(__GNUC__)
// blendRow's arithmetic eight pixels at a time, on processors that have AVX2 (nearly all in
// use): the lanes work as two of blendRow's side by side, so the pixels are the same.
__attribute__((target("avx2"))) void blendRowAvx2(const std::uint32_t* s, std::uint32_t* d, int n, std::uint32_t mod) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), all255 = _mm256_set1_epi32(255);
  const __m256i mod32 = _mm256_set1_epi32(static_cast<int>(mod)), half = _mm256_set1_epi32(128);
  for (; i + 8 <= n; i += 8) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i a = _mm256_srli_epi32(v, 24);
    if (mod != 255) {
      __m256i t = _mm256_add_epi32(_mm256_mullo_epi16(a, mod32), half);
      a = _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
    }
    __m256i none = _mm256_cmpeq_epi32(a, zero);
    if (_mm256_movemask_epi8(none) == -1) continue;
    __m256i full = _mm256_cmpeq_epi32(a, all255);
    auto* out = reinterpret_cast<__m256i*>(d + i);
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(out, v);
      continue;
    }
    __m256i t = _mm256_loadu_si256(out);
    __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    __m256i alo = _mm256_unpacklo_epi32(a2, a2), ahi = _mm256_unpackhi_epi32(a2, a2);
    __m256i lo = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), alo), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_sub_epi16(c255, alo)), 8));
    __m256i hi = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), ahi), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_sub_epi16(c255, ahi)), 8));
    __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
    mixed = _mm256_blendv_epi8(mixed, v, full);
    _mm256_storeu_si256(out, _mm256_blendv_epi8(mixed, t, none));
  }
  if (i < n) blendRow(s + i, d + i, n - i, mod);
}
#endif

}  // namespace

std::vector<RowBlend> rowBlends() {
#if defined(__SSE2__)
  std::vector<RowBlend> ways{{"sse2", blendRow}};
#else
  std::vector<RowBlend> ways{{"plain", blendRow}};
#endif
#if defined(__x86_64__) && defined(__GNUC__)
  // This runs among the constructors, maybe before libgcc's own that reads the processor's
  // features, so it reads them itself.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) ways.push_back({"avx2", blendRowAvx2});
#endif
  return ways;
}

namespace {
const RowBlendFn blendRowFast = rowBlends().back().blend;

inline void blendRows(RowBlendFn blend, const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y,
                      std::uint32_t* dst, int width, int height, int dstPitchPixels, int alpha) {
  int x0 = std::max(0, x), x1 = std::min(width, x + w), y0 = std::max(0, y), y1 = std::min(height, y + h);
  if (x0 >= x1) return;
  const auto mod = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
  for (int py = y0; py < y1; ++py)
    blend(src + static_cast<std::ptrdiff_t>(py - y) * srcPitchPixels + (x0 - x),
          dst + static_cast<std::ptrdiff_t>(py) * dstPitchPixels + x0, x1 - x0, mod);
}
}  // namespace

void blendPicture(const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y, std::uint32_t* dst,
                  int width, int height, int dstPitchPixels, int alpha) {
  blendRows(blendRowFast, src, w, h, srcPitchPixels, x, y, dst, width, height, dstPitchPixels, alpha);
}

void blendPictureBy(RowBlendFn blend, const std::uint32_t* src, int w, int h, int srcPitchPixels, int x, int y,
                    std::uint32_t* dst, int width, int height, int dstPitchPixels, int alpha) {
  blendRows(blend, src, w, h, srcPitchPixels, x, y, dst, width, height, dstPitchPixels, alpha);
}

void blendFill(std::uint32_t argb, std::uint32_t* dst, int w, int h, int dstPitchPixels) {
  const std::uint32_t a = argb >> 24;
  if (a == 0) return;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
    if (a == 255) {
      std::fill(d, d + w, argb);
      continue;
    }
    // blendPicture's arithmetic with the source's share worked out once.
    const std::uint32_t ia = 255 - a;
    const std::uint32_t share = ((((argb & 0xFF00FF) * a) >> 8) & 0xFF00FF) + ((((argb & 0xFF00) * a) >> 8) & 0xFF00);
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), mul = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i add = _mm_set1_epi32(static_cast<int>(0xFF000000u + share));
    for (; x + 4 <= w; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(d + x);
      __m128i t = _mm_loadu_si128(at);
      __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), mul), 8);
      __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), mul), 8);
      __m128i kept = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xFFFFFF));
      _mm_storeu_si128(at, _mm_add_epi32(kept, add));
    }
#endif
    for (; x < w; ++x) {
      std::uint32_t t = d[x];
      d[x] = 0xFF000000u + share + ((((t & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + ((((t & 0xFF00) * ia) >> 8) & 0xFF00);
    }
  }
}

namespace {
// Calls `span(y, lo, hi, v)` for the columns lo..hi of each row y a triangle covers, `v` its
// first vertex. Corners go on whole pixels, as SDL's own triangle fill puts them, so pictures
// keep the look the shapes had when drawn straight to the screen; centres sit on half pixels.
// Twice each edge function is then a whole number, and every row's span comes out exact from
// integer steps along the edges, with no search and no division past the first row.
template <class Span>
void forEachSpan(const std::vector<MeshVertex>& tris, const Affine& m, int width, int height, Span&& span) {
  // Beyond this a product of two coordinates could leave 64 bits; no shape on any screen
  // has a corner half a billion pixels away.
  constexpr double kFar = 1 << 29;
  auto floorDiv = [](std::int64_t n, std::int64_t d, std::int64_t& rem) {  // d > 0; rem in [0, d)
    std::int64_t q = n / d;
    rem = n - q * d;
    if (rem < 0) rem += d, --q;
    return q;
  };
  // One sloped edge's bound on a row: `q` the last column left of it (a left edge) or the last
  // column on its inside (a right edge); `r` the remainder, stepped a row at a time. A triangle
  // has one or two edges on each side; the spare bound never binds.
  struct Bound {
    std::int64_t q, r, stepQ, stepR, d;
    void step() {
      q += stepQ;
      r += stepR;
      const std::int64_t over = (d - 1 - r) >> 63;  // all ones once r reaches d: no branch to miss
      r -= over & d;
      q -= over;
    }
  };
  constexpr std::int64_t kNever = std::int64_t{1} << 40;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const MeshVertex& v = tris[i];
    if (v.a == 0) continue;
    std::int64_t x[3], y[3];
    bool near = true;
    for (int k = 0; k < 3 && near; ++k) {
      double fx = std::floor(m.a * tris[i + k].x + m.c * tris[i + k].y + m.tx);
      double fy = std::floor(m.b * tris[i + k].x + m.d * tris[i + k].y + m.ty);
      near = std::abs(fx) <= kFar && std::abs(fy) <= kFar;  // false for NaN too
      x[k] = near ? static_cast<std::int64_t>(fx) : 0;
      y[k] = near ? static_cast<std::int64_t>(fy) : 0;
    }
    if (!near) continue;
    std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) continue;
    if (area < 0) {
      std::swap(x[1], x[2]);
      std::swap(y[1], y[2]);
    }
    std::int64_t x0 = std::max<std::int64_t>(0, std::min({x[0], x[1], x[2]}));
    std::int64_t x1 = std::min<std::int64_t>(width - 1, std::max({x[0], x[1], x[2]}));
    std::int64_t y0 = std::max<std::int64_t>(0, std::min({y[0], y[1], y[2]}));
    std::int64_t y1 = std::min<std::int64_t>(height - 1, std::max({y[0], y[1], y[2]}));
    // Edge k runs from corner k to k + 1, and a centre (px + 1/2, py + 1/2) is inside it where
    // F = ex (2 py + 1 - 2 yk) - ey (2 px + 1 - 2 xk) > 0. A centre on the edge (F = 0) is
    // inside for the edges that run down, or right along a row, and outside for the others,
    // so two triangles sharing an edge never both take it: F + own > 0 says it all.
    auto sampleRow = [](std::int64_t e, std::int64_t ek) { return 2 * e + 1 - 2 * ek; };
    for (int k = 0; k < 3; ++k) {
      int n = (k + 1) % 3;
      if (y[n] != y[k]) continue;
      // Level: inside on the rows below it (running right) or above it (running left).
      if (x[n] > x[k]) y0 = std::max(y0, y[k]);
      else y1 = std::min(y1, y[k] - 1);
    }
    if (x0 > x1 || y0 > y1) continue;
    Bound left[2] = {{-kNever, 0, 0, 0, 1}, {-kNever, 0, 0, 0, 1}};
    Bound right[2] = {{kNever, 0, 0, 0, 1}, {kNever, 0, 0, 0, 1}};
    int lefts = 0, rights = 0;
    for (int k = 0; k < 3; ++k) {
      int n = (k + 1) % 3;
      std::int64_t ex = x[n] - x[k], ey = y[n] - y[k];
      if (ey == 0) continue;
      const std::int64_t own = ey > 0 ? 1 : 0;
      // On row y0: F + own = f - 2 ey px, with f as below.
      std::int64_t f = ex * sampleRow(y0, y[k]) + ey * (2 * x[k] - 1) + own;
      // Left (ey < 0): inside where px > -f / d, so past floor(-f / d). Right (ey > 0): inside
      // where px < f / d, so up to floor((f - 1) / d). A row down adds 2 ex to f.
      Bound& b = ey < 0 ? left[lefts++] : right[rights++];
      b.d = 2 * std::abs(ey);
      b.q = floorDiv(ey < 0 ? -f : f - 1, b.d, b.r);
      b.stepQ = floorDiv(ey < 0 ? -2 * ex : 2 * ex, b.d, b.stepR);
    }
    for (std::int64_t py = y0; py <= y1; ++py) {
      const std::int64_t lo = std::max({x0, left[0].q + 1, left[1].q + 1});
      const std::int64_t hi = std::min({x1, right[0].q, right[1].q});
      for (Bound* b : {&left[0], &left[1], &right[0], &right[1]}) b->step();
      if (lo <= hi) span(static_cast<int>(py), static_cast<int>(lo), static_cast<int>(hi), v);
    }
  }
}
}  // namespace

void paintTriangles(const std::vector<MeshVertex>& tris, const Affine& m, std::uint32_t* pixels, int width,
                    int height, int pitchPixels, int* rowLo, int* rowHi) {
  forEachSpan(tris, m, width, height, [&](int py, int lo, int hi, const MeshVertex& v) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(py) * pitchPixels;
    if (rowLo) {
      rowLo[py] = std::min(rowLo[py], lo);
      rowHi[py] = std::max(rowHi[py], hi);
    }
    if (v.a == 255) {
      std::fill(row + lo, row + hi + 1, 0xFF000000u | (std::uint32_t{v.r} << 16) | (std::uint32_t{v.g} << 8) | v.b);
      return;
    }
    // SDL's own blend arithmetic, so translucent layers come out as they did.
    const int ia = v.a, ir = v.r, ig = v.g, ib = v.b, inv = 255 - ia;
    int px = lo;
#if defined(__SSE2__)
    // Four at a time: d + floor((c - d) a / 256) is floor((d (256 - a) + c a) / 256), which
    // never leaves a 16-bit lane.
    const auto k = static_cast<short>(256 - ia), ka = static_cast<short>(inv);
    const auto cr = static_cast<short>(ir * ia), cg = static_cast<short>(ig * ia), cb = static_cast<short>(ib * ia);
    const __m128i mul = _mm_set_epi16(ka, k, k, k, ka, k, k, k), add = _mm_set_epi16(0, cr, cg, cb, 0, cr, cg, cb);
    const __m128i addA = _mm_set_epi16(static_cast<short>(ia), 0, 0, 0, static_cast<short>(ia), 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
    for (; px + 4 <= hi + 1; px += 4) {
      auto* at = reinterpret_cast<__m128i*>(row + px);
      __m128i d = _mm_loadu_si128(at);
      __m128i l = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), mul), add), 8), addA);
      __m128i h = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), mul), add), 8), addA);
      _mm_storeu_si128(at, _mm_packus_epi16(l, h));
    }
#endif
    for (; px <= hi; ++px) {
      std::uint32_t& d = row[px];
      int da = static_cast<int>(d >> 24), dr = static_cast<int>((d >> 16) & 255);
      int dg = static_cast<int>((d >> 8) & 255), db = static_cast<int>(d & 255);
      dr += ((ir - dr) * ia) >> 8;
      dg += ((ig - dg) * ia) >> 8;
      db += ((ib - db) * ia) >> 8;
      da = ia + ((da * inv) >> 8);
      d = (static_cast<std::uint32_t>(da) << 24) | (static_cast<std::uint32_t>(dr) << 16) |
          (static_cast<std::uint32_t>(dg) << 8) | static_cast<std::uint32_t>(db);
    }
  });
}

}  // namespace plat::sdl
