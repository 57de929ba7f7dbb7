// The renderer a machine with a graphics card gets: a texture a picture, at the window's size.
// Here on Mesa's OpenGL rasterised on the CPU, through SDL's offscreen video driver and EGL,
// so it runs with no display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/desktop.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/renderer.hpp"
#include "sdl/render_support.hpp"
#include "support/game_harness.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory waits in quarantine: resident size says nothing
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long residentKiB() {
  std::ifstream f("/proc/self/status");
  std::string k;
  while (f >> k) {
    if (k == "VmRSS:") {
      long v = 0;
      f >> v;
      return v;
    }
    std::getline(f, k);
  }
  return 0;
}

// Video and the GL library stay loaded to the end: the driver's allocations stay reachable
// from a library still there, rather than leaks from one unloaded.
bool videoWithGl() {
  static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  return loaded;
}

// A window of the offscreen driver with SDL's OpenGL renderer; frames are read back as 0xRRGGBB.
class GlWindow {
 public:
  GlWindow(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    if (!videoWithGl()) {
      error_ = SDL_GetError();
      return;
    }
    // Made as the desktop makes it when the player names OpenGL.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    win_ = SDL_CreateWindow("gl", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    std::ostringstream said;
    if (win_) r_ = plat::sdl::createRenderer(win_, true, said, nullptr);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info{};
    if (!r_ || SDL_GetRendererInfo(r_, &info) != 0 || std::string(info.name) != "opengl") {
      error_ = std::string("no OpenGL renderer: ") + SDL_GetError();
      return;
    }
    scene_ = std::make_unique<plat::sdl::SceneRenderer>(r_);
  }
  ~GlWindow() {
    scene_.reset();
    if (r_) SDL_DestroyRenderer(r_);
    if (win_) SDL_DestroyWindow(win_);
  }
  bool ok() const { return scene_ != nullptr; }
  const std::string& error() const { return error_; }
  plat::sdl::SceneRenderer& scene() { return *scene_; }
  void render(const plat::Stage& stage, bool readBack = true) {
    scene_->render(stage, plat::ExactFit{static_cast<double>(w_), static_cast<double>(h_)});
    if (readBack) SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGB888, px_.data(), w_ * 4);
    SDL_RenderPresent(r_);
  }
  std::uint32_t pixel(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x] & 0xFFFFFF; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  std::vector<std::uint32_t> px_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  std::unique_ptr<plat::sdl::SceneRenderer> scene_;
  std::string error_;
};

int differing(const GlWindow& a, const GlWindow& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Pixels where a channel differs from the software path's by more than a tenth.
int unlikeSoftware(const GlWindow& a, const plat::sdl::OffscreenRenderer& s) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y), q = s.pixel(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)) > 25) {
          ++n;
          break;
        }
    }
  return n;
}

using rendertest::drawAnotherScene;
using rendertest::playBossRush;

}  // namespace

TEST(AcceleratedRenderer, BossRushLooksAsInSoftwareWhateverTheRendererDrewBefore) {
  GameHarness h;
  GameRoot& g = h.game();
  GlWindow everyFrame(500, 600), afterAnother(500, 600);
  ASSERT_TRUE(everyFrame.ok() && afterAnother.ok()) << everyFrame.error();
  drawAnotherScene(200, 120, [&](const plat::Stage& s) { afterAnother.render(s, false); });

  int compared = 0;
  playBossRush(h, 390, [&] { everyFrame.render(h.platform().stage, false); }, [&](int tick) {
    const bool check = tick == 150 || tick == 360 || tick == 390;  // fire, the boss, the strike
    everyFrame.render(h.platform().stage, check);
    if (!check) return;
    SCOPED_TRACE("tick " + std::to_string(tick));
    afterAnother.render(h.platform().stage);
    GlWindow fresh(500, 600);
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    fresh.render(h.platform().stage);
    EXPECT_EQ(differing(fresh, everyFrame), 0);
    EXPECT_EQ(differing(fresh, afterAnother), 0);
    plat::sdl::OffscreenRenderer software;
    software.render(h.platform().stage);
    // The edges of anti-aliased text fall a little differently; everything else is alike.
    EXPECT_LT(unlikeSoftware(fresh, software), 500 * 600 / 100);
    ++compared;
  });
  EXPECT_EQ(compared, 3);
  EXPECT_TRUE(g.bossMode) << "the boss is on the field";
}

