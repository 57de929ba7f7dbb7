#include <gtest/gtest.h>
#include <filesystem>
#include "platform/sdl/desktop.hpp"

using plat::Clip;

namespace {
struct Desk {
  std::filesystem::path dir;
  std::unique_ptr<plat::sdl::DesktopPlatform> d;
  Desk(int w, int h) {
    char tmpl[] = "/tmp/ld-desk-XXXXXX";
    dir = mkdtemp(tmpl);
    plat::sdl::DesktopPlatform::Options o;
    o.saveDir = (dir / "saves").string();
    o.settingsPath = (dir / "none.conf").string();
    o.windowW = w;
    o.windowH = h;
    o.audio = false;
    d = std::make_unique<plat::sdl::DesktopPlatform>(o);
  }
  ~Desk() {
    d.reset();
    std::filesystem::remove_all(dir);
  }
};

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
  const Case cases[] = {{1000, 600, 500, 300, 250, 300}, {250, 900, 125, 900, 250, 600}};
  for (const auto& c : cases) {
    Desk desk(c.w, c.h);
    ASSERT_TRUE(desk.d->ok()) << desk.d->error();
    int w = 0, h = 0;
    SDL_GetWindowSize(desk.d->window(), &w, &h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    int clicks = 0;
    auto b = Clip::make();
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
  desk.d->stage.onPress = [&] { ++gamePresses; };
  pf.rating.create("Rate Lumen Drift", "Rate Now", "Ask Me Later", 0, 0);
  pf.rating.show();
  ASSERT_TRUE(desk.d->rating.open());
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
  desk.d->time.advance(1500);
  EXPECT_TRUE(failed);
}

// Without a display SDL would pick a driver that shows nothing: the game must refuse to run.
TEST(DesktopWindow, WithoutADisplayItSaysSoInsteadOfRunningUnseen) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names) {
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    unsetenv(n);
  }
  Desk desk(500, 600);
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  if (desk.d->ok()) GTEST_SKIP() << "a real video driver works here without a display";
  EXPECT_NE(desk.d->error().find("no display"), std::string::npos) << desk.d->error();
  EXPECT_EQ(desk.d->run(), 1);
}

TEST(DesktopStore, SavesGoToTheChosenFolder) {
  Desk desk(500, 600);
  ASSERT_TRUE(desk.d->platform().store.open("rec").set("k", plat::Value::ofWhole(3)));
  EXPECT_TRUE(std::filesystem::exists(desk.dir / "saves" / "rec.json"));
}

TEST(DesktopLoop, RunsTicksWithTheirFramesUntilTheGameExits) {
  Desk desk(500, 600);
  ASSERT_TRUE(desk.d->ok()) << desk.d->error();
  auto timer = desk.d->time.createTimer(plat::TimeService::kFrameMs, 0);
  int ticks = 0;
  std::vector<std::int64_t> framesAtTick;
  timer->onTick = [&] {
    framesAtTick.push_back(desk.d->stage.framesRun());
    if (++ticks == 6) desk.d->app.exit(7);
  };
  timer->start();
  EXPECT_EQ(desk.d->run(), 7);
  ASSERT_EQ(ticks, 6);
  // Every tick sees the frames of the ticks before it: one frame per tick, after the tick.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(framesAtTick[i], i);
}

TEST(DesktopRenderer, OpenGlOnTheCpuIsToldFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  };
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
