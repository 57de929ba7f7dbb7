#pragma once
// Deterministic platform for tests, benchmarks and the runner: virtual time, recorded sound
// and service calls, an in-memory (or folder) store, a captured debug stream.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "platform/platform.hpp"

namespace plat {

// Records play calls; channel positions follow the virtual clock. Every call is counted, by
// name too, but only the latest kKept are held in full, so a run of any length stays small.
class RecordingSound : public SoundService {
 public:
  static constexpr std::size_t kKept = 4096;
  struct PlayCall {
    std::string name;
    double startMs = 0;
    int loops = 0;
    double volume = 1;
    double atMs = 0;     // virtual time of the call
    bool known = true;   // the name was registered
    ChannelPtr channel;
  };
  explicit RecordingSound(const TimeService& time) : time_(time) {}
  void add(const std::string& name, std::shared_ptr<const PcmSound> pcm) override;
  bool has(const std::string& name) const override;
  ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;

  // The latest calls since the last clear, oldest first: all of them up to kKept.
  const std::deque<PlayCall>& calls() const { return calls_; }
  std::uint64_t played() const { return played_; }  // every call since the last clear
  std::vector<std::string> names() const;           // the names of calls(), in order
  int count(const std::string& name) const;         // calls of that name since the last clear
  void clearCalls();
  double lengthMs(const std::string& name) const;

 private:
  const TimeService& time_;
  std::vector<std::pair<std::string, std::shared_ptr<const PcmSound>>> sounds_;
  std::deque<PlayCall> calls_;
  std::uint64_t played_ = 0;
  std::vector<std::pair<std::string, int>> counts_;  // one entry per name played
};

class RecordingAdvert : public AdvertService {
 public:
  void init(const std::string& publisherId) override { calls.push_back("init " + publisherId); }
  void showBottomCenter() override { calls.push_back("show"); shown = true; }
  void setVisible(bool v) override { calls.push_back(v ? "visible 1" : "visible 0"); visible = v; }
  void destroy() override { calls.push_back("destroy"); shown = false; }
  // Stands for the network telling us no advert came.
  void failToReceive() { if (onFailedToReceive) onFailedToReceive(); }
  std::vector<std::string> calls;
  bool shown = false, visible = true;
};

class RecordingRating : public RatingService {
 public:
  void create(const std::string& title, const std::string& rateText, const std::string& laterText,
              int launchesUntilPrompt, int eventsUntilPrompt) override;
  void countLaunch() override { ++launches; calls.push_back("launch"); }
  void countEvent() override { ++events; calls.push_back("event"); }
  void show() override { ++shows; calls.push_back("show"); }
  std::vector<std::string> calls;
  std::string title, rateText, laterText;
  int launchesUntilPrompt = 0, eventsUntilPrompt = 0;
  int launches = 0, events = 0, shows = 0;
};

class RecordingLinks : public LinkService {
 public:
  struct Opened { std::string url, target; };
  bool open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
            const std::string& target) override;
  std::vector<Opened> opened;
  int refused = 0;
};

class RecordingApp : public AppControl {
 public:
  void exit(int code) override { exitCode = code; ++exits; }
  void setQuality(Quality q) override { quality = q; }
  void setExactFit() override { exactFit = true; }
  std::optional<int> exitCode;
  int exits = 0;
  Quality quality = Quality::High;
  bool exactFit = false;
};

class HeadlessPlatform {
 public:
  struct Options {
    std::uint64_t seed = 1;
    std::string storeFolder;  // empty: in-memory store
  };
  HeadlessPlatform() : HeadlessPlatform(Options{}) {}
  explicit HeadlessPlatform(Options opt);
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform& platform() { return pf_; }

  // Time.
  void advance(double ms) { time.advance(ms); }
  // n main ticks of 33.3333333 ms: each runs up to the next display frame, everything due
  // on the way, then the frame (after an advance(ms) the first one is shorter).
  void tick(int n = 1);
  double now() const { return time.now(); }

  // Input in stage coordinates.
  void press(double x, double y) { stage.pointerDown(x, y); }
  void move(double x, double y) { stage.pointerMove(x, y); }
  void release(double x, double y) { stage.pointerUp(x, y); }
  void tap(double x, double y) { press(x, y); release(x, y); }
  // Key press; Back and Home exit with code 0 unless the handler suppresses that.
  void key(Key k);
  void activate() { if (app.onActivate) app.onActivate(); }

  std::string debugText() const { return debugOut.str(); }
  MemoryStore* memoryStore() { return memStore_; }  // null with a folder store

  std::ostringstream debugOut;
  Settings settings;
  Stage stage;
  ClipLibrary library;
  TimeService time;
  RecordingSound sound;
  std::unique_ptr<LocalStore> store;
  RecordingAdvert advert;
  RecordingRating rating;
  RecordingLinks links;
  RecordingApp app;
  Random random;

 private:
  MemoryStore* memStore_ = nullptr;
  std::ostream* prevSink_ = nullptr;
  Platform pf_;
};

}  // namespace plat
