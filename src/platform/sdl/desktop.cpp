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

DesktopPlatform::DesktopPlatform(Options opt)
    : library(&std::cerr), random(static_cast<std::uint64_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
  std::string settingsPath = opt.settingsPath.empty() ? defaultSettingsPath() : opt.settingsPath;
  std::string err;
  settings = Settings::load(settingsPath, &err, !opt.settingsPath.empty());  // a named file must be there
  if (!err.empty()) debug_ << err;
  store = makeFileStore(opt.saveDir.empty() ? defaultStoreFolder() : opt.saveDir, &debug_);
  advert = std::make_unique<DesktopAdvert>(time);
  links = std::make_unique<DesktopLinks>(debug_);
  pf_ = std::make_unique<Platform>(Platform{stage, library, time, mixer, *store, *advert, rating, *links, app,
                                            random, settings, debug_});
  stage.debug = &debug_;
  time.onDisplayFrame = [this] { stage.advanceFrame(); };

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  sdlInit_ = true;
  // With no display SDL falls back to a video driver that shows nothing; the game would run
  // unseen. Only a driver asked for by name (tests, CI) may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (invisible && !(asked && std::string(asked) == driver)) {
    error_ = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
    return;
  }
  if (opt.audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debug_ << "no sound: " << SDL_GetError() << "\n";
    opt.audio = false;
  }
  int w = opt.windowW, h = opt.windowH;
  if (w <= 0 || h <= 0) {
    w = static_cast<int>(Stage::kWidth);
    h = static_cast<int>(Stage::kHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
      double s = std::min({1.0, usable.h * 0.9 / h, usable.w * 0.9 / w});
      w = static_cast<int>(w * s);
      h = static_cast<int>(h * s);
    }
  }
  window_ = SDL_CreateWindow("Lumen Drift", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  // Without a screen (CI, tests) there is no GPU to ask for: draw in software straight away.
  const bool headless = invisible;
  if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL for the window surface
  if (!headless) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && cpuRasterised(renderer_)) {
    // OpenGL on the CPU (no GPU) is slower than SDL's own software renderer.
    debug_ << "the accelerated renderer draws on the CPU: using the software renderer\n";
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_);
  if (!scene_->fontsReady()) debug_ << "text disabled: SDL2_ttf did not start\n";
  if (opt.audio) {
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

void DesktopPlatform::renderNow() {
  if (!renderer_ || !scene_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  ExactFit fit{static_cast<double>(ow), static_cast<double>(oh)};
  const Uint64 t0 = SDL_GetPerformanceCounter();
  scene_->render(stage, fit);
  if (rating.open()) scene_->draw(*rating.overlay().root(), fit);
  SDL_RenderPresent(renderer_);
  // LD_FRAME_LOG=FILE: when each frame was presented, how long it took to draw and present,
  // and how long its ticks took (ms, a line a frame), to measure the gaps.
  static std::FILE* frameLog = [] {
    const char* path = std::getenv("LD_FRAME_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (frameLog) {
    const Uint64 t1 = SDL_GetPerformanceCounter();
    const double ms = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    std::fprintf(frameLog, "%.3f %.3f %.3f\n", static_cast<double>(t1) * ms, static_cast<double>(t1 - t0) * ms,
                 static_cast<double>(t0 - ticksStarted_) * ms);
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
    if (ran > 0) renderNow();
    double wait = static_cast<double>(done + 1) * period - elapsedMs();
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait - 0.5));
  }
  return app.exitCode;
}

}  // namespace plat::sdl
