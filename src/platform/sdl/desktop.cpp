#include "platform/sdl/desktop.hpp"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include "platform/viewport.hpp"

namespace plat::sdl {

std::string defaultSettingsPath(std::string* why) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumen-drift/settings.conf";
  const std::string home = homeFolder(why);
  return home.empty() ? "" : home + "/.config/lumen-drift/settings.conf";
}

// ---- Services ------------------------------------------------------------------------------

void DesktopAdvert::showBottomCenter() {
  // A call before init() does not use up the one report; after it, the first call sets the flag
  // and later ones schedule nothing.
  if (!inited_ || reported_) return;
  reported_ = true;
  // Report a little later, as a network would, and never from inside the game's own call.
  time_.delayedCall(1000, [this] {
    // Looked up when the delay ends, so a handler set after the banner was asked for still hears
    // of it.
    if (onFailedToReceive) onFailedToReceive();
  });
}

void DesktopRating::create(const std::string& title, const std::string& rateText, const std::string& laterText,
                           int launchesUntilPrompt, int eventsUntilPrompt) {
  title_ = title;
  rate_ = rateText;
  later_ = laterText;
  launchesUntil_ = launchesUntilPrompt;
  eventsUntil_ = eventsUntilPrompt;
}

void DesktopRating::countLaunch() {
  ++launches_;
  // Equality makes the prompt come once: with a limit of 3 the third call shows it and the fourth
  // does not. Zero or less turns it off.
  if (launchesUntil_ > 0 && launches_ == launchesUntil_) show();
}

void DesktopRating::countEvent() {
  ++events_;
  if (eventsUntil_ > 0 && events_ == eventsUntil_) show();
}

namespace {
ClipPtr dialogButton(const std::string& label, double x, double y, double w, std::uint32_t edge) {
  auto b = Clip::make();
  b->x = x;
  b->y = y;
  auto& g = b->graphics();
  g.lineStyle(2, edge);
  g.beginFill(0x16233A);
  g.drawRoundRect(0, 0, w, 40, 8);
  g.endFill();
  auto t = Clip::makeText("label", w, 40, {.size = 16, .rgb = 0xE8F0FF, .align = TextAlign::Center}, label);
  t->y = 9;
  t->mouseEnabled = false;
  b->addChild(t);
  return b;
}

// An OpenGL renderer whose GL is a CPU rasteriser. Its context is current once it is made.
bool cpuRasterised(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  // Comparing six characters lets opengl, opengles and opengles2 through. Other backends stop
  // here, because glGetString needs a current GL context.
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  // glGetString may return null, which softwareGl() takes as not software.
  return getString && softwareGl(reinterpret_cast<const char*>(getString(kGlRenderer)));
}
}  // namespace

namespace {
std::string rendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

// SDL's software renderer, picked by its index: a name in SDL_RENDER_DRIVER would otherwise
// pick that one instead.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
      return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
  }
  SDL_SetError("SDL has no software renderer");
  return nullptr;
}
}  // namespace

SDL_Renderer* createRenderer(SDL_Window* window, bool headless, std::ostream& report, std::ostream* notices) {
  // SDL stops batching a renderer that was named or picked by index, and each of a frame's
  // thousand draws would then go to the driver on its own. The scene renderer flushes
  // wherever it touches pixels itself, so batching is safe whoever chose.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // No renderer waits for vsync: the game times each frame's presentation itself, the same
  // on every renderer.
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const std::string asked = hint ? hint : "";
  if (!asked.empty()) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
    if (!r) return nullptr;
    const std::string got = rendererName(r);
    if (SDL_strcasecmp(got.c_str(), asked.c_str()) != 0)
      report << "SDL_RENDER_DRIVER names the " << asked << " renderer, which did not start: using " << got << "\n";
    else if (notices)
      *notices << "renderer: " << got << ", as SDL_RENDER_DRIVER asks"
               << (cpuRasterised(r) ? " (its OpenGL draws on the CPU)" : "") << "\n";
    return r;
  }
  std::string slow;  // the accelerated renderer let go, and why
  if (headless) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL for the window surface
  } else if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    if (!cpuRasterised(r)) {
      if (notices) *notices << "renderer: " << rendererName(r) << "\n";
      return r;
    }
    // OpenGL on the CPU (no GPU) draws a frame slower than SDL's own software renderer.
    slow = rendererName(r);
    SDL_DestroyRenderer(r);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Renderer* r = softwareRenderer(window);
  if (r && notices) {
    *notices << "renderer: " << rendererName(r);
    if (!slow.empty()) *notices << " (the accelerated one, " << slow << ", draws on the CPU)";
    *notices << "\n";
  }
  return r;
}

