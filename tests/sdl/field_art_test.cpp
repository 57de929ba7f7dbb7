// The play field's art as the player sees it, through the software renderer: the backdrop
// stays below everything that matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/registry.hpp"
#include "platform/clip_library.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

double luminance(std::uint32_t rgb) {
  auto lin = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(rgb >> 16 & 255) + 0.7152 * lin(rgb >> 8 & 255) + 0.0722 * lin(rgb & 255);
}

double contrast(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct FieldArt : ::testing::Test {
  plat::ClipLibrary lib;
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  void SetUp() override {
    assets::registerAllClips(lib);
    ASSERT_TRUE(r.ok()) << r.error();
  }
  plat::ClipPtr show(const std::string& cls) {
    auto c = lib.create(cls);
    stage.root()->addChild(c);
    return c;
  }
};

constexpr int kBackdrops = 4;  // the three episodes and the survival stretch

// The dimmest bullet core and the dimmest pick-up colour: nothing behind them may be brighter.
constexpr std::uint32_t kDimmestBulletCore = 0xA66BFF;

TEST_F(FieldArt, BackdropStaysDarkerThanTheBulletsAtEveryDrift) {
  const double ceiling = luminance(kDimmestBulletCore);
  for (int b = 1; b <= kBackdrops; ++b) {
    auto back = show("fieldBackdrop" + std::to_string(b));
    for (int frame : {1, 1234, 3100, 5999}) {
      SCOPED_TRACE("backdrop " + std::to_string(b) + " frame " + std::to_string(frame));
      back->gotoAndStop(frame);
      r.render(stage);
      double brightest = 0, brightestArea = 0;
      for (int by = 0; by < 600; by += 20) {
        for (int bx = 0; bx < 500; bx += 20) {
          double sum = 0;
          for (int y = by; y < by + 20; ++y) {
            for (int x = bx; x < bx + 20; ++x) {
              const double l = luminance(r.pixel(x, y));
              brightest = std::max(brightest, l);
              sum += l;
            }
          }
          brightestArea = std::max(brightestArea, sum / 400);
        }
      }
      // Single stars stay below the dimmest bullet; the nebula and planet, where a bullet
      // sits on them, leave it at least 3:1.
      EXPECT_LT(brightest, ceiling);
      EXPECT_GE((ceiling + 0.05) / (brightestArea + 0.05), 3.0);
    }
    back->removeFromParent();
  }
}

TEST_F(FieldArt, BackdropLayersDriftDownAndLoopWithoutAJump) {
  auto back = show("fieldBackdrop1");
  ASSERT_GT(back->totalFrames(), 1000);
  ASSERT_TRUE(back->isPlaying());
  const int last = back->totalFrames();
  int layers = 0;
  for (const auto& layer : back->children()) {
    back->gotoAndStop(1);
    const double y1 = layer->y;
    back->gotoAndStop(2);
    const double step = layer->y - y1;
    if (step == 0) continue;  // the still base
    ++layers;
    SCOPED_TRACE(layer->name);
    EXPECT_GT(step, 0);
    EXPECT_LT(step, 1.5);  // slow enough to stay quiet
    // From the last frame back to the first the layer moves by the same step, modulo a screen.
    back->gotoAndStop(last);
    const double wrap = std::fmod(y1 - layer->y + 600, 600);
    EXPECT_NEAR(wrap, step, 1e-6);
  }
  EXPECT_GE(layers, 2);  // parallax needs at least two speeds
}

}  // namespace
