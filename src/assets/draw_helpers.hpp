#pragma once
// Shape helpers shared by the hull art of both sides.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/clip.hpp"
#include "platform/clip_library.hpp"

namespace assets {

using HullPt = std::pair<double, double>;

// Mirrors a right half (nose first, tail last), scaled by `s`, into a closed symmetric outline.
inline void mirroredHull(plat::Graphics& g, const std::vector<HullPt>& right, double s, std::uint32_t fill,
                         double line, std::uint32_t lineRgb, double alpha = 1) {
  g.lineStyle(line, lineRgb);
  g.beginFill(fill, alpha);
  g.moveTo(right.front().first * s, right.front().second * s);
  for (std::size_t i = 1; i < right.size(); ++i) g.lineTo(right[i].first * s, right[i].second * s);
  for (std::size_t i = right.size(); i-- > 0;) g.lineTo(-right[i].first * s, right[i].second * s);
  g.lineTo(right.front().first * s, right.front().second * s);
  g.endFill();
}

// Traces a closed outline through `pts` (no fill or line style of its own).
inline void closedPath(plat::Graphics& g, std::initializer_list<HullPt> pts) {
  bool first = true;
  HullPt start{};
  for (const auto& p : pts) {
    if (first) {
      g.moveTo(p.first, p.second);
      start = p;
      first = false;
    } else {
      g.lineTo(p.first, p.second);
    }
  }
  g.lineTo(start.first, start.second);
}

inline void poly(plat::Graphics& g, std::initializer_list<HullPt> pts, std::uint32_t fill, double alpha = 1,
                 double line = 0, std::uint32_t lineRgb = 0) {
  g.lineStyle(line, lineRgb);
  g.beginFill(fill, alpha);
  closedPath(g, pts);
  g.endFill();
}

inline void disc(plat::Graphics& g, double x, double y, double r, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.drawCircle(x, y, r);
  g.endFill();
}

// The hit flash: frames 2.. tint toward white (at most `peak`) and fade; the last frame
// returns to the idle frame 1.
inline void addHitFlash(plat::Clip& c, int frames, double peak) {
  c.setTotalFrames(frames);
  c.onFrameChanged = [frames, peak](plat::Clip& k, int frame) {
    k.tintRgb = 0xFFFFFF;
    k.tintAmount = frame <= 1 ? 0.0 : peak * (frames - frame + 1) / (frames - 1);
  };
  plat::Clip* self = &c;
  c.addFrameScript(frames, [self] { self->gotoAndStop(1); });
  c.gotoAndStop(1);
}

// A w x h class drawn around its own centre, the point the game moves and turns it by.
// `sharedArt`: `build` only draws, the same every time, so it is drawn once and shared.
inline void addCentredClass(plat::ClipLibrary& lib, const std::string& name, double w, double h,
                            std::function<void(plat::Clip&)> build, bool sharedArt = false) {
  plat::ClipClass k;
  k.name = name;
  k.width = w;
  k.height = h;
  k.originX = -w / 2;
  k.originY = -h / 2;
  (sharedArt ? k.art : k.build) = std::move(build);
  lib.add(std::move(k));
}

}  // namespace assets