bool softwareGl(const char* glRenderer) {
  if (!glRenderer) return false;
  std::string s(glRenderer);
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Searched for anywhere in the string, since drivers add version and CPU details around the
  // name.
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (s.find(cpu) != std::string::npos) return true;
  return false;
}

bool gpuDevicePresent(const std::filesystem::path& dev) {
  namespace fs = std::filesystem;
  auto any = [](const fs::path& dir, std::initializer_list<const char*> prefixes) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      for (const char* p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    }
    return false;
  };
  return any(dev / "dri", {"card", "renderD"}) || any(dev, {"nvidia"});
}

void DesktopRating::show() {
  if (open_) return;
  open_ = true;
  auto dim = Clip::make();
  dim->graphics().beginFill(0x000000, 0.55);
  dim->graphics().drawRect(0, 0, Stage::kWidth, Stage::kHeight);
  dim->graphics().endFill();
  auto panel = Clip::make();
  panel->x = 60;
  panel->y = 210;
  auto& g = panel->graphics();
  g.lineStyle(2, 0x3A5A8C);
  g.beginFill(0x0E1626);
  g.drawRoundRect(0, 0, 380, 180, 14);
  g.endFill();
  auto title = Clip::makeText("title", 380, 34, {.size = 22, .rgb = 0x38D6FF, .align = TextAlign::Center, .bold = true},
                              title_);
  title->y = 24;
  panel->addChild(title);
  auto body = Clip::makeText("body", 380, 24, {.size = 14, .rgb = 0x8FA3C0, .align = TextAlign::Center},
                             "Enjoying the game? Tell others.");
  body->y = 66;
  panel->addChild(body);
  auto rate = dialogButton(rate_, 24, 116, 156, 0x38D6FF);
  auto later = dialogButton(later_, 200, 116, 156, 0x3A5A8C);
  rate->onClick([this] { close(); });
  later->onClick([this] { close(); });
  panel->addChild(rate);
  panel->addChild(later);
  overlay_.root()->addChild(dim);
  overlay_.root()->addChild(panel);
}

void DesktopRating::close() {
  // From here handle() sends the pointer to the game's stage again, and show() may build a new
  // dialog.
  open_ = false;
  overlay_.root()->removeAllChildren();  // safe from a click handler: the stage holds the button
}

bool DesktopLinks::open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
                        const std::string& target) {
  std::string url = buildSafeUrl(address, query);
  if (url.empty()) {
    // The report says whether the address was unset or rejected, but does not print it.
    debug_ << "link refused: not a plain https address (" << (address.empty() ? "unset" : "rejected") << ")\n";
    return false;
  }
  // The system opens it in a browser; no shell ever sees the address.
  if (SDL_OpenURL(url.c_str()) != 0) {
    debug_ << "link could not be opened: " << SDL_GetError() << "\n";
    return false;
  }
  return true;
}

// ---- Platform ------------------------------------------------------------------------------

WindowPlace fitWindow(const SDL_Rect& usable, const FrameSize& frame, int askedW, int askedH) {
  // A width without a height, or the reverse, counts as no size asked for.
  const bool asked = askedW > 0 && askedH > 0;
  const double w = asked ? askedW : Stage::kWidth, h = asked ? askedH : Stage::kHeight;
  // Kept at 1 or more, so a frame larger than the usable area cannot make the scale zero or
  // negative.
  const double roomW = std::max(1, usable.w - frame.left - frame.right);
  const double roomH = std::max(1, usable.h - frame.top - frame.bottom);
  // Never above 1, so nothing is enlarged. Asking for 1000 by 1200 with 1920 by 900 free gives 900
  // / 1200 = 0.75, a window of 750 by 900. The default 500 by 600 with 1920 by 500 free gives 500
  // * 0.9 / 600 = 0.75, a window of 375 by 450.
  const double scale = asked ? std::min({1.0, roomW / w, roomH / h}) : std::min({1.0, roomW * 0.9 / w, roomH * 0.9 / h});
  WindowPlace p;
  p.w = std::max(1, static_cast<int>(w * scale));
  p.h = std::max(1, static_cast<int>(h * scale));
  // Scaling the default size down is not reported, as nobody asked for that size.
  p.shrunk = asked && scale < 1;
  // SDL positions the client area, not the frame, so the frame's left and top are added before
  // centring in the room that remains.
  p.x = usable.x + frame.left + (static_cast<int>(roomW) - p.w) / 2;
  p.y = usable.y + frame.top + (static_cast<int>(roomH) - p.h) / 2;
  return p;
}

