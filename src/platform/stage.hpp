#pragma once
// The 500 x 600 stage: root of the display tree, pointer dispatch, display frames.
#include <functional>
#include <ostream>
#include <vector>
#include "platform/clip.hpp"

namespace plat {

class Stage {
 public:
  static constexpr double kWidth = 500, kHeight = 600;
  Stage();
  const ClipPtr& root() const { return root_; }

  // Pointer in stage coordinates. Screen handlers always run; the topmost button under the
  // point gets over on press/move and click on release over the button it was pressed on.
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void pointerMove(double x, double y);
  double pointerX() const { return px_; }
  double pointerY() const { return py_; }
  bool pointerIsDown() const { return down_; }
  std::function<void()> onPress;    // screen press handler
  std::function<void()> onRelease;  // screen release handler

  // One display frame: timelines of playing clips advance, then enter-frame handlers run.
  void advanceFrame();
  // Topmost visible button with a handler whose area holds the point. Drawing and text that are no button's
  // let the press through (a dim or a backing over the field never swallows a button the
  // screen keeps live) unless their clip is a blocker; hidden, fully transparent and
  // mouseEnabled=false clips take nothing.
  ClipPtr buttonAt(double x, double y) const;
  std::int64_t framesRun() const { return frames_; }
  // Debug lines of the display tree (missing children) go here when set.
  std::ostream* debug = nullptr;

 private:
  std::int64_t frames_ = 0;
  std::vector<ClipPtr> walk_;  // reused each frame
  ClipPtr root_;
  double px_ = 0, py_ = 0;
  bool down_ = false;
  std::weak_ptr<Clip> pressed_, over_;
};

}  // namespace plat
