#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include "platform/sdl/desktop.hpp"

using plat::Clip;

namespace {
struct Desk {
  std::filesystem::path dir;
  std::ostringstream report;  // what it says
  std::unique_ptr<plat::sdl::DesktopPlatform> d;
  Desk(int w, int h, bool audio = false) {
    char tmpl[] = "/tmp/ld-desk-XXXXXX";
    dir = mkdtemp(tmpl);
    plat::sdl::DesktopPlatform::Options o;
    o.saveDir = (dir / "saves").string();
    o.settingsPath = (dir / "empty.conf").string();
    std::ofstream(o.settingsPath).close();
    o.report = &report;
    o.windowW = w;
    o.windowH = h;
    o.audio = audio;
    d = std::make_unique<plat::sdl::DesktopPlatform>(o);
  }
  ~Desk() {
    d.reset();
    std::filesystem::remove_all(dir);
  }
};

// What the process itself writes on fd 2 (the libraries' output) while `f` runs.
template <class F>
std::string stderrDuring(F&& f) {
  std::FILE* caught = std::tmpfile();
  if (!caught) return "(no temporary file)";
  std::fflush(stderr);
  const int stderrFd = ::dup(2);
  ::dup2(::fileno(caught), 2);
  f();
  std::fflush(stderr);
  ::dup2(stderrFd, 2);
  ::close(stderrFd);
  std::string printed(4096, '\0');
  std::rewind(caught);
  printed.resize(std::fread(printed.data(), 1, printed.size(), caught));
  std::fclose(caught);
  return printed;
}

// Environment variables put back as they were however a test ends.
struct KeptEnv {
  std::vector<std::pair<const char*, std::optional<std::string>>> kept;
  KeptEnv(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      kept.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~KeptEnv() {
    for (const auto& [n, v] : kept) v ? setenv(n, v->c_str(), 1) : unsetenv(n);
  }
};

// Keeps every library loaded now in the process to its end, though SDL lets go of them: what
// a graphics driver allocated stays reachable from a library still there, not a leak.
void pinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// SDL_Event is a union, so the coordinates go in through the member that matches the type.
// Anything other than motion is filled in as a left-button event.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}
}  // namespace

TEST(DesktopWindow, PointerMapsToTheStageUnderExactFitAtTwoSizes) {
  struct Case { int w, h, wx, wy; double sx, sy; };
  // Each axis scales on its own to the 500 x 600 stage. In the 1000 x 600 window, x = 500 gives
  // 500 * 500 / 1000 = 250 and y stays 300; in the 250 x 700 one, x = 125 gives 250 and y = 700
  // gives 600, the stage's bottom edge.
  const Case cases[] = {{1000, 600, 500, 300, 250, 300}, {250, 700, 125, 700, 250, 600}};
  for (const auto& c : cases) {
    Desk desk(c.w, c.h);
    ASSERT_TRUE(desk.d->ok()) << desk.d->error();
    int w = 0, h = 0;
    SDL_GetWindowSize(desk.d->window(), &w, &h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    EXPECT_EQ(desk.report.str(), "") << "a window the screen holds opens without a word";
    int clicks = 0;
    auto b = Clip::make();
    // Centres the 10 x 10 button on the expected stage point, so a wrong mapping misses it and no
    // click is counted.
    b->x = c.sx - 5;
    b->y = c.sy - 5;
    b->graphics().drawRect(0, 0, 10, 10);
    b->onClick([&] { ++clicks; });
    desk.d->stage.root()->addChild(b);
    desk.d->handle(mouse(SDL_MOUSEBUTTONDOWN, c.wx, c.wy));
    EXPECT_NEAR(desk.d->stage.pointerX(), c.sx, 1e-9);
    EXPECT_NEAR(desk.d->stage.pointerY(), c.sy, 1e-9);
    desk.d->handle(mouse(SDL_MOUSEBUTTONUP, c.wx, c.wy));
    EXPECT_EQ(clicks, 1);

    // After a resize the same stage point sits elsewhere in the window.
    SDL_SetWindowSize(desk.d->window(), c.w * 2, c.h);
    // Only the width doubled, so doubling the window x must lead back to the same stage x: 1000 *
    // 500 / 2000 = 250.
    desk.d->handle(mouse(SDL_MOUSEMOTION, c.wx * 2, c.wy));
    EXPECT_NEAR(desk.d->stage.pointerX(), c.sx, 1e-9);
    desk.d->renderNow();  // draws at the new size without complaint
  }
}

TEST(DesktopWindow, EscapeIsBackAndClosingIsHome) {
  Desk desk(500, 600);
  ASSERT_TRUE(desk.d->ok()) << desk.d->error();
  std::vector<plat::Key> keys;
  desk.d->app.onKey = [&](plat::Key k) {
    keys.push_back(k);
    // True means handled. That keeps Escape from quitting, but must not stop SDL_QUIT below.
    return true;  // the game swallows everything
  };
  desk.d->handle(key(SDLK_a));
  desk.d->handle(key(SDLK_ESCAPE));
  EXPECT_FALSE(desk.d->app.quit);
  SDL_Event q{};
  q.type = SDL_QUIT;
  desk.d->handle(q);
  EXPECT_EQ(keys, (std::vector<plat::Key>{plat::Key::Other, plat::Key::Back, plat::Key::Home}));
  EXPECT_TRUE(desk.d->app.quit);  // closing the window always ends the run

  int activations = 0;
  desk.d->app.onActivate = [&] { ++activations; };
  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  desk.d->handle(f);
  EXPECT_EQ(activations, 1);
}

TEST(DesktopServices, LinksRatingAndAdvert) {
  Desk desk(500, 600);
  ASSERT_TRUE(desk.d->ok()) << desk.d->error();
  auto& pf = desk.d->platform();
  EXPECT_FALSE(pf.links.open("http://example.org", {}, "_blank"));
  EXPECT_FALSE(pf.links.open("https://example.org/a;reboot", {}, "_blank"));
  EXPECT_FALSE(pf.links.open("", {{"ref", "x"}}, "_blank"));

  // The dialog takes the pointer while open; its later button closes it.
  int gamePresses = 0;
  // Counts presses that get past the dialog to the game; the count must still be 0 after the
  // dialog has closed.
  desk.d->stage.onPress = [&] { ++gamePresses; };
  pf.rating.create("Rate Lumen Drift", "Rate Now", "Ask Me Later", 0, 0);
  pf.rating.show();
  ASSERT_TRUE(desk.d->rating.open());
  // The window has the stage's own size, so (360, 350) names the same point here and in the mouse
  // events below.
  auto later = desk.d->rating.overlay().buttonAt(360, 350);
  ASSERT_NE(later, nullptr);
  desk.d->handle(mouse(SDL_MOUSEBUTTONDOWN, 360, 350));
  desk.d->handle(mouse(SDL_MOUSEBUTTONUP, 360, 350));
  EXPECT_FALSE(desk.d->rating.open());
  EXPECT_EQ(gamePresses, 0);

  bool failed = false;
  pf.advert.onFailedToReceive = [&] { failed = true; };
  pf.advert.init("");
  pf.advert.showBottomCenter();
  EXPECT_FALSE(failed);  // later, as a network answer would come
  // The failure is delivered through the time service, so it arrives only once that clock is moved
  // on.
  desk.d->time.advance(1500);
  EXPECT_TRUE(failed);
}

// Without a display SDL would pick a driver that shows nothing: the game must refuse to run.
TEST(DesktopWindow, WithoutADisplayItSaysSoInsteadOfRunningUnseen) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) {
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    unsetenv(n);
  }
  // What the video libraries' probes print goes to the process's stderr, not to our stream.
  std::unique_ptr<Desk> desk;
  const std::string printed = stderrDuring([&] { desk = std::make_unique<Desk>(500, 600); });
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  if (desk->d->ok()) GTEST_SKIP() << "a real video driver works here without a display";
  EXPECT_EQ(desk->d->error(), "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  EXPECT_EQ(printed, "") << "nothing before our own message";
  EXPECT_EQ(desk->d->run(), 1);
}

// No sound to be had: one line of ours, none of the sound library's (ALSA prints its own
// errors on stderr for a device it cannot open), and the game still runs.
TEST(DesktopSound, WithoutASoundDeviceItSaysSoOnceInItsOwnWords) {
  struct Case {
    const char *driver, *device;
  };
  const Case cases[] = {{"alsa", "no-such-card"}, {"no-such-driver", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    const KeptEnv env{"SDL_AUDIODRIVER", "AUDIODEV"};
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("AUDIODEV", c.device, 1);
    std::unique_ptr<Desk> desk;
    const std::string printed = stderrDuring([&] { desk = std::make_unique<Desk>(500, 600, true); });
    EXPECT_EQ(printed, "");
    ASSERT_TRUE(desk->d->ok()) << desk->d->error();
    EXPECT_EQ(desk->report.str(), "no sound device: the game plays silent\n");
    desk->d->renderNow();
  }

  // Only while the sound starts: what comes after reaches stderr again.
  const std::string printed = stderrDuring([] {
    {
      plat::sdl::QuietStderr quiet;
      std::fputs("noise\n", stderr);
    }
    std::fputs("ours\n", stderr);
  });
  EXPECT_EQ(printed, "ours\n");
}

TEST(DesktopStore, SavesGoToTheChosenFolder) {
  Desk desk(500, 600);
  // Desk does not create the "saves" folder, so the platform has to make it; the store's name
  // becomes the file's name.
  ASSERT_TRUE(desk.d->platform().store.open("rec").set("k", plat::Value::ofWhole(3)));
  EXPECT_TRUE(std::filesystem::exists(desk.dir / "saves" / "rec.json"));
}

// On the renderer a window without a GPU gets, and on OpenGL as a player with a graphics card
// gets it (each frame handed to the driver once drawn), with a drawing large enough to go to
// the card as triangles moving every tick.
TEST(DesktopLoop, RunsTicksWithTheirFramesUntilTheGameExits) {
  for (const char* named : {"", "opengl"}) {
    SCOPED_TRACE(*named ? named : "none named");
    const KeptEnv env{"SDL_RENDER_DRIVER"};
    if (*named) setenv("SDL_RENDER_DRIVER", named, 1);
    Desk desk(1000, 1200);
    ASSERT_TRUE(desk.d->ok()) << desk.d->error();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(desk.d->window()), &info), 0);
    EXPECT_STREQ(info.name, *named ? named : "software");
    pinLoadedLibraries();
    auto disc = Clip::make();
    disc->graphics().beginFill(0x3060A0, 1);
    disc->graphics().drawCircle(0, 0, 200);
    disc->graphics().endFill();
    desk.d->stage.root()->addChild(disc);
    auto timer = desk.d->time.createTimer(plat::TimeService::kFrameMs, 0);
    int ticks = 0;
    std::vector<std::int64_t> framesAtTick;
    timer->onTick = [&] {
      framesAtTick.push_back(desk.d->stage.framesRun());
      disc->x = 250 + ticks * 7.5;
      disc->y = 300;
      if (++ticks == 6) desk.d->app.exit(7);
    };
    timer->start();
    EXPECT_EQ(desk.d->run(), 7);
    ASSERT_EQ(ticks, 6);
    // Every tick sees the frames of the ticks before it: one frame per tick, after the tick.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(framesAtTick[i], i);
  }
}