std::string videoDriverOrder(const std::vector<std::string>& compiled, const char* waylandSocket,
                             const char* waylandDisplay, const char* runtimeDir) {
  auto set = [](const char* v) { return v && v[0]; };
  // WAYLAND_DISPLAY is enough by itself only as an absolute path. A bare name such as wayland-0 is
  // looked up in XDG_RUNTIME_DIR, so that directory decides.
  const bool wayland = set(waylandSocket) || (set(waylandDisplay) && waylandDisplay[0] == '/') ||
                       (runtimeDir && runtimeDir[0] == '/');
  // The given order is kept: x11, wayland, offscreen, dummy becomes "x11,wayland", or "x11" when
  // Wayland cannot connect.
  std::string order;
  for (const std::string& d : compiled) {
    if (d == "offscreen" || d == "dummy" || (d == "wayland" && !wayland)) continue;
    order += (order.empty() ? "" : ",") + d;
  }
  return order;
}

DesktopPlatform::DesktopPlatform(Options opt)
    : library(opt.report ? opt.report : &std::cerr),
      random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      debug_(opt.report ? *opt.report : std::cerr),
      notices_(opt.notices) {
  std::string err;
  if (opt.settingsText) settings = Settings::parse(*opt.settingsText, opt.settingsPath, &err);
  else if (!opt.settingsPath.empty()) settings = Settings::load(opt.settingsPath, &err, true);  // must be there
  else if (std::string why, path = defaultSettingsPath(&why); !path.empty()) settings = Settings::load(path, &err);
  else debug_ << "no settings file is read: " << why << " (--settings FILE names one)\n";
  if (!err.empty()) debug_ << err;
  std::string noFolder;
  const std::string saveDir = opt.saveDir.empty() ? defaultStoreFolder(&noFolder) : opt.saveDir;
  if (!saveDir.empty()) {
    store = makeFileStore(saveDir, &debug_);
  } else {
    // Nowhere to save: play on, told from the start as any other folder that cannot be used.
    auto unsaved = std::make_unique<MemoryStore>(&debug_);
    unsaved->failFromStart(noFolder + " (--save-dir DIR saves in DIR)");
    store = std::move(unsaved);
  }
  advert = std::make_unique<DesktopAdvert>(time);
  links = std::make_unique<DesktopLinks>(debug_);
  pf_ = std::make_unique<Platform>(Platform{stage, library, time, mixer, *store, *advert, rating, *links, app,
                                            random, settings, debug_});
  stage.debug = &debug_;
  time.onDisplayFrame = [this] { stage.advanceFrame(); };
  openWindow(opt);
}

void DesktopPlatform::openWindow(const Options& opt) {
  // Only a driver the player named may be one that shows nothing (tests, CI): with no
  // display the game must say so rather than run unseen.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool named = asked && asked[0];
  if (!named) {
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) compiled.emplace_back(SDL_GetVideoDriver(i));
    const std::string order = videoDriverOrder(compiled, std::getenv("WAYLAND_SOCKET"),
                                               std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
  }
  const int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!named) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (init != 0) {
    auto env = [](const char* name) {
      const char* v = std::getenv(name);
      return std::string(name) + (v && v[0] ? std::string("=") + v : " unset");
    };
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (named)
      error_ = std::string("the video driver SDL_VIDEODRIVER names (") + asked + "): " + SDL_GetError();
    else if (!(display && display[0]) && !(wayland && wayland[0]))
      error_ = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else
      error_ = "no display to show it on (" + env("DISPLAY") + ", " + env("WAYLAND_DISPLAY") + ", " +
               env("XDG_RUNTIME_DIR") + "): " + SDL_GetError();
    return;
  }
  sdlInit_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  if (invisible && !named) {
    error_ = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
    return;
  }
  if (notices_) *notices_ << "video driver: " << (driver ? driver : "none") << "\n";
  SDL_Rect usable{0, 0, 0, 0};
  const bool haveScreen = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (!haveScreen) usable = {0, 0, 1 << 14, 1 << 14};  // no screen to fit: as asked
  WindowPlace place = fitWindow(usable, {}, opt.windowW, opt.windowH);
  window_ = SDL_CreateWindow("Lumen Drift", place.x, place.y, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  // The window manager's frame is known once the window is up: make room for it as well.
  FrameSize frame;
  if (haveScreen && SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
      (frame.top | frame.left | frame.bottom | frame.right) != 0) {
    const WindowPlace framed = fitWindow(usable, frame, opt.windowW, opt.windowH);
    if (framed.w != place.w || framed.h != place.h) SDL_SetWindowSize(window_, framed.w, framed.h);
    SDL_SetWindowPosition(window_, framed.x, framed.y);
    place = framed;
  }
  if (place.shrunk)
    debug_ << "a " << opt.windowW << "x" << opt.windowH << " window does not fit the screen (" << usable.w << "x"
           << usable.h << " free): opened at " << place.w << "x" << place.h << ", the same shape\n";
  if (notices_)
    *notices_ << "screen: " << usable.w << "x" << usable.h << " free at (" << usable.x << ", " << usable.y
              << "); window: " << place.w << "x" << place.h << " at (" << place.x << ", " << place.y << ")\n";
  // Without a screen (CI, tests) or a GPU device there is no GPU to ask for: draw in software
  // straight away, and never load GL (its CPU rasteriser alone is over 50 MiB), unless the
  // player named a renderer.
  const char* namedRenderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool noGpu = !invisible && !(namedRenderer && namedRenderer[0]) && !gpuDevicePresent();
  if (noGpu && notices_) *notices_ << "no GPU device: using the software renderer\n";
  renderer_ = createRenderer(window_, invisible || noGpu, debug_, notices_);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  if (rendererName(renderer_).rfind("opengl", 0) == 0)
    flushGl_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  scene_ = std::make_unique<SceneRenderer>(renderer_);
  if (!scene_->fontsReady()) debug_ << "text disabled: SDL2_ttf did not start\n";
  if (opt.audio) {
    std::string why;
    audio_ = openSound(mixer, &why);
    if (!audio_) {
      debug_ << "no sound device: the game plays silent\n";
      if (notices_) *notices_ << "sound: " << why << "\n";
    }
  }
}

