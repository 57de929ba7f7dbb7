/*
 * Runs the game's platform without a screen or sound card: time moves when a caller advances it,
 * and sounds, rating prompts and links are recorded instead of carried out. A virtual channel
 * keeps the time it began and works out its position from the shared clock when asked, so nothing
 * has to update it. The platform object ties recorders, stage and store into one bundle, and each
 * display frame of its clock advances the stage.
 */
#include "platform/headless/headless_platform.hpp"
#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Channel on the virtual clock. Each loop replays from the start offset.
class VirtualChannel : public Channel {
 public:
  VirtualChannel(const TimeService& time, double lengthMs, double startMs, int loops, double volume, bool silent)
      : time_(time), length_(lengthMs), start_(std::clamp(startMs, 0.0, lengthMs)),
        loops_(std::max(1, loops)), volume_(volume), began_(time.now()), stopped_(silent) {
    if (silent) frozen_ = start_;
  }
  double position() const override { return stopped_ ? frozen_ : at(time_.now()); }
  void stop() override {
    // A second stop must not move the frozen position to the later time.
    if (stopped_) return;
    frozen_ = at(time_.now());
    stopped_ = true;
  }
  bool playing() const override {
    if (stopped_) return false;
    double seg = length_ - start_;
    return seg > 0 && time_.now() - began_ < seg * loops_;
  }
  void setVolume(double v) override { volume_ = v; }
  double volume() const override { return volume_; }

 private:
  // Length 1000, start 200 and two loops give an 800 ms segment: 900 ms in, the position is 200 +
  // 100 = 300, and from 1600 ms on it stays at 1000.
  double at(double now) const {
    double seg = length_ - start_;
    if (seg <= 0) return start_;
    double e = now - began_;
    if (e >= seg * loops_) return length_;  // played out: rests at the end
    return start_ + std::fmod(e, seg);
  }
  const TimeService& time_;
  double length_, start_;
  int loops_;
  double volume_;
  double began_;
  bool stopped_;
  double frozen_ = 0;
};
}  // namespace

void RecordingSound::add(const std::string& name, std::shared_ptr<const PcmSound> pcm) {
  // Replacing in place keeps one entry per name. Channels already playing took their length at
  // play and do not change.
  for (auto& [n, p] : sounds_)
    if (n == name) {
      p = std::move(pcm);
      return;
    }
  sounds_.emplace_back(name, std::move(pcm));
}

bool RecordingSound::has(const std::string& name) const {
  for (const auto& [n, p] : sounds_)
    if (n == name) return true;
  return false;
}

double RecordingSound::lengthMs(const std::string& name) const {
  for (const auto& [n, p] : sounds_)
    if (n == name) return p ? p->lengthMs() : 0;
  return 0;
}

ChannelPtr RecordingSound::play(const std::string& name, double startMs, int loops, double volume) {
  bool known = has(name);
  // An unknown name still gets a channel, silent and already stopped, so the caller has no null to
  // handle.
  auto ch = std::make_shared<VirtualChannel>(time_, lengthMs(name), startMs, loops, volume, !known);
  // Only the oldest full record goes: after 5000 plays calls_ holds the last 4096, while played_
  // says 5000.
  if (calls_.size() == kKept) calls_.pop_front();
  calls_.push_back({name, startMs, loops, volume, time_.now(), known, ch});
  ++played_;
  auto seen = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == name; });
  if (seen == counts_.end()) counts_.emplace_back(name, 1);
  else ++seen->second;
  return ch;
}

std::vector<std::string> RecordingSound::names() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.name);
  return out;
}

int RecordingSound::count(const std::string& name) const {
  for (const auto& [n, k] : counts_)
    if (n == name) return k;
  return 0;
}

void RecordingSound::clearCalls() {
  calls_.clear();
  played_ = 0;
  counts_.clear();
}

void RecordingRating::create(const std::string& t, const std::string& rate, const std::string& later,
                             int launchesUntil, int eventsUntil) {
  title = t;
  rateText = rate;
  laterText = later;
  launchesUntilPrompt = launchesUntil;
  eventsUntilPrompt = eventsUntil;
  calls.push_back("create " + t);
}

bool RecordingLinks::open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
                          const std::string& target) {
  std::string url = buildSafeUrl(address, query);
  if (url.empty()) {
    ++refused;
    return false;
  }
  opened.push_back({url, target});
  return true;
}

// The store is made inside the bundle's initialiser because the bundle holds a reference to it.
// The members store and memStore_ are declared before pf_, so their own initialisers have already
// run and cannot wipe what the lambda sets. Moving pf_ above them would break this.
HeadlessPlatform::HeadlessPlatform(Options opt)
    : library(&debugOut),
      sound(time),
      random(opt.seed),
      pf_{stage, library, time, sound, *(store = [&]() -> std::unique_ptr<LocalStore> {
            if (!opt.storeFolder.empty()) return makeFileStore(opt.storeFolder, &debugOut);
            auto m = std::make_unique<MemoryStore>(&debugOut);
            memStore_ = m.get();
            return m;
          }()),
          advert, rating, links, app, random, settings, debugOut} {
  stage.debug = &debugOut;
  prevSink_ = Clip::debugSink;
  Clip::debugSink = &debugOut;
  time.onDisplayFrame = [this] { stage.advanceFrame(); };
}

HeadlessPlatform::~HeadlessPlatform() {
  // A platform made later may have put its own stream here, so the old sink comes back only if
  // ours is still in place.
  if (Clip::debugSink == &debugOut) Clip::debugSink = prevSink_;
  // Clips may own cleanups that touch timers: take the tree down while time still exists.
  stage.root()->removeAllChildren();
}

void HeadlessPlatform::tick(int n) {
  for (int i = 0; i < n; ++i) time.advanceFrame();
}

void HeadlessPlatform::key(Key k) {
  // With no handler the key counts as not suppressed, so Back and Home exit.
  bool suppressed = app.onKey ? app.onKey(k) : false;
  if (!suppressed && (k == Key::Back || k == Key::Home)) app.exit(0);
}

}  // namespace plat