// The loop sleeps to each tick instead of spinning on the event queue, and what came while it
// slept reaches the game before the tick.
TEST(DesktopLoop, SleepsToEachTickAndHandlesInputBeforeIt) {
  Desk desk(500, 600);
  ASSERT_TRUE(desk.d->ok()) << desk.d->error();
  auto timer = desk.d->time.createTimer(plat::TimeService::kFrameMs, 0);
  struct Push {
    std::int64_t pass;
    int x;
  };
  std::vector<Push> pushed;
  int ticks = 0;
  timer->onTick = [&] {
    // A loop that fell behind runs several ticks a pass: those see the input of passes before.
    const std::int64_t pass = desk.d->loopPasses();
    const Push* seen = nullptr;
    for (const Push& p : pushed)
      if (p.pass < pass) seen = &p;
    if (seen) {
      EXPECT_DOUBLE_EQ(desk.d->stage.pointerX(), seen->x) << "tick " << ticks;
    }
    pushed.push_back({pass, 100 + ticks * 10});
    SDL_Event m = mouse(SDL_MOUSEMOTION, pushed.back().x, 300);
    SDL_PushEvent(&m);  // arrives while the loop sleeps
    if (++ticks == 8) {
      SDL_Event q{};
      q.type = SDL_QUIT;
      SDL_PushEvent(&q);
    }
  };
  timer->start();
  EXPECT_EQ(desk.d->run(), 0);
  EXPECT_EQ(ticks, 8) << "the window's close ends the run before another tick";
  EXPECT_LE(desk.d->loopPasses(), 9) << "woke between ticks";
}