DesktopPlatform::~DesktopPlatform() {
  audio_.reset();  // stop the callback before the mixer goes
  stage.root()->removeAllChildren();
  rating.overlay().root()->removeAllChildren();
  notice_.root()->removeAllChildren();
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInit_) SDL_Quit();
}

void DesktopPlatform::windowToStage(double wx, double wy, double& sx, double& sy) const {
  int w = 0, h = 0;
  // Mouse events use window points, not the pixels drawFrame() asks for; on a high-DPI screen the
  // two differ. In a 1000 by 1200 window, point (500, 600) is stage point (250, 300).
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  ExactFit fit{static_cast<double>(w), static_cast<double>(h)};
  fit.toStage(wx, wy, sx, sy);
}

void DesktopPlatform::pressKey(Key k) {
  // The game's handler comes first, and returning true keeps the game running. With no handler, or
  // on false, Back and Home exit with code 0 and other keys do nothing.
  bool suppressed = app.onKey ? app.onKey(k) : false;
  if (!suppressed && (k == Key::Back || k == Key::Home)) app.exit(0);
}

void DesktopPlatform::handle(const SDL_Event& e) {
  // Chosen once per event, so the click that closes the dialog does not reach the game as well.
  Stage& target = rating.open() ? rating.overlay() : stage;
  double sx = 0, sy = 0;
  switch (e.type) {
    case SDL_QUIT:
      // Sent as Home so that the game's handler runs before the end. If it has already called
      // exit(), its exit code is kept.
      pressKey(Key::Home);
      // Closing the window always ends the run, whatever the game answered.
      if (!app.quit) app.exit(0);
      break;
    case SDL_KEYDOWN:
      // A held key repeats this event; only the first press counts, so holding Escape does not go
      // back several times.
      if (e.key.repeat) break;
      pressKey(e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ? Key::Back : Key::Other);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come this way too, since SDL by default also reports them as the left button.
      if (e.button.button != SDL_BUTTON_LEFT) break;
      windowToStage(e.button.x, e.button.y, sx, sy);
      target.pointerDown(sx, sy);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      windowToStage(e.button.x, e.button.y, sx, sy);
      target.pointerUp(sx, sy);
      break;
    case SDL_MOUSEMOTION:
      windowToStage(e.motion.x, e.motion.y, sx, sy);
      target.pointerMove(sx, sy);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && app.onActivate) app.onActivate();
      break;
    default:
      break;
  }
}

