#pragma once
// Named clip classes. The game's art registers itself here; the game creates clips by name.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include "platform/clip.hpp"

namespace plat {

struct ClipClass {
  std::string name;
  double width = 0, height = 0;    // declared own bounds (0: from what is drawn)
  double originX = 0, originY = 0; // top-left of the declared bounds in local coordinates
  int frames = 1;
  bool playing = false;            // timeline plays from creation
  // Builds a new instance: draws, adds named children, frame scripts, onFrameChanged.
  std::function<void(Clip&)> build;
  // The class's own drawing when it is the same for every instance: drawn once, on a clip of
  // its own, and shared by every instance (before `build`, which may add to it).
  std::function<void(Clip&)> art = nullptr;
};

class ClipLibrary {
 public:
  explicit ClipLibrary(std::ostream* debug = nullptr) : debug_(debug) {}
  void add(ClipClass cls);
  bool has(const std::string& name) const { return classes_.count(name) > 0; }
  // Never null: an unknown class gives an empty clip and one debug line.
  ClipPtr create(const std::string& name) const;
  // A new instance of a class held in hand, made as `create` makes a registered one (a class
  // whose builder hands back parts of the clip is made this way). `art` is drawn for it alone.
  static ClipPtr instantiate(const ClipClass& cls, const Graphics* art = nullptr);
  void setDebug(std::ostream* debug) { debug_ = debug; }
  std::vector<std::string> names() const;

 private:
  struct Entry {
    ClipClass cls;
    mutable std::unique_ptr<Graphics> art;  // drawn on first use
  };
  std::unordered_map<std::string, Entry> classes_;
  std::ostream* debug_;
};

}  // namespace plat