TEST(DesktopRenderer, OpenGlOnTheCpuIsToldFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  };
  // One GPU row mentions LLVM too, so that word alone must not count as a CPU renderer, and
  // "SWRAST" must be found in capitals and late in the name. Null and empty names both count as
  // not CPU.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics (SWRAST)", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::sdl::softwareGl(c.glRenderer), c.cpu) << (c.glRenderer ? c.glRenderer : "null");
}

TEST(DesktopRenderer, AGpuIsOnlyAskedForWhereThereIsADeviceToDrawThrough) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // under a stand-in for /dev
    bool gpu;
  };
  const Case cases[] = {
      {"no dri folder", {"null", "tty0"}, false},
      {"a dri folder without devices", {"dri/by-path/x"}, false},
      {"a render node", {"dri/renderD128"}, true},
      {"a card", {"dri/card0"}, true},
      {"the NVIDIA driver's own nodes", {"nvidiactl", "nvidia0"}, true},
  };
  for (const Case& c : cases) {
    char tmpl[] = "/tmp/ld-dev-XXXXXX";
    const std::filesystem::path dev = mkdtemp(tmpl);
    for (const std::string& f : c.files) {
      std::filesystem::create_directories((dev / f).parent_path());
      std::ofstream(dev / f).close();
    }
    EXPECT_EQ(plat::sdl::gpuDevicePresent(dev), c.gpu) << c.name;
    std::filesystem::remove_all(dev);
  }
  EXPECT_FALSE(plat::sdl::gpuDevicePresent("/nonexistent-dev"));
}

