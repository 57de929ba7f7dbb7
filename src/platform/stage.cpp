#include "platform/stage.hpp"

namespace plat {

Stage::Stage() : root_(Clip::make("stage")) {
  root_->stageRoot_ = this;
  root_->offDisplay_ = false;
  walk_.reserve(256);
}

namespace {
// Deepest hit below `c` for a point in c's parent space. Returns the button the hit belongs
// to in `button` (stays null when a blocker takes the point).
bool hitWalk(const ClipPtr& c, double px, double py, ClipPtr& button) {
  // What cannot be seen cannot be pressed.
  if (!c->visible || !c->mouseEnabled || !(c->alpha > 0)) return false;
  c->fromParent(px, py);
  if (c->answersPointer()) {
    // A button's whole area answers, children included.
    bool any = false;
    Rect r = c->localBounds(&any);
    if (any && px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height) {
      button = c;
      return true;
    }
    return false;
  }
  const auto& kids = c->children();
  for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i)
    if (hitWalk(kids[i], px, py, button)) return true;
  if (!c->blocksPointer) return false;  // drawing and text let the finger through
  if (c->graphics().hasExtent()) {
    Rect g = c->graphics().bounds();
    if (px >= g.x && px <= g.x + g.width && py >= g.y && py <= g.y + g.height) return true;
  }
  if (c->isText && px >= 0 && px <= c->textWidth && py >= 0 && py <= c->textHeight) return true;
  return false;
}

void collect(const ClipPtr& c, std::vector<ClipPtr>& out) {
  out.push_back(c);
  for (const auto& k : c->children()) collect(k, out);
}

// The pointer now rests over `now`: the button it left hears of it before the one it entered.
void moveHover(std::weak_ptr<Clip>& over, const ClipPtr& now) {
  ClipPtr old = over.lock();
  if (now == old) return;
  over = now;
  if (old) old->fireOut();
  if (now) now->fireOver();
}
}  // namespace

ClipPtr Stage::buttonAt(double x, double y) const {
  ClipPtr button;
  // The root's own transform applies like any clip's.
  hitWalk(root_, x, y, button);
  return button;
}

void Stage::pointerDown(double x, double y) {
  px_ = x;
  py_ = y;
  down_ = true;
  ClipPtr b = buttonAt(x, y);
  moveHover(over_, b);
  pressed_ = b;
  if (onPress) {
    auto h = onPress;
    h();
  }
}

void Stage::pointerMove(double x, double y) {
  px_ = x;
  py_ = y;
  ClipPtr b = buttonAt(x, y);
  moveHover(over_, b);
}

void Stage::pointerUp(double x, double y) {
  px_ = x;
  py_ = y;
  down_ = false;
  ClipPtr pressed = pressed_.lock();
  pressed_.reset();
  if (onRelease) {
    auto h = onRelease;
    h();
  }
  // A click needs the release over the very button that was pressed, still on the stage.
  if (pressed && pressed->onStage() && buttonAt(x, y) == pressed) pressed->fireClick();
}

void Stage::advanceFrame() {
  ++frames_;
  walk_.clear();
  collect(root_, walk_);
  for (auto& c : walk_)
    if (c->isPlaying() && c->totalFrames() > 1 && c->onStage()) c->nextFrame();
  walk_.clear();
  collect(root_, walk_);
  for (auto& c : walk_)
    if (c->hasEnterFrame() && c->onStage()) c->runEnterFrame();
  walk_.clear();
}

}  // namespace plat
