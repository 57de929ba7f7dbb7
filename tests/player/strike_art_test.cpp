// The strikes as drawn against the strikes as played: the picture must show where the strike
// really acts. Real ticks through the main loop, with the strike bought by a full meter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "support/game_harness.hpp"
#include "support/level_start.hpp"

namespace {

class StrikeArt : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  void strikeWith(int ship) {
    g.playerType = ship;
    startFirstLevel(h);
    takeOverField(g);
    g.playerAdd = 1200;
    // A tap asks for the special; the HUD pass grants it a few ticks later.
    h.release(g.player->x, g.player->y);
    h.press(g.player->x, g.player->y);
    for (int guard = 0; guard < 10 && !g.addActive; ++guard) h.tick();
    ASSERT_TRUE(g.addActive);
    ASSERT_EQ(g.addType, addStrike);
    ASSERT_TRUE(g.addClip);
  }
};

// Every ally shot leaves from the nose of a drawn ally, along the way that ally points.
TEST_F(StrikeArt, AllyShotsLeaveFromTheDrawnAllies) {
  strikeWith(shipAllies);
  std::set<std::uint64_t> seen;  // by clip id: a new shot may take a gone one's address
  int checked = 0;
  for (int t = 0; t < 130; ++t) {
    h.tick();
    auto allies = g.addClip->find("ally");
    ASSERT_TRUE(allies);
    for (const auto& shot : g.bombBullets) {
      if (!seen.insert(shot.clip->id()).second) continue;
      // Launched this tick and moved once since.
      const double x0 = shot.clip->x - shot.velX, y0 = shot.clip->y - shot.velY;
      const double heading = std::atan2(shot.velX, -shot.velY) * 180 / 3.14159265358979323846;
      double best = 1e9;
      const plat::Clip* from = nullptr;
      for (const auto& a : allies->children()) {
        double nx = 0, ny = 0;  // the nose, in the field's coordinates (the field may shake)
        a->localToGlobal(nx, ny);
        h.platform().stage.root()->globalToLocal(nx, ny);
        const double d = std::hypot(nx - x0, ny - y0);
        if (d < best) {
          best = d;
          from = a.get();
        }
      }
      ASSERT_TRUE(from);
      SCOPED_TRACE("tick " + std::to_string(t) + " shot from " + std::to_string(x0));
      EXPECT_LT(best, 3.0) << "no ally at the muzzle";
      EXPECT_NEAR(from->rotation(), heading, 4.0) << "the ally points elsewhere";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 132);
}

// The beam burns a band 100 wide over the whole height, below the ship too: so does its picture.
TEST_F(StrikeArt, BeamPictureCoversItsWholeBand) {
  strikeWith(shipBeam);
  for (double shipY : {120.0, 480.0, 595.0}) {
    SCOPED_TRACE(shipY);
    g.player->y = shipY;
    h.move(g.player->x, shipY + 50);
    h.tick();
    bool any = false;
    const plat::Rect b = g.addClip->boundsInParent(&any);
    ASSERT_TRUE(any);
    EXPECT_LE(b.y, 0);
    EXPECT_GE(b.y + b.height, 600);
    EXPECT_NEAR(b.x, std::trunc(g.player->x) - 50, 2);
    EXPECT_NEAR(b.x + b.width, std::trunc(g.player->x) + 50, 2);
  }
}

// A pause plays the strike's clip through its countdown while the strike waits: after two
// pauses mid-sweep, every volley still leaves from the noses of the drawn allies, which point
// the way the shots go.
TEST_F(StrikeArt, AllyShotsLeaveFromTheDrawnAlliesAfterPauses) {
  strikeWith(shipAllies);
  h.tick(30);
  for (int pause = 0; pause < 2; ++pause) {
    ASSERT_TRUE(h.tap("hud.stopbtn"));
    h.tick(12);
    ASSERT_TRUE(h.tap("menu_Pause.resume"));
    for (int guard = 0; guard < 80 && g.gamePaused; ++guard) h.tick();
    ASSERT_FALSE(g.gamePaused);
    h.tick(6);
  }
  ASSERT_LT(g.allyTicks, 110) << "the sweep should still be under way";
  int checked = 0;
  while (g.addActive && g.allyTicks < 120) {
    h.tick();
    auto allies = g.addClip->find("ally");
    ASSERT_TRUE(allies) << "the allies left before their last volley";
    for (const auto& shot : g.bombBullets) {
      const double x0 = shot.clip->x - shot.velX, y0 = shot.clip->y - shot.velY;
      if (std::abs(y0 - 555) > 1e-6) continue;  // launched before this tick
      SCOPED_TRACE("strike tick " + std::to_string(g.allyTicks) + ", shot from x " + std::to_string(x0));
      const double heading = std::atan2(shot.velX, -shot.velY) * 180 / 3.14159265358979323846;
      double best = 1e9, turned = 0;
      for (const auto& a : allies->children()) {
        double nx = 0, ny = 0;
        a->localToGlobal(nx, ny);
        h.platform().stage.root()->globalToLocal(nx, ny);
        const double d = std::hypot(nx - x0, ny - y0);
        if (d < best) {
          best = d;
          turned = a->rotation();
        }
      }
      EXPECT_LT(best, 3.0) << "no ally at the muzzle";
      EXPECT_NEAR(turned, heading, 0.5) << "the ally points elsewhere";
      ++checked;
    }
  }
  EXPECT_GE(checked, 40);
}

}  // namespace
