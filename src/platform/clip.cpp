/*
 * Keeps a tree of clips with their drawings, transforms, timelines and owned handlers, and tells
 * clips when they move on or off the display. Drawing calls append commands to a surface that
 * copies may share; bounds are worked out from those commands and merged up through the children.
 * Changes of parent go through a few methods that keep three things in step: the child list with
 * its parent pointer, the branch counts on each ancestor, and the display side. Callbacks can
 * re-enter the clip that runs them, so handlers are copied before the call and state is settled
 * first.
 */
#include "platform/clip.hpp"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "platform/stage.hpp"

namespace plat {

// ---- Graphics ----------------------------------------------------------------------------

namespace {
// Versions are unique across every surface, so a renderer's cache can never mistake a new
// surface at a reused address for an old one.
std::uint64_t nextGraphicsVersion() {
  static std::uint64_t v = 0;
  // The first number handed out is 1, so 0 stays the version of a surface that was never drawn on
  // or cleared.
  return ++v;
}
}  // namespace

// Gives commands() something to return by reference while a surface has no buffer, without
// allocating one per clip.
const std::vector<Graphics::Cmd>& Graphics::noCommands() {
  static const std::vector<Cmd> none;
  return none;
}

// Copy on write: a buffer held by another Graphics is duplicated before the append, so the other
// copy keeps its drawing and its version. Bounds are only marked stale here and are recomputed on
// the next bounds() call.
void Graphics::push(const Cmd& c) {
  if (!cmds_) cmds_ = std::make_shared<std::vector<Cmd>>();
  else if (cmds_.use_count() > 1) cmds_ = std::make_shared<std::vector<Cmd>>(*cmds_);  // drawing on shared art
  cmds_->push_back(c);
  version_ = nextGraphicsVersion();
  boundsValid_ = false;
}

void Graphics::clear() {
  // A shared buffer is let go rather than emptied, because emptying it would wipe the other copies
  // too.
  if (cmds_ && cmds_.use_count() > 1) cmds_.reset();
  else if (cmds_) cmds_->clear();  // keeps capacity: clips redrawn every tick reuse their buffer
  version_ = nextGraphicsVersion();
  boundsValid_ = false;
}

void Graphics::lineStyle(double width, std::uint32_t rgb, double alpha) {
  push({Op::LineStyle, width, 0, 0, 0, 0, rgb, alpha});
}
void Graphics::moveTo(double x, double y) { push({Op::MoveTo, x, y}); }
void Graphics::lineTo(double x, double y) { push({Op::LineTo, x, y}); }
void Graphics::curveTo(double cx, double cy, double x, double y) { push({Op::CurveTo, cx, cy, x, y}); }
void Graphics::beginFill(std::uint32_t rgb, double alpha) { push({Op::BeginFill, 0, 0, 0, 0, 0, rgb, alpha}); }
void Graphics::endFill() { push({Op::EndFill}); }
void Graphics::drawCircle(double x, double y, double r) { push({Op::Circle, x, y, r}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { push({Op::Ellipse, x, y, w, h}); }
void Graphics::drawRect(double x, double y, double w, double h) { push({Op::Rect, x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
  push({Op::RoundRect, x, y, w, h, radius});
}

namespace {
// Running union of points and rectangles. The flag separates "nothing added" from a real box of
// zero size, which rect() alone cannot show.
struct Box {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void add(double x, double y, double pad) {
    if (!any) {
      x0 = x - pad; y0 = y - pad; x1 = x + pad; y1 = y + pad;
      any = true;
      return;
    }
    x0 = std::min(x0, x - pad); y0 = std::min(y0, y - pad);
    x1 = std::max(x1, x + pad); y1 = std::max(y1, y + pad);
  }
  void addRect(const Rect& r) {
    add(r.x, r.y, 0);
    add(r.x + r.width, r.y + r.height, 0);
  }
  Rect rect() const { return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{}; }
};

// Extreme of a quadratic Bezier along one axis, if it lies inside the segment.
void quadExtreme(double p0, double p1, double p2, double& out, bool& has) {
  // The slope of the curve is zero at t = (p0 - p1) / (p0 - 2 p1 + p2). For 0, 10, 0 that is -10 /
  // -20 = 0.5, and the extreme is 5, not the control value 10. A zero denominator means the axis
  // moves at constant speed and has no turning point.
  double den = p0 - 2 * p1 + p2;
  has = false;
  if (den == 0) return;
  double t = (p0 - p1) / den;
  if (t <= 0 || t >= 1) return;
  out = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
  has = true;
}
}  // namespace

// Replays the commands with a pen position and the current stroke, and caches the result until the
// next push or clear. A moveTo adds nothing by itself; its point counts once a line or curve
// starts from it.
Rect Graphics::bounds() const {
  if (boundsValid_) return bounds_;
  Box box;
  double pad = 0;  // half the stroke width while a stroke is set
  bool stroke = false;
  double px = 0, py = 0;
  for (const Cmd& c : commands()) {
    double sp = stroke ? pad : 0;
    switch (c.op) {
      case Op::LineStyle:
        stroke = c.a > 0;
        // A stroke straddles its path, so a width of 4 widens the box by 2 on each side.
        pad = c.a > 0 ? c.a / 2 : 0;
        break;
      case Op::MoveTo:
        px = c.a; py = c.b;
        break;
      case Op::LineTo:
        box.add(px, py, sp);
        box.add(c.a, c.b, sp);
        px = c.a; py = c.b;
        break;
      case Op::CurveTo: {
        box.add(px, py, sp);
        box.add(c.c, c.d, sp);
        double ex, ey;
        bool hx, hy;
        quadExtreme(px, c.a, c.c, ex, hx);
        quadExtreme(py, c.b, c.d, ey, hy);
        // The curve point at the x extreme also needs its y, so t is worked out again. The
        // division is sound because quadExtreme reports an extreme only for a nonzero denominator.
        if (hx) {
          double t = (px - c.a) / (px - 2 * c.a + c.c);
          box.add(ex, (1 - t) * (1 - t) * py + 2 * (1 - t) * t * c.b + t * t * c.d, sp);
        }
        if (hy) {
          double t = (py - c.b) / (py - 2 * c.b + c.d);
          box.add((1 - t) * (1 - t) * px + 2 * (1 - t) * t * c.a + t * t * c.c, ey, sp);
        }
        px = c.c; py = c.d;
        break;
      }
      case Op::Circle:
        box.add(c.a - c.c, c.b - c.c, sp);
        box.add(c.a + c.c, c.b + c.c, sp);
        break;
      case Op::Ellipse:
      case Op::Rect:
      case Op::RoundRect:
        box.add(c.a, c.b, sp);
        box.add(c.a + c.c, c.b + c.d, sp);
        break;
      case Op::BeginFill:
      case Op::EndFill:
        break;
    }
  }
  bounds_ = box.rect();
  // Kept beside the rectangle for hasExtent(), since an empty drawing and a lone point at the
  // origin give the same Rect.
  boundsAny_ = box.any;
  boundsValid_ = true;
  return bounds_;
}

// ---- Clip --------------------------------------------------------------------------------

std::ostream* Clip::debugSink = &std::cerr;

std::uint64_t Clip::nextId() {
  static std::uint64_t last = 0;
  return ++last;
}

Clip::~Clip() {
  // Children held elsewhere can outlive this clip, so their back pointers must not be left
  // dangling.
  for (auto& c : children_) c->parent_ = nullptr;
  std::vector<Owned> owned;
  // The list is moved out first, so an end handler that reaches owned_ cannot disturb the loop.
  owned.swap(owned_);
  for (auto& o : owned)
    if (o.end) o.end();
}

ClipPtr Clip::makeText(std::string name, double width, double height, TextFormat fmt, std::string text) {
  auto c = make();
  c->name = std::move(name);
  c->isText = true;
  c->textWidth = width;
  c->textHeight = height;
  c->textFormat = fmt;
  c->text = std::move(text);
  return c;
}

void Clip::setRotation(double degrees) {
  if (!std::isfinite(degrees)) {
    rotation_ = 0;  // a NaN angle would poison every transform below this clip
    return;
  }
  // fmod leaves a value between -360 and 360, and one turn then brings it into range: 270 becomes
  // -90, and -180 becomes 180.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  else if (r <= -180) r += 360;
  rotation_ = r;
}

Rect Clip::ownBounds(bool* any) const {
  Box box;
  Rect g = graphics_.bounds();
  if (graphics_.hasExtent()) box.addRect(g);
  if (isText && (textWidth > 0 || textHeight > 0)) box.addRect({0, 0, textWidth, textHeight});
  if (declaredBounds.width > 0 || declaredBounds.height > 0) box.addRect(declaredBounds);
  if (any) *any = box.any;
  return box.rect();
}

Rect Clip::localBounds() const { return localBounds(nullptr); }

// Recurses through boundsInParent() of each child and is not cached, so the cost grows with the
// branch. Children without content are skipped; otherwise their zero rectangle would pull the box
// toward the origin.
Rect Clip::localBounds(bool* anyOut) const {
  Box box;
  bool any = false;
  Rect own = ownBounds(&any);
  if (any) box.addRect(own);
  for (const auto& c : children_) {
    bool ca = false;
    Rect r = c->boundsInParent(&ca);
    if (ca) box.addRect(r);
  }
  if (anyOut) *anyOut = box.any;
  return box.rect();
}

// Point (3, 0) with scaleX 2, rotation 90 and position (5, 0) scales to (6, 0), turns to (0, 6)
// and lands on (5, 6). fromParent() must undo these steps in reverse order.
void Clip::toParent(double& px, double& py) const {
  double lx = px * scaleX, ly = py * scaleY;
  if (rotation_ != 0) {
    double rad = rotation_ * (3.14159265358979323846 / 180.0);
    double cs = std::cos(rad), sn = std::sin(rad);
    double rx = lx * cs - ly * sn, ry = lx * sn + ly * cs;
    lx = rx; ly = ry;
  }
  px = lx + x;
  py = ly + y;
}

void Clip::fromParent(double& px, double& py) const {
  double lx = px - x, ly = py - y;
  if (rotation_ != 0) {
    double rad = rotation_ * (3.14159265358979323846 / 180.0);
    double cs = std::cos(rad), sn = std::sin(rad);
    double rx = lx * cs + ly * sn, ry = -lx * sn + ly * cs;
    lx = rx; ly = ry;
  }
  // An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity or NaN.
  px = scaleX != 0 ? lx / scaleX : 0;
  py = scaleY != 0 ? ly / scaleY : 0;
}

// Transforms all four corners and boxes them, since rotation can make any corner the outermost. A
// 10 by 10 square turned 45 degrees measures about 14.14 each way.
Rect Clip::boundsInParent(bool* any) const {
  Box box;
  bool has = false;
  Rect r = localBounds(&has);
  if (has) {
    double xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    double ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    for (int i = 0; i < 4; ++i) {
      double px = xs[i], py = ys[i];
      toParent(px, py);
      box.add(px, py, 0);
    }
  }
  if (any) *any = box.any;
  return box.rect();
}

double Clip::width() const { return boundsInParent().width; }
double Clip::height() const { return boundsInParent().height; }

void Clip::setWidth(double w) {
  Rect r = localBounds();
  if (r.width <= 0) return;  // nothing to stretch
  if (rotation_ == 0) {
    // Sets the scale outright, so a local width of 50 and w of 100 give 2, whatever scaleX was
    // before, mirrored or not.
    scaleX = w / r.width;
  } else {
    double cur = width();
    if (cur > 0) scaleX *= w / cur;
  }
}

void Clip::setHeight(double h) {
  Rect r = localBounds();
  if (r.height <= 0) return;
  if (rotation_ == 0) {
    scaleY = h / r.height;
  } else {
    double cur = height();
    if (cur > 0) scaleY *= h / cur;
  }
}

bool Clip::onStage() const { return stage() != nullptr; }

// Only the root carries the stage pointer, so this climbs the whole parent chain on each call.
Stage* Clip::stage() const {
  const Clip* c = this;
  while (c->parent_) c = c->parent_;
  return c->stageRoot_;
}

void Clip::detach(int index) {
  // This reference keeps the clip alive after the erase, through leaveDisplay() at the end.
  // Whether it was on stage must be read before the link is cut.
  ClipPtr child = children_[index];
  bool wasOn = onStage();
  children_.erase(children_.begin() + index);
  countInBranches(-child->multiFrameBelow_, -child->handlersBelow_);
  child->parent_ = nullptr;
  if (wasOn) child->leaveDisplay();
}

void Clip::addChild(const ClipPtr& child) {
  if (!child || child.get() == this) return;
  // Adding a clip to its present parent only restacks it, so its pause and resume handlers do not
  // run.
  if (child->parent_ == this) {
    moveToTop(child);
    return;
  }
  addChildAt(child, numChildren());
}

void Clip::addChildAt(const ClipPtr& child, int index) {
  if (!child || child.get() == this) return;
  for (const Clip* p = this; p; p = p->parent_)
    if (p == child.get()) return;  // would make a cycle
  ClipPtr keep = child;
  bool wasOn = child->onStage();
  if (child->parent_) {
    Clip* old = child->parent_;
    int i = old->childIndex(child);
    old->children_.erase(old->children_.begin() + i);
    old->countInBranches(-child->multiFrameBelow_, -child->handlersBelow_);
    child->parent_ = nullptr;
  }
  // Clamped after the removal above, because a move within one parent shortens the list: with
  // three children, index 3 becomes 2.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  countInBranches(child->multiFrameBelow_, child->handlersBelow_);
  bool nowOn = onStage();
  // Handlers run only when the side changes; a move between two parents on stage neither pauses
  // nor resumes anything.
  if (wasOn && !nowOn) child->leaveDisplay();
  else if (!wasOn && nowOn) child->joinDisplay();
}

void Clip::removeChild(const ClipPtr& child) {
  int i = childIndex(child);
  if (i >= 0) detach(i);
}

void Clip::removeChildAt(int index) {
  if (index >= 0 && index < numChildren()) detach(index);
}

void Clip::removeAllChildren() {
  while (!children_.empty()) detach(numChildren() - 1);
}

// Marks, compacts the list once, repairs links and counts, then notifies. The leaving_ mark also
// drops duplicates in the input, and pause handlers start only after the whole batch is detached.
void Clip::removeChildren(const std::vector<Clip*>& kids) {
  std::vector<ClipPtr> gone;
  for (Clip* k : kids)
    if (k && k->parent_ == this && !k->leaving_) {
      k->leaving_ = true;
      gone.push_back(k->shared_from_this());
    }
  if (gone.empty()) return;
  const bool wasOn = onStage();
  children_.erase(std::remove_if(children_.begin(), children_.end(), [](const ClipPtr& c) { return c->leaving_; }),
                  children_.end());
  for (auto& c : gone) {
    c->leaving_ = false;
    countInBranches(-c->multiFrameBelow_, -c->handlersBelow_);
    c->parent_ = nullptr;
  }
  if (wasOn)
    for (auto& c : gone) c->leaveDisplay();
}

void Clip::moveToTop(const ClipPtr& child) { setChildIndex(child, numChildren() - 1); }

void Clip::setChildIndex(const ClipPtr& child, int index) {
  int i = childIndex(child);
  if (i < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (i == index) return;
  // The argument may refer to the very slot being erased, so a copy is taken. The index is the
  // final position: moving A to 1 in A, B, C gives B, A, C.
  ClipPtr keep = children_[i];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin() + index, keep);
}

int Clip::childIndex(const ClipPtr& child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i] == child) return i;
  return -1;
}

void Clip::removeFromParent() {
  if (!parent_) return;
  Clip* p = parent_;
  for (int i = 0; i < p->numChildren(); ++i)
    if (p->children_[i].get() == this) {
      // Dropping the parent's reference may destroy this clip, so nothing here touches a member
      // afterwards.
      p->detach(i);
      return;
    }
}

ClipPtr Clip::getChildByName(const std::string& n) const {
  for (const auto& c : children_)
    if (c->name == n) return c;
  return nullptr;
}

Clip* Clip::childNamed(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name == n) return c.get();
  return nullptr;
}

ClipPtr Clip::find(const std::string& dottedPath) const {
  if (dottedPath.empty()) return nullptr;
  const Clip* cur = this;
  ClipPtr found;
  size_t start = 0;
  while (true) {
    size_t dot = dottedPath.find('.', start);
    std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    found = cur->getChildByName(part);
    if (!found) return nullptr;
    if (dot == std::string::npos) return found;
    cur = found.get();
    start = dot + 1;
  }
}

ClipPtr Clip::child(const std::string& dottedPath) const {
  if (auto c = find(dottedPath)) return c;
  Stage* st = stage();
  std::ostream* out = st && st->debug ? st->debug : debugSink;
  if (out)
    *out << "missing child '" << dottedPath << "' in " << (name.empty() ? "(unnamed)" : name)
         << (className.empty() ? "" : " [" + className + "]") << "\n";
  auto empty = make();
  size_t dot = dottedPath.rfind('.');
  empty->name = dot == std::string::npos ? dottedPath : dottedPath.substr(dot + 1);
  return empty;
}

void Clip::setTotalFrames(int n) {
  const bool was = totalFrames_ > 1;
  totalFrames_ = std::max(1, n);
  // Pulling the current frame back runs neither onFrameChanged nor the frame scripts.
  if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
  if (was != (totalFrames_ > 1)) countInBranches(was ? -1 : 1, 0);
}

void Clip::enterFrame(int frame) {
  currentFrame_ = frame;
  // Each entry takes a new serial. If a callback causes another entry, the numbers differ and this
  // older call stops, so scripts of a frame already left do not continue.
  std::uint64_t serial = ++frameSerial_;
  if (onFrameChanged) {
    auto fn = onFrameChanged;  // the handler may replace itself
    fn(*this, frame);
    if (serial != frameSerial_) return;  // it moved the timeline on
  }
  auto it = frameScripts_.find(frame);
  if (it == frameScripts_.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i) {
    // Copied because a script may add another to this frame and reallocate the vector while it
    // runs.
    Handler h = it->second[i];
    h();
    if (serial != frameSerial_) return;  // a script jumped elsewhere; that entry ran its own
    it = frameScripts_.find(frame);
    if (it == frameScripts_.end()) return;
  }
}

void Clip::gotoAndStop(int frame) {
  // Set before the scripts run, so a script that calls play() has the last word. Going to the
  // current frame runs no scripts.
  playing_ = false;
  frame = std::clamp(frame, 1, totalFrames_);
  if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  frame = std::clamp(frame, 1, totalFrames_);
  if (frame != currentFrame_) enterFrame(frame);
}

void Clip::nextFrame() {
  int f = currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1;
  if (f != currentFrame_) enterFrame(f);
}

void Clip::addFrameScript(int frame, Handler fn) {
  // Empty handlers are dropped here, as calling an empty std::function throws.
  if (fn) frameScripts_[frame].push_back(std::move(fn));
}

void Clip::clearButtonHandlers() {
  clickHandler_ = nullptr;
  overHandler_ = nullptr;
  outHandler_ = nullptr;
  buttonMode = false;
}

double Clip::prop(const std::string& k, double dflt) const {
  auto it = props.find(k);
  return it == props.end() ? dflt : it->second;
}

void Clip::localToGlobal(double& px, double& py) const {
  for (const Clip* c = this; c; c = c->parent_) c->toParent(px, py);
}

void Clip::globalToLocal(double& px, double& py) const {
  // Undo the outermost transform first.
  const Clip* chain[256];
  int n = 0;
  for (const Clip* c = this; c && n < 256; c = c->parent_) chain[n++] = c;
  for (int i = n - 1; i >= 0; --i) chain[i]->fromParent(px, py);
}

// Tests in local space, so a rotated clip is checked against its own tilted box. Edges count as
// inside, and a clip without content never matches.
bool Clip::hitTestPoint(double stageX, double stageY) const {
  double lx = stageX, ly = stageY;
  globalToLocal(lx, ly);
  bool any = false;
  Rect r = localBounds(&any);
  return any && lx >= r.x && lx <= r.x + r.width && ly >= r.y && ly <= r.y + r.height;
}

void Clip::onEnterFrame(Handler fn) {
  const bool had = static_cast<bool>(enterFrame_);
  enterFrame_ = std::move(fn);
  // The count changes only when a handler appears or disappears; replacing one with another leaves
  // it alone.
  if (had != static_cast<bool>(enterFrame_)) countInBranches(0, had ? -1 : 1);
}

// Each clip's totals cover itself and its descendants, so a change must reach every ancestor.
// Attaching or detaching a branch passes its whole totals to the parent.
void Clip::countInBranches(int multiFrame, int handlers) {
  for (Clip* c = this; c; c = c->parent_) {
    c->multiFrameBelow_ += multiFrame;
    c->handlersBelow_ += handlers;
  }
}

void Clip::runEnterFrame() {
  if (!enterFrame_) return;
  Handler h = enterFrame_;  // the handler may clear or replace itself
  h();
}

void Clip::own(Owned o) {
  owned_.push_back(std::move(o));
  // New clips start off the display, so something owned before the clip is shown is paused at
  // once. The handler is copied because it may call own() and reallocate the list.
  if (offDisplay_ && owned_.back().pause) {
    Handler h = owned_.back().pause;
    h();
  }
}

void Clip::setOffDisplay(bool off) {
  // Every clip of a branch is on one side, so a clip already there has its branch with it.
  if (offDisplay_ == off) return;
  // Set before the handlers run, so a nested call for the same side returns at once.
  offDisplay_ = off;
  // Indexed rather than iterated, since a handler may grow the list and invalidate iterators.
  for (std::size_t i = 0; i < owned_.size(); ++i) {
    Handler h = off ? owned_[i].pause : owned_[i].resume;  // a handler may own something more
    if (h) h();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    ClipPtr kid = children_[i];  // a handler may rearrange the children
    kid->setOffDisplay(off);
  }
}

void Clip::leaveDisplay() { setOffDisplay(true); }
void Clip::joinDisplay() { setOffDisplay(false); }

}  // namespace plat
