#include "platform/sdl/desktop.hpp"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/viewport.hpp"

namespace plat::sdl {

std::string defaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumen-drift/settings.conf";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.config/lumen-drift/settings.conf";
}

// ---- Services ------------------------------------------------------------------------------

void DesktopAdvert::showBottomCenter() {
  if (!inited_ || reported_) return;
  reported_ = true;
  // Report a little later, as a network would, and never from inside the game's own call.
  time_.delayedCall(1000, [this] {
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
  TextFormat f;
  f.size = 16;
  f.align = TextAlign::Center;
  f.rgb = 0xE8F0FF;
  auto t = Clip::makeText("label", w, 40, f, label);
  t->y = 9;
  t->mouseEnabled = false;
  b->addChild(t);
  return b;
}

// An OpenGL renderer whose GL is a CPU rasteriser. Its context is current once it is made.
bool cpuRasterised(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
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
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (s.find(cpu) != std::string::npos) return true;
  return false;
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
  TextFormat tf;
  tf.size = 22;
  tf.bold = true;
  tf.align = TextAlign::Center;
  tf.rgb = 0x38D6FF;
  auto title = Clip::makeText("title", 380, 34, tf, title_);
  title->y = 24;
  panel->addChild(title);
  TextFormat bf;
  bf.size = 14;
  bf.align = TextAlign::Center;
  bf.rgb = 0x8FA3C0;
  auto body = Clip::makeText("body", 380, 24, bf, "Enjoying the game? Tell others.");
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
  open_ = false;
  overlay_.root()->removeAllChildren();  // safe from a click handler: the stage holds the button
}

bool DesktopLinks::open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
                        const std::string& target) {
  std::string url = buildSafeUrl(address, query);
  if (url.empty()) {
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
  const bool asked = askedW > 0 && askedH > 0;
  const double w = asked ? askedW : Stage::kWidth, h = asked ? askedH : Stage::kHeight;
  const double roomW = std::max(1, usable.w - frame.left - frame.right);
  const double roomH = std::max(1, usable.h - frame.top - frame.bottom);
  const double scale = asked ? std::min({1.0, roomW / w, roomH / h}) : std::min({1.0, roomW * 0.9 / w, roomH * 0.9 / h});
  WindowPlace p;
  p.w = std::max(1, static_cast<int>(w * scale));
  p.h = std::max(1, static_cast<int>(h * scale));
  p.shrunk = asked && scale < 1;
  p.x = usable.x + frame.left + (static_cast<int>(roomW) - p.w) / 2;
  p.y = usable.y + frame.top + (static_cast<int>(roomH) - p.h) / 2;
  return p;
}

std::string videoDriverOrder(const std::vector<std::string>& compiled, const char* waylandSocket,
                             const char* waylandDisplay, const char* runtimeDir) {
  auto set = [](const char* v) { return v && v[0]; };
  const bool wayland = set(waylandSocket) || (set(waylandDisplay) && waylandDisplay[0] == '/') ||
                       (runtimeDir && runtimeDir[0] == '/');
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
  else if (opt.settingsPath.empty()) settings = Settings::load(defaultSettingsPath(), &err);
  else settings = Settings::load(opt.settingsPath, &err, true);  // a named file must be there
  if (!err.empty()) debug_ << err;
  store = makeFileStore(opt.saveDir.empty() ? defaultStoreFolder() : opt.saveDir, &debug_);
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
  bool audio = opt.audio;
  if (audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debug_ << "no sound: " << SDL_GetError() << "\n";
    audio = false;
  }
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
  // Without a screen (CI, tests) there is no GPU to ask for: draw in software straight away.
  renderer_ = createRenderer(window_, invisible, debug_, notices_);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_);
  if (!scene_->fontsReady()) debug_ << "text disabled: SDL2_ttf did not start\n";
  if (audio) {
    audio_ = std::make_unique<AudioOutput>(mixer);
    std::string aerr;
    if (!audio_->open(&aerr)) debug_ << "no sound: " << aerr << "\n";
  }
}

DesktopPlatform::~DesktopPlatform() {
  audio_.reset();  // stop the callback before the mixer goes
  stage.root()->removeAllChildren();
  rating.overlay().root()->removeAllChildren();
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInit_) SDL_Quit();
}

void DesktopPlatform::windowToStage(double wx, double wy, double& sx, double& sy) const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  ExactFit fit{static_cast<double>(w), static_cast<double>(h)};
  fit.toStage(wx, wy, sx, sy);
}

void DesktopPlatform::pressKey(Key k) {
  bool suppressed = app.onKey ? app.onKey(k) : false;
  if (!suppressed && (k == Key::Back || k == Key::Home)) app.exit(0);
}

void DesktopPlatform::handle(const SDL_Event& e) {
  Stage& target = rating.open() ? rating.overlay() : stage;
  double sx = 0, sy = 0;
  switch (e.type) {
    case SDL_QUIT:
      pressKey(Key::Home);
      // Closing the window always ends the run, whatever the game answered.
      if (!app.quit) app.exit(0);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      pressKey(e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ? Key::Back : Key::Other);
      break;
    case SDL_MOUSEBUTTONDOWN:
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
  drawEnded_ = SDL_GetPerformanceCounter();
}

void DesktopPlatform::presentFrame() {
  if (!renderer_ || !scene_) return;
  SDL_RenderPresent(renderer_);
  // LD_FRAME_LOG=FILE: when each frame was presented, how long it took to draw, how long its
  // ticks took and how long the present took (ms, a line a frame), to measure the gaps.
  static std::FILE* frameLog = [] {
    const char* path = std::getenv("LD_FRAME_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (frameLog) {
    const Uint64 t1 = SDL_GetPerformanceCounter();
    const double ms = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto span = [ms](Uint64 a, Uint64 b) { return static_cast<double>(b - a) * ms; };
    std::fprintf(frameLog, "%.3f %.3f %.3f %.3f\n", static_cast<double>(t1) * ms, span(drawStarted_, drawEnded_),
                 span(ticksStarted_, drawStarted_), span(drawEnded_, t1));
    std::fflush(frameLog);
  }
}

int DesktopPlatform::run() {
  if (!ok()) return 1;
  const double period = TimeService::kFrameMs;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  std::int64_t done = 0;  // ticks run; tick n is due at start + n * period
  auto elapsedMs = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq; };
  while (!app.quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      handle(e);
      if (app.quit) break;
    }
    if (app.quit) break;
    double now = elapsedMs();
    ticksStarted_ = SDL_GetPerformanceCounter();
    int ran = 0;
    while (now >= static_cast<double>(done + 1) * period && ran < 3) {
      time.advanceFrame();  // the tick, then its display frame
      ++done;
      ++ran;
      if (app.quit) break;
    }
    // Too far behind (a stall, a breakpoint): let the missed ticks go rather than race.
    if (now >= static_cast<double>(done + 1) * period) done = static_cast<std::int64_t>(now / period);
    if (ran > 0) {
      drawFrame();
      const double early = static_cast<double>(done) * period + kPresentDelayMs - elapsedMs();
      if (early > 1) SDL_Delay(static_cast<Uint32>(early - 0.5));
      presentFrame();
    }
    double wait = static_cast<double>(done + 1) * period - elapsedMs();
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait - 0.5));
  }
  return app.exitCode;
}

}  // namespace plat::sdl