TEST(DesktopWindow, FitsTheUsableScreenKeepingItsShape) {
  struct Case {
    const char* name;
    SDL_Rect usable;
    plat::sdl::FrameSize frame;
    int askedW, askedH;
    plat::sdl::WindowPlace place;
  };
  // Second row traced: the top is 28 + 30 = 58, the height left is 996 - 30 - 2 = 964, the width
  // is 964 * 5 / 6 = 803, and x is 2 + (1280 - 4 - 803) / 2 = 238. `shrunk` reports only a cut to
  // a size that was asked for, so the nine-tenths default leaves it false.
  const Case cases[] = {
      {"taller than the screen", {0, 0, 1280, 1024}, {}, 1000, 1200, {213, 0, 853, 1024, true}},
      {"below a top panel, with a title bar", {0, 28, 1280, 996}, {30, 2, 2, 2}, 1000, 1200, {238, 58, 803, 964, true}},
      {"wider than the screen", {0, 0, 1280, 1024}, {}, 2560, 600, {0, 362, 1280, 300, true}},
      {"on a second screen", {1920, 0, 1280, 1024}, {}, 500, 600, {2310, 212, 500, 600, false}},
      {"exactly the screen", {0, 0, 1024, 768}, {}, 1024, 768, {0, 0, 1024, 768, false}},
      {"not asked: the stage", {0, 0, 1920, 1080}, {}, 0, 0, {710, 240, 500, 600, false}},
      {"not asked, a small screen: nine tenths of it", {0, 0, 800, 600}, {}, 0, 0, {175, 30, 450, 540, false}},
      {"a screen smaller than any window", {0, 0, 40, 30}, {}, 500, 600, {7, 0, 25, 30, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::sdl::WindowPlace p = plat::sdl::fitWindow(c.usable, c.frame, c.askedW, c.askedH);
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.w, c.place.w);
    EXPECT_EQ(p.h, c.place.h);
    EXPECT_EQ(p.shrunk, c.place.shrunk);
    // Inside the usable area with its frame, and of the shape asked for.
    EXPECT_GE(p.x - c.frame.left, c.usable.x);
    EXPECT_GE(p.y - c.frame.top, c.usable.y);
    EXPECT_LE(p.x + p.w + c.frame.right, c.usable.x + c.usable.w);
    EXPECT_LE(p.y + p.h + c.frame.bottom, c.usable.y + c.usable.h);
    const double asked = c.askedW > 0 ? static_cast<double>(c.askedW) / c.askedH : 5.0 / 6.0;
    // Whole-pixel sides bend the shape a little: 853 / 1024 is 0.8330 against 0.8333, within 2 /
    // 1024.
    EXPECT_NEAR(static_cast<double>(p.w) / p.h, asked, 2.0 / p.h);
  }
}

TEST(DesktopWindow, VideoDriversTriedAreOnlyOnesThatCanShowTheGame) {
  const std::vector<std::string> compiled = {"x11", "wayland", "KMSDRM", "offscreen", "dummy"};
  struct Case {
    const char* name;
    const char *socket, *display, *runtime;
    std::string order;
  };
  // Wayland stays in the list if a socket is handed over, the display is an absolute path, or the
  // runtime folder is one. A bare display name is not enough, and empty values count as unset.
  // "offscreen" and "dummy" are dropped in every row, and the rest keep their compiled order.
  const Case cases[] = {
      {"a Wayland session", nullptr, "wayland-0", "/run/user/1000", "x11,wayland,KMSDRM"},
      {"a runtime folder to look in", nullptr, nullptr, "/run/user/1000", "x11,wayland,KMSDRM"},
      {"a socket handed over", "5", nullptr, nullptr, "x11,wayland,KMSDRM"},
      {"a display path", nullptr, "/run/wl/wayland-1", nullptr, "x11,wayland,KMSDRM"},
      {"a display name with nowhere to find it", nullptr, "wayland-0", nullptr, "x11,KMSDRM"},
      {"nothing at all", nullptr, nullptr, nullptr, "x11,KMSDRM"},
      {"a runtime folder that is no path", nullptr, nullptr, "run", "x11,KMSDRM"},
      {"empty values", "", "", "", "x11,KMSDRM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::sdl::videoDriverOrder(compiled, c.socket, c.display, c.runtime), c.order) << c.name;
}
