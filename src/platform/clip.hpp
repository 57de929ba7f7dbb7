#pragma once
// Retained display tree: clips with transforms, frames, vector drawing, text and buttons.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Clip;
using ClipPtr = std::shared_ptr<Clip>;

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 && height <= 0; }
};

// Vector drawing surface. Commands are recorded in order so the renderer can replay them
// and tests can read them back. A copy shares the commands, and their version, until one of
// the two draws: art drawn once can be handed to every clip that shows it.
class Graphics {
 public:
  enum class Op { LineStyle, MoveTo, LineTo, CurveTo, BeginFill, EndFill, Circle, Ellipse, Rect, RoundRect };
  struct Cmd {
    Op op;
    double a = 0, b = 0, c = 0, d = 0, e = 0;  // coordinates / sizes by op
    std::uint32_t rgb = 0;                     // LineStyle, BeginFill
    double alpha = 1;                          // LineStyle, BeginFill
  };

  void clear();
  void lineStyle(double width, std::uint32_t rgb = 0, double alpha = 1);  // width <= 0: no stroke
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);  // quadratic
  void beginFill(std::uint32_t rgb, double alpha = 1);
  void endFill();
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double radius);

  const std::vector<Cmd>& commands() const { return cmds_ ? *cmds_ : noCommands(); }
  Rect bounds() const;  // local bounds of everything drawn, strokes included
  bool empty() const { return !cmds_ || cmds_->empty(); }
  bool hasExtent() const { bounds(); return boundsAny_; }  // something drawn that takes room
  // Bumped on every change, so renderers can cache what they built from the commands; the
  // same version always means the same commands.
  std::uint64_t version() const { return version_; }

 private:
  static const std::vector<Cmd>& noCommands();
  void push(const Cmd& c);
  std::shared_ptr<std::vector<Cmd>> cmds_;  // null: nothing drawn yet
  std::uint64_t version_ = 0;
  mutable bool boundsValid_ = true;
  mutable bool boundsAny_ = false;
  mutable Rect bounds_;
};

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  double size = 14;
  std::uint32_t rgb = 0xFFFFFF;
  TextAlign align = TextAlign::Left;
  bool bold = false;
};

class Stage;

class Clip : public std::enable_shared_from_this<Clip> {
 public:
  using Handler = std::function<void()>;

  Clip() : id_(nextId()) {}
  explicit Clip(std::string className) : className(std::move(className)), id_(nextId()) {}
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  static ClipPtr make(std::string className = "") { return std::make_shared<Clip>(std::move(className)); }
  // A text field of the given box.
  static ClipPtr makeText(std::string name, double width, double height, TextFormat fmt = {}, std::string text = "");

  // Given at construction and never given again: follow a clip across ticks by this, not by
  // its address, which the allocator hands to the next clip once this one is freed.
  std::uint64_t id() const { return id_; }

  std::string className;  // library class it was made from ("" for plain containers)
  std::string name;       // instance name, used by getChildByName / find

  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double alpha = 1;
  bool visible = true;
  bool cacheAsBitmap = false;  // drawn as one picture of its subtree, made again when the subtree changes

  // Rotation in degrees; read back normalised to (-180, 180].
  double rotation() const { return rotation_; }
  void setRotation(double degrees);

  // Size from own bounds (graphics, declared class size, children) times scale; setting one
  // rescales that axis.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);
  Rect localBounds() const;
  Rect localBounds(bool* any) const;  // `any` false when there is no content at all
  // Size declared by the library class; used as the clip's own bounds when set.
  Rect declaredBounds;

  // Children, index = stacking order (0 at the bottom).
  void addChild(const ClipPtr& child);          // on top; re-parents if needed
  void addChildAt(const ClipPtr& child, int index);
  void removeChild(const ClipPtr& child);       // no-op if not a child
  void removeChildAt(int index);
  void removeAllChildren();
  // Removes those of `kids` that are children of this clip in one pass over the child list
  // (the rest keep their order); each leaves the display, in the order given, as removeChild
  // would. For layers that shed many clips a tick.
  void removeChildren(const std::vector<Clip*>& kids);
  void moveToTop(const ClipPtr& child);
  void setChildIndex(const ClipPtr& child, int index);
  int childIndex(const ClipPtr& child) const;  // -1 if absent
  int numChildren() const { return static_cast<int>(children_.size()); }
  const ClipPtr& childAt(int i) const { return children_.at(i); }
  const std::vector<ClipPtr>& children() const { return children_; }
  bool contains(const ClipPtr& child) const { return childIndex(child) >= 0; }
  Clip* parent() const { return parent_; }
  void removeFromParent();
  ClipPtr getChildByName(const std::string& n) const;  // direct child, nullptr if absent
  // The same without sharing ownership, for handlers that run every frame on many clips; the
  // pointer is good while the child stays.
  Clip* childNamed(std::string_view n) const;
  ClipPtr find(const std::string& dottedPath) const;  // "diag.inClip.inText", nullptr if absent
  // find() that never returns null: a missing path gives a detached empty clip and one debug line.
  ClipPtr child(const std::string& dottedPath) const;

  // Timeline (frames are 1-based).
  int currentFrame() const { return currentFrame_; }
  int totalFrames() const { return totalFrames_; }
  void setTotalFrames(int n);
  bool isPlaying() const { return playing_; }
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void nextFrame();  // advance one frame (wraps); runs entry script
  // Script run each time the timeline enters `frame` (by playing or by goto).
  void addFrameScript(int frame, Handler fn);
  // Called with the new frame each time the frame changes (and once at creation): used by
  // library classes to redraw per frame.
  std::function<void(Clip&, int)> onFrameChanged;

