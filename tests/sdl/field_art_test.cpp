// The play field's art as the player sees it, through the software renderer: the backdrop
// stays below everything that matters, and the message line reads in every colour it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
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

// Every colour the game writes messages in, over the darkest and over a bright field (an
// explosion behind the line): around each glyph, what the eye meets must stand apart from it.
TEST_F(FieldArt, EveryMessageColourReadsOverDarkAndBrightField) {
  const std::array<std::uint32_t, 6> colours = {0xFF0066, 0x003299, 0xFF3333, 0xE78BF0, 0xCC3366, 0x6CCFF7};
  auto back = show("fieldBackdrop1");
  auto flash = plat::Clip::make();
  flash->graphics().beginFill(0xFFD27A);
  flash->graphics().drawRect(0, 0, 500, 600);
  flash->graphics().endFill();
  stage.root()->addChild(flash);
  auto hud = show("thehud");
  auto diag = hud->find("diag");
  auto text = hud->find("diag.inClip.inText");
  ASSERT_TRUE(diag && text);
  for (bool bright : {false, true}) {
    flash->visible = bright;
    for (std::uint32_t rgb : colours) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%06X%s", rgb, bright ? " bright" : " dark");
      SCOPED_TRACE(hex);
      text->setTextColor(rgb);
      text->setText("Multiplier! x12");
      diag->gotoAndPlay(2);
      diag->gotoAndStop(10);
      r.render(stage);
      auto isGlyph = [rgb](std::uint32_t p) {
        int d = 0;
        for (int sh : {16, 8, 0}) d += std::abs(int(p >> sh & 255) - int(rgb >> sh & 255));
        return d < 24;
      };
      // From each glyph pixel on an edge, two pixels out past the edge.
      std::vector<double> around;
      const int top = static_cast<int>(diag->y) - 4, bottom = top + 36;
      for (int y = top; y < bottom; ++y) {
        for (int x = 3; x < 497; ++x) {
          if (!isGlyph(r.pixel(x, y))) continue;
          for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            if (isGlyph(r.pixel(x + dx, y + dy))) continue;
            around.push_back(contrast(r.pixel(x + 2 * dx, y + 2 * dy), rgb));
          }
        }
      }
      ASSERT_GT(around.size(), 100u);
      std::sort(around.begin(), around.end());
      EXPECT_GE(around[around.size() / 4], 3.0) << "lower quartile of the contrast around the glyphs";
    }
  }
}

// The load hides `glow` on ship 4 and the courtesy hull: their engines must burn without it,
// and showing it (the comet strike) must add its own light around the hull.
TEST_F(FieldArt, CometHullsBurnTheirEnginesWithTheStrikeGlowHidden) {
  for (const char* cls : {"player_4", "player_tiny"}) {
    SCOPED_TRACE(cls);
    auto ship = show(cls);
    ship->x = 250;
    ship->y = 300;
    auto glow = ship->find("glow");
    ASSERT_TRUE(glow);
    auto lit = [&](int fromY, int toY) {
      int n = 0;
      for (int y = fromY; y < toY; ++y)
        for (int x = 220; x < 280; ++x) {
          n += luminance(r.pixel(x, y)) > 0.75;  // whiter than the hull
        }
      return n;
    };
    const plat::Rect hull = ship->declaredBounds;
    const int tail = 300 + static_cast<int>(hull.y + hull.height) - 6;
    const int besideX = 250 + static_cast<int>(hull.x) - 3;
    glow->alpha = 0;
    r.render(stage);
    EXPECT_GE(lit(tail, tail + 12), 3) << "no white-hot exhaust at the tail";
    const std::uint32_t beside = r.pixel(besideX, 300);
    glow->alpha = 1;
    r.render(stage);
    EXPECT_NE(r.pixel(besideX, 300), beside) << "the strike glow adds nothing";
    ship->removeFromParent();
  }
}

// Over a boss in the enemy hull's red, at the alpha the fade-in leaves it (0.8), the bar
// still shows where its fill ends: fill against the lost part and against the plate around it.
TEST_F(FieldArt, BossBarReadsOverARedBoss) {
  auto boss = plat::Clip::make();
  boss->graphics().beginFill(0xD9482B);
  boss->graphics().drawRect(0, 0, 500, 600);
  boss->graphics().endFill();
  stage.root()->addChild(boss);
  auto hud = show("thehud");
  auto bar = hud->find("boss");
  ASSERT_TRUE(bar);
  bar->alpha = 0.8;
  hud->find("boss.masky")->x = -194;  // half health
  hud->find("boss.cap")->x = -194 + 390;
  stage.advanceFrame();
  r.render(stage);
  const plat::Rect fill = hud->find("boss.fillArt")->graphics().bounds();
  const int left = static_cast<int>(bar->x + fill.x + fill.width / 4);
  const int lost = static_cast<int>(bar->x + fill.x + fill.width * 1.5);
  const int midY = static_cast<int>(bar->y + fill.y + fill.height / 2);
  const int aboveY = static_cast<int>(bar->y + fill.y) - 5;
  EXPECT_GE(fill.height, 10) << "thick enough to read at a glance";
  EXPECT_GE(contrast(r.pixel(left, midY), r.pixel(lost, midY)), 3.0) << "fill against the lost part";
  EXPECT_GE(contrast(r.pixel(left, midY), r.pixel(left, aboveY)), 3.0) << "fill against its plate";
}

// Ship 1's beam burns its band above and below the ship alike: its column must read as one,
// with the same edges on either side of the ship at every flicker.
TEST_F(FieldArt, BeamColumnKeepsItsEdgesBelowTheShip) {
  auto beam = show("beamBomb");
  beam->x = 250;
  beam->y = 300;  // the ship flies 30 below
  for (int frame : {3, 8, 17}) {
    beam->gotoAndStop(frame);
    r.render(stage);
    // The column's extent on a row: where it is brighter than the bare band beside it.
    auto column = [&](int y) {
      const double band = luminance(r.pixel(250 - 44, y));
      int left = -1, right = -1;
      for (int x = 205; x < 296; ++x) {
        if (luminance(r.pixel(x, y)) <= band * 1.05) continue;
        if (left < 0) left = x;
        right = x;
      }
      return std::pair{left, right};
    };
    const auto above = column(150);
    ASSERT_GE(above.first, 0);
    for (int y : {420, 580}) {
      SCOPED_TRACE("frame " + std::to_string(frame) + " row " + std::to_string(y));
      const auto below = column(y);
      EXPECT_NEAR(below.first, above.first, 1);
      EXPECT_NEAR(below.second, above.second, 1);
    }
  }
}

}  // namespace
