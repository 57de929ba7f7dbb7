#pragma once
// Exact fit: the 500 x 600 stage stretched to fill the window on both axes. Drawing uses
// toWindow, the pointer the inverse, so the two always agree.
#include "platform/stage.hpp"

namespace plat {

struct ExactFit {
  double windowW = Stage::kWidth, windowH = Stage::kHeight;
  double scaleX() const { return windowW / Stage::kWidth; }
  double scaleY() const { return windowH / Stage::kHeight; }
  void toWindow(double sx, double sy, double& wx, double& wy) const {
    wx = sx * scaleX();
    wy = sy * scaleY();
  }
  void toStage(double wx, double wy, double& sx, double& sy) const {
    sx = windowW > 0 ? wx / scaleX() : 0;
    sy = windowH > 0 ? wy / scaleY() : 0;
  }
};

}  // namespace plat
