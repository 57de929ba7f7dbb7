#include "platform/clip_library.hpp"
#include <algorithm>

namespace plat {

void ClipLibrary::add(ClipClass cls) {
  std::string key = cls.name;
  classes_[key] = Entry{std::move(cls), nullptr};
}

ClipPtr ClipLibrary::create(const std::string& name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) {
    if (debug_) *debug_ << "unknown clip class '" << name << "'\n";
    return Clip::make(name);
  }
  const ClipClass& cls = it->second.cls;
  auto c = Clip::make(cls.name);
  if (cls.art) {
    auto& art = it->second.art;
    if (!art) {
      Clip scratch(cls.name);
      cls.art(scratch);
      art = std::make_unique<Graphics>(scratch.graphics());
    }
    c->graphics() = *art;
  }
  if (cls.width > 0 || cls.height > 0) c->declaredBounds = {cls.originX, cls.originY, cls.width, cls.height};
  c->setTotalFrames(cls.frames);
  if (cls.build) cls.build(*c);
  if (cls.playing) c->play();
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