// Sprites made and retired every frame (bullets of new colours), and sprites that show a new
// look every frame: sparks at turns of their own and a ring swelling across the screen.
TEST(AcceleratedRenderer, ChurningSpritesKeepTexturesWithinTheBound) {
  GlWindow gl(500, 600);
  ASSERT_TRUE(gl.ok()) << gl.error();
  plat::Stage stage;
  std::vector<plat::ClipPtr> sparks;
  for (int i = 0; i < 40; ++i) {
    auto spark = plat::Clip::make();
    spark->graphics().beginFill(0xFFC040, 0.8);
    spark->graphics().drawRect(-1, -6, 2, 12);
    spark->graphics().endFill();
    stage.root()->addChild(spark);
    sparks.push_back(spark);
  }
  auto ring = plat::Clip::make();
  stage.root()->addChild(ring);
  auto shots = plat::Clip::make();
  stage.root()->addChild(shots);
  long warm = 0;
  std::size_t most = 0;
  for (int frame = 0; frame < 900; ++frame) {
    for (int i = 0; i < 40; ++i) {
      plat::Clip& spark = *sparks[static_cast<std::size_t>(i)];
      spark.x = 20 + (i * 37 + frame * 11) % 460;
      spark.y = 20 + (i * 53 + frame * 7) % 560;
      spark.setRotation(frame * 7.0 + i * 13.0);
    }
    ring->graphics().clear();
    ring->graphics().lineStyle(6, 0x80E0FF, 0.7);
    ring->graphics().drawCircle(250, 300, 40 + (frame % 90) * 4);
    shots->removeAllChildren();
    for (int i = 0; i < 30; ++i) {
      auto shot = plat::Clip::make();
      shot->graphics().beginFill(0x400000u + 0x010203u * static_cast<std::uint32_t>((frame * 30 + i) % 4096), 1);
      shot->graphics().drawCircle(0, 0, 4 + i % 3);
      shot->graphics().endFill();
      shot->x = 250 + 200 * std::sin(i + frame * 0.05);
      shot->y = 300 + 250 * std::cos(i * 0.7 + frame * 0.03);
      shots->addChild(shot);
    }
    // Read back, as a window's present waits: the driver holds no frames queued behind it.
    gl.render(stage);
    most = std::max(most, gl.scene().cacheBytes());
    if (frame == 200) warm = residentKiB();
  }
  EXPECT_LE(most, plat::sdl::SceneRenderer::kCacheBudget);
  EXPECT_GT(gl.scene().picturesMade(), 20000) << "the bound was put to the test";
  if (!kSanitized) {
    EXPECT_LT(residentKiB() - warm, 16 << 10) << "KiB resident more after 700 frames";
  }
}

// A backdrop the size of the window scrolling, then the whole field fading out: through the
// card, neither paints a picture on the CPU (each new place and each step of the fade painted
// and uploaded screenfuls, a frame late). Small drawings still go as pictures.
TEST(AcceleratedRenderer, LargeDrawingsScrollingAndFadingPaintNoPicture) {
  GlWindow gl(1000, 1200);
  ASSERT_TRUE(gl.ok()) << gl.error();
  plat::Stage stage;
  auto field = plat::Clip::make();
  stage.root()->addChild(field);
  auto backdrop = plat::Clip::make();
  for (int i = 0; i < 40; ++i) {  // clouds overlapping one another
    backdrop->graphics().beginFill(0x1E4E56 + 0x030201u * static_cast<std::uint32_t>(i), i % 2 ? 1.0 : 0.6);
    backdrop->graphics().drawCircle(20 + (i * 97) % 460, 20 + (i * 61) % 560, 40 + i % 5 * 10);
    backdrop->graphics().endFill();
  }
  field->addChild(backdrop);
  auto ship = plat::Clip::make();
  ship->graphics().beginFill(0x80C0FF, 1);
  ship->graphics().drawCircle(0, 0, 10);
  ship->graphics().endFill();
  ship->x = 250;
  ship->y = 500;
  field->addChild(ship);
  for (int frame = 0; frame < 90; ++frame) {
    backdrop->y = frame * 1.25;  // whole and half pixels: new places every frame
    field->alpha = frame < 60 ? 1.0 : 1.0 - (frame - 59) / 30.0;
    gl.render(stage, frame == 30);
    if (frame == 30) {
      SCOPED_TRACE("scrolling");
      EXPECT_NE(gl.pixel(500, 1000), 0u) << "the ship shows";
    }
  }
  EXPECT_EQ(gl.scene().picturesMade(), 1) << "only the ship was painted on the CPU";
  EXPECT_LT(gl.scene().cacheBytes(), std::size_t{1} << 20) << "no screenful passed through a texture";
}

// What SDL_RENDER_DRIVER names is used, even OpenGL on the CPU, and every message says what
// really draws.
TEST(RendererChoice, ANamedRendererIsUsedAndEveryMessageSaysWhatDraws) {
  struct Case {
    const char* named;  // null: none
    const char* used;
    const char* notice;  // what --verbose hears
    const char* report;  // what anyone hears
  };
  const Case cases[] = {
      {nullptr, "software", "renderer: software\n", ""},
      {"opengl", "opengl", "renderer: opengl, as SDL_RENDER_DRIVER asks (its OpenGL draws on the CPU)\n", ""},
      {"software", "software", "renderer: software, as SDL_RENDER_DRIVER asks\n", ""},
      {"no-such", "opengl", "", "SDL_RENDER_DRIVER names the no-such renderer, which did not start: using opengl\n"},
  };
  ASSERT_TRUE(videoWithGl()) << SDL_GetError();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named ? c.named : "none named");
    if (c.named) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.named);
    SDL_Window* w = SDL_CreateWindow("choice", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(w) << SDL_GetError();
    std::ostringstream report, notices;
    SDL_Renderer* r = plat::sdl::createRenderer(w, true, report, &notices);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(r) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    EXPECT_STREQ(info.name, c.used);
    EXPECT_EQ(notices.str(), c.notice);
    EXPECT_EQ(report.str(), c.report);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
  }
}
