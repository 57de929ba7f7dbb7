#pragma once
// Shape helpers shared by the hull art of both sides.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clip.hpp"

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

inline void disc(plat::Graphics& g, double x, double y, double r, std::uint32_t rgb, double alpha = 1) {
  g.lineStyle(0);
  g.beginFill(rgb, alpha);
  g.drawCircle(x, y, r);
  g.endFill();
}

}  // namespace assets