void DesktopPlatform::drawFrame() {
  drawStarted_ = drawEnded_ = SDL_GetPerformanceCounter();
  if (!renderer_ || !scene_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  ExactFit fit{static_cast<double>(ow), static_cast<double>(oh)};
  scene_->render(stage, fit);
  if (rating.open()) scene_->draw(*rating.overlay().root(), fit);
  if (const std::string failure = store->saveFailure(); !failure.empty()) {
    if (failure != noticeFor_) buildSaveNotice(failure);
    scene_->draw(*notice_.root(), fit);
  } else if (!noticeFor_.empty()) {
    noticeFor_.clear();
    notice_.root()->removeAllChildren();
  }
  if (flushGl_) {
    // The frame goes to the driver now, so it is filled while the loop sleeps to its present
    // (on a CPU rasteriser, by its threads) rather than inside the present, where it made
    // the present late on a busy frame.
    SDL_RenderFlush(renderer_);
    flushGl_();
  }
  drawEnded_ = SDL_GetPerformanceCounter();
}

// A strip along the bottom of the field: the player learns that progress is not being kept
// without losing sight of the game. Drawn only while saves fail.
void DesktopPlatform::buildSaveNotice(const std::string& failure) {
  noticeFor_ = failure;
  notice_.root()->removeAllChildren();
  auto strip = Clip::make();
  strip->y = Stage::kHeight - kNoticeHeight;
  strip->mouseEnabled = false;
  strip->graphics().beginFill(0x1A0A12, 0.85);
  strip->graphics().drawRect(0, 0, Stage::kWidth, kNoticeHeight);
  strip->graphics().endFill();
  auto title = Clip::makeText("title", Stage::kWidth, 18,
                              {.size = 13, .rgb = 0xFF7A5C, .align = TextAlign::Center, .bold = true},
                              "Progress is not being saved");
  title->y = 3;
  strip->addChild(title);
  constexpr std::size_t kMostShown = 90;
  std::string why = failure.size() > kMostShown ? failure.substr(0, kMostShown - 3) + "..." : failure;
  auto reason = Clip::makeText("reason", Stage::kWidth, 16, {.size = 10, .rgb = 0xC8D2E6, .align = TextAlign::Center}, why);
  reason->y = 21;
  strip->addChild(reason);
  notice_.root()->addChild(strip);
}

void DesktopPlatform::presentFrame() {
  if (!renderer_ || !scene_) return;
  SDL_RenderPresent(renderer_);
  // LD_FRAME_LOG=FILE: when each frame was presented, how long it took to draw, how long its
  // ticks took and how long the present took (ms, a line a frame), to measure the gaps.
  static std::FILE* frameLog = [] {
    // Read once, at the first present of the process; if the variable is unset or the file cannot
    // be opened, logging stays off.
    const char* path = std::getenv("LD_FRAME_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (frameLog) {
    const Uint64 t1 = SDL_GetPerformanceCounter();
    const double ms = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto span = [ms](Uint64 a, Uint64 b) { return static_cast<double>(b - a) * ms; };
    std::fprintf(frameLog, "%.3f %.3f %.3f %.3f\n", static_cast<double>(t1) * ms, span(drawStarted_, drawEnded_),
                 span(ticksStarted_, drawStarted_), span(drawEnded_, t1));
    // Flushed line by line, so a run that ends abruptly still leaves its log.
    std::fflush(frameLog);
  }
}

namespace {
// Sleeps to a point on the clock rather than for a span, so time spent getting here is not added.
void sleepUntil(DesktopClock::time_point t) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  const timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}
}  // namespace

int DesktopPlatform::run() {
  if (!ok()) return 1;
  using std::chrono::duration;
  using std::chrono::duration_cast;
  const duration<double, std::milli> period(TimeService::kFrameMs);
  const DesktopClock::time_point start = DesktopClock::now();
  std::int64_t done = 0;  // ticks run; tick n is due at start + n * period
  auto due = [&](std::int64_t n) {
    return start + duration_cast<DesktopClock::duration>(period * static_cast<double>(n));
  };
  while (!app.quit) {
    // Asleep until the tick is due, then everything that came meanwhile, in order: input
    // reaches the game before the tick it can change, and the loop makes no calls between.
    sleepUntil(due(done + 1));
    ++passes_;
    SDL_Event e;
    while (!app.quit && SDL_PollEvent(&e)) handle(e);
    if (app.quit) break;
    const DesktopClock::time_point now = DesktopClock::now();
    ticksStarted_ = SDL_GetPerformanceCounter();
    int ran = 0;
    while (now >= due(done + 1) && ran < 3) {
      time.advanceFrame();  // the tick, then its display frame
      ++done;
      ++ran;
      if (app.quit) break;
    }
    // Too far behind (a stall, a breakpoint): let the missed ticks go rather than race.
    if (now >= due(done + 1)) done = static_cast<std::int64_t>(duration<double, std::milli>(now - start) / period);
    if (ran > 0 && !app.quit) {
      drawFrame();
      sleepUntil(due(done) + duration_cast<DesktopClock::duration>(duration<double, std::milli>(kPresentDelayMs)));
      presentFrame();
    }
  }
  return app.exitCode;
}

}  // namespace plat::sdl
