/*
 * Keeps clip classes by name and turns them into clips. Art is drawn on a scratch clip and kept
 * beside its class, then each new clip gets the drawing, bounds, frame count and builder in turn
 * before it enters its first frame.
 */
#include "platform/clip_library.hpp"
#include <algorithm>

namespace plat {

namespace {
Graphics drawArt(const ClipClass& cls) {
  Clip scratch(cls.name);
  cls.art(scratch);
  return scratch.graphics();
}
}  // namespace

void ClipLibrary::add(ClipClass cls) {
  std::string key = cls.name;
  // Adding a name again replaces the class and drops its cached art, so the next `create` draws
  // afresh; clips already made stay as they are.
  classes_[key] = Entry{std::move(cls), nullptr};
}

ClipPtr ClipLibrary::create(const std::string& name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) {
    if (debug_) *debug_ << "unknown clip class '" << name << "'\n";
    return Clip::make(name);
  }
  const ClipClass& cls = it->second.cls;
  auto& art = it->second.art;
  if (cls.art && !art) art = std::make_unique<Graphics>(drawArt(cls));
  return instantiate(cls, art.get());
}

ClipPtr ClipLibrary::instantiate(const ClipClass& cls, const Graphics* art) {
  auto c = Clip::make(cls.name);
  if (art) c->graphics() = *art;
  else if (cls.art) c->graphics() = drawArt(cls);
  if (cls.width > 0 || cls.height > 0) c->declaredBounds = {cls.originX, cls.originY, cls.width, cls.height};
  c->setTotalFrames(cls.frames);
  if (cls.build) cls.build(*c);
  if (cls.playing) c->play();
  // Comes after `build`, so the frame scripts it adds are already in place.
  c->enterCurrentFrame();
  return c;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(classes_.size());
  for (const auto& [k, v] : classes_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace plat
