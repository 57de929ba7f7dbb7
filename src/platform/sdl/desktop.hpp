#pragma once
// The desktop platform: an SDL window showing the stage stretched to fill it, mouse and
// touch as the pointer, Escape and closing the window as the device's Back and Home keys,
// the mixer on the sound card, saves in the user's data folder.
#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/mixer.hpp"
#include "platform/platform.hpp"
#include "platform/sdl/audio_output.hpp"
#include "platform/sdl/renderer.hpp"

namespace plat::sdl {

// The loop's clock: the one clock_nanosleep sleeps on (CLOCK_MONOTONIC).
using DesktopClock = std::chrono::steady_clock;

// $XDG_CONFIG_HOME/lumen-drift/settings.conf, else <home>/.config/...; empty (with `why`)
// without a home folder.
std::string defaultSettingsPath(std::string* why = nullptr);

// True for an OpenGL renderer string naming a rasteriser that runs on the CPU (llvmpipe,
// softpipe, swrast): no GPU behind the accelerated renderer.
bool softwareGl(const char* glRenderer);

// True when `dev` holds a device a GPU driver draws through (dri/card*, dri/renderD*,
// nvidia*). Without one, any OpenGL would be a rasteriser on the CPU.
bool gpuDevicePresent(const std::filesystem::path& dev = "/dev");

// The window's renderer. The one SDL_RENDER_DRIVER names, when it names one: the player's
// choice, kept even when its OpenGL runs on the CPU. Otherwise SDL's accelerated renderer,
// unless it is OpenGL rasterised on the CPU or there is no screen (`headless`): then SDL's
// software renderer. `notices` (--verbose) hears which renderer is used and why; `report`
// hears when the one named could not start. Null, with SDL's error, when none starts.
SDL_Renderer* createRenderer(SDL_Window* window, bool headless, std::ostream& report, std::ostream* notices);

// Where a window goes on a screen: the size asked for when the usable area (less the frame
// a window manager adds) holds it, else scaled down to fit, keeping its shape. Without a
// size asked for, the stage's 500 x 600 takes at most nine tenths of the area. Centred in it.
struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool shrunk = false;  // smaller than asked for
};
struct FrameSize {
  int top = 0, left = 0, bottom = 0, right = 0;
};
WindowPlace fitWindow(const SDL_Rect& usable, const FrameSize& frame, int askedW, int askedH);

// The video drivers to try, as an SDL_VIDEODRIVER list, when the player named none: never
// one that shows nothing (offscreen, dummy), and no Wayland when it could not connect
// anyway (no WAYLAND_SOCKET, no WAYLAND_DISPLAY path, no XDG_RUNTIME_DIR to find one in),
// so its library prints no error of its own. The three are the environment's (null: unset).
std::string videoDriverOrder(const std::vector<std::string>& compiled, const char* waylandSocket,
                             const char* waylandDisplay, const char* runtimeDir);

// No network on the desktop: a banner never arrives, and the game hears so once.
class DesktopAdvert : public AdvertService {
 public:
  explicit DesktopAdvert(TimeService& time) : time_(time) {}
  void init(const std::string& publisherId) override { inited_ = true; }
  void showBottomCenter() override;
  void setVisible(bool v) override {}
  void destroy() override {}

 private:
  TimeService& time_;
  bool inited_ = false, reported_ = false;
};

// The rating prompt as a small dialog drawn over the game; it takes the pointer while open.
class DesktopRating : public RatingService {
 public:
  void create(const std::string& title, const std::string& rateText, const std::string& laterText,
              int launchesUntilPrompt, int eventsUntilPrompt) override;
  void countLaunch() override;
  void countEvent() override;
  void show() override;
  bool open() const { return open_; }
  Stage& overlay() { return overlay_; }

 private:
  void close();
  Stage overlay_;
  std::string title_ = "Rate", rate_ = "Rate Now", later_ = "Ask Me Later";
  int launchesUntil_ = 0, eventsUntil_ = 0, launches_ = 0, events_ = 0;
  bool open_ = false;
};

class DesktopLinks : public LinkService {
 public:
  explicit DesktopLinks(std::ostream& debug) : debug_(debug) {}
  bool open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
            const std::string& target) override;

 private:
  std::ostream& debug_;
};

class DesktopApp : public AppControl {
 public:
  void exit(int code) override { quit = true; exitCode = code; }
  void setQuality(Quality q) override { quality = q; }
  void setExactFit() override {}  // the stage always fills the window exactly
  bool quit = false;
  int exitCode = 0;
  Quality quality = Quality::High;
};

class DesktopPlatform {
 public:
  struct Options {
    std::string settingsPath;  // empty: defaultSettingsPath(); a missing file is fine
    std::optional<std::string> settingsText;  // the file at settingsPath, already read
    std::string saveDir;       // empty: defaultStoreFolder()
    int windowW = 0, windowH = 0;  // 0: 500 x 600 scaled to fit the screen
    bool audio = true;
    std::ostream* report = nullptr;   // problems (stderr when null)
    std::ostream* notices = nullptr;  // what helps a report: drivers, renderer (none when null)
  };
  explicit DesktopPlatform(Options opt);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  bool ok() const { return window_ && renderer_; }
  const std::string& error() const { return error_; }
  Platform& platform() { return *pf_; }

  // Runs the fixed-step loop until the game or the window ends it; returns the exit code.
  int run();
  // Times the loop woke, for tests: once a tick when it sleeps between them.
  std::int64_t loopPasses() const { return passes_; }
  // One pass of the loop body, for tests: handles one event.
  void handle(const SDL_Event& e);
  void renderNow() {
    drawFrame();
    presentFrame();
  }
  // The loop draws a frame as soon as its ticks have run but shows it a fixed time after the
  // tick was due, so a frame that takes longer to draw than most still shows on the beat.
  static constexpr double kPresentDelayMs = 12;
  SDL_Window* window() const { return window_; }
  // Stage point under a window point, with the current window size.
  void windowToStage(double wx, double wy, double& sx, double& sy) const;
  // What is drawn over the game while saves fail: the notice's clips (empty while they work).
  Stage& saveNotice() { return notice_; }
  static constexpr double kNoticeHeight = 38;

  Settings settings;
  Stage stage;
  ClipLibrary library;
  TimeService time;
  Mixer mixer;
  std::unique_ptr<LocalStore> store;
  std::unique_ptr<DesktopAdvert> advert;
  DesktopRating rating;
  std::unique_ptr<DesktopLinks> links;
  DesktopApp app;
  Random random;

 private:
  void drawFrame();
  void presentFrame();
  void buildSaveNotice(const std::string& failure);
  Stage notice_;
  std::string noticeFor_;  // the failure the notice was built for
  // When this frame's ticks began and its drawing began and ended, for LD_FRAME_LOG.
  Uint64 ticksStarted_ = 0, drawStarted_ = 0, drawEnded_ = 0;
  std::int64_t passes_ = 0;
  void pressKey(Key k);
  void openWindow(const Options& opt);
  std::ostream& debug_;
  std::ostream* notices_;
  std::unique_ptr<Platform> pf_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  void (*flushGl_)() = nullptr;  // glFlush, when an OpenGL renderer draws
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<AudioOutput> audio_;
  std::string error_;
  bool sdlInit_ = false;
};

}  // namespace plat::sdl