  // Drawing surface.
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  // Text field.
  bool isText = false;
  std::string text;  // '\n' breaks lines
  TextFormat textFormat;
  void setText(const std::string& t) { text = t; }
  void setTextColor(std::uint32_t rgb) { textFormat.rgb = rgb; }
  double textWidth = 0, textHeight = 0;  // box of a text field; what falls outside is cut off
  bool wordWrap = false;                  // break lines at spaces to fit the box's width

  // Button behaviour. Handlers fire even while `enabled` is false (the game checks it).
  // A press goes to the topmost button under the point. A clip that is hidden (`visible`
  // false), fully transparent (`alpha` 0 or below) or has `mouseEnabled` false takes no press,
  // and neither does anything inside it: what cannot be seen cannot be pressed (the walk is
  // in stage.cpp).
  bool buttonMode = false;
  bool enabled = true;
  bool mouseEnabled = true;  // false: ignored by pointer hit tests (children too)
  // Presses go to buttons only: the clip's own drawing and text box take one (and keep it
  // from the buttons below) only when a screen marks the clip a blocker.
  bool blocksPointer = false;
  void onClick(Handler fn) { clickHandler_ = std::move(fn); buttonMode = true; }
  void onOver(Handler fn) { overHandler_ = std::move(fn); buttonMode = true; }
  void onOut(Handler fn) { outHandler_ = std::move(fn); }
  void clearButtonHandlers();
  void fireClick() { if (clickHandler_) { auto h = clickHandler_; h(); } }
  void fireOver() { if (overHandler_) { auto h = overHandler_; h(); } }
  void fireOut() { if (outHandler_) { auto h = outHandler_; h(); } }
  bool hasClick() const { return static_cast<bool>(clickHandler_); }
  // A button with nothing to do (no click, over or out handler) takes no press.
  bool answersPointer() const { return buttonMode && (clickHandler_ || overHandler_ || outHandler_); }

  // What a clip owns lives as long as the clip, not as long as its stay on the display: many
  // clips are made once and shown again and again (the HUD, the layers, the black background).
  // Its enter-frame handler, frame scripts and owned timers and delayed calls pause while it
  // is off the display and run again when it rejoins; they end only when the clip itself is
  // dropped, or when the owner ends them (clearEnterFrame, stopping the timer). Handlers must
  // not hold their own clip strongly, or the clip is never dropped.
  void onEnterFrame(Handler fn);
  void clearEnterFrame() { onEnterFrame(nullptr); }
  // Something the clip owns (a timer, a delayed call): `pause` runs when the clip leaves the
  // display (at once if it is off it now), `resume` when it rejoins, `end` once when the clip
  // is dropped. Any of them may be empty.
  struct Owned {
    Handler pause, resume, end;
  };
  void own(Owned o);

  // Small named numbers a self-animating clip reads (passed in by its host, never globals).
  std::map<std::string, double> props;
  double prop(const std::string& k, double dflt = 0) const;

  // Tint toward a colour by amount 0..1 (hit flashes).
  std::uint32_t tintRgb = 0xFFFFFF;
  double tintAmount = 0;

  bool onStage() const;
  Stage* stage() const;

  // Coordinates.
  void localToGlobal(double& px, double& py) const;
  void globalToLocal(double& px, double& py) const;
  bool hitTestPoint(double stageX, double stageY) const;  // against bounds

  // Runs onFrameChanged and the scripts of the current frame (the library calls it once when
  // it creates an instance: the timeline has entered its first frame).
  void enterCurrentFrame() { enterFrame(currentFrame_); }
  bool hasEnterFrame() const { return static_cast<bool>(enterFrame_); }

  // Own content (graphics, text box, declared size) without children; `any` false if none.
  Rect ownBounds(bool* any = nullptr) const;
  // Bounds of this clip and its children in the parent's coordinates (transform applied).
  Rect boundsInParent(bool* any = nullptr) const;
  // Local -> parent transform: scale, then rotate, then translate.
  void toParent(double& px, double& py) const;
  void fromParent(double& px, double& py) const;

  // Where child() reports a missing path when the clip is not on a stage with its own sink.
  static std::ostream* debugSink;

  // Used by Stage.
  void runEnterFrame();
  void leaveDisplay();  // recursive: pause what the clips own
  void joinDisplay();   // recursive: resume it
  // Clips of this branch (this one included) with more than one frame, and with an
  // enter-frame handler: the display frame walks only the branches that hold some.
  int multiFrameInBranch() const { return multiFrameBelow_; }
  int handlersInBranch() const { return handlersBelow_; }
  Stage* stageRoot_ = nullptr;  // set only on the stage's root clip
  bool offDisplay_ = true;      // as far as owned things know; false on the stage's root

 private:
  void enterFrame(int frame);
  void detach(int index);  // removes children_[index], running leaveDisplay if it leaves the stage
  // Adds to the branch counts of this clip and every clip above it.
  void countInBranches(int multiFrame, int handlers);
  int multiFrameBelow_ = 0;
  int handlersBelow_ = 0;
  // Runs the pause or resume of each owned thing in the branch, once per change of side.
  void setOffDisplay(bool off);
  static std::uint64_t nextId();
  const std::uint64_t id_;
  std::uint64_t frameSerial_ = 0;
  bool leaving_ = false;  // marked by removeChildren
  double rotation_ = 0;
  std::vector<ClipPtr> children_;
  Clip* parent_ = nullptr;
  int currentFrame_ = 1;
  int totalFrames_ = 1;
  bool playing_ = false;
  std::map<int, std::vector<Handler>> frameScripts_;
  Graphics graphics_;
  Handler clickHandler_, overHandler_, outHandler_, enterFrame_;
  std::vector<Owned> owned_;
};

}  // namespace plat
