// The HUD clip: every child the game drives is there, and the bars follow their markers.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "assets/hud.hpp"
#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

// Checks the art of the HUD clip with no game running: the clip is built through the library,
// looked up by dotted child paths, and its markers are moved by hand. A marker move shows in the
// fill after a display frame, so the bar tests set a masky, advance one frame and then read the
// bounds of fillArt. The HudParts test stands outside the fixture because it builds its own HUD
// with makeHud and compares it with one from the library.
struct HudArt : ::testing::Test {
  plat::HeadlessPlatform hp;
  plat::ClipPtr hud;
  void SetUp() override {
    assets::registerAllClips(hp.library);
    hud = hp.library.create("thehud");
    hp.stage.root()->addChild(hud);
  }
};

TEST_F(HudArt, HasEveryChildTheGameDrives) {
  // A dot steps into a nested clip, so renaming any clip on the way breaks the path as well as
  // renaming the last one.
  const char* paths[] = {"scoreText", "coinText", "multText", "hp.barFlash", "hp.masky", "hp.cap",
                         "tension.barFlash", "tension.masky", "tension.cap", "addBar.barFlash", "addBar.masky",
                         "addBar.masky2", "wepStats.cap", "wepStats.redmasky", "wepStats.greenmasky",
                         "wepStats.bluemasky", "boss.masky", "boss.cap", "comboTimer", "lives", "tIcon", "hIcon",
                         "moreflash", "diag.inClip.inText", "delay.levelText", "getready", "fastFlash",
                         "purpleFlash", "pGlow", "fadeInFast", "stopbtn"};
  for (const char* p : paths) EXPECT_TRUE(hud->find(p)) << p;
  EXPECT_TRUE(hud->find("scoreText")->isText);
  EXPECT_TRUE(hud->find("diag.inClip.inText")->isText);
  // The frame minimums keep the frames the game jumps to in existence: the combo circle uses
  // frames 1 to 3, the notice frame 2, and the lives clip shows lives + 1.
  EXPECT_GE(hud->find("comboTimer")->totalFrames(), 3);
  EXPECT_GE(hud->find("moreflash")->totalFrames(), 2);
  EXPECT_GE(hud->find("lives")->totalFrames(), 5);
  EXPECT_GE(hud->find("diag")->totalFrames(), 61);
  // The HUD pass flashes a bar by sending barFlash to frame 2, so a single frame would leave
  // nothing to show.
  for (const char* bar : {"hp", "tension", "addBar"}) EXPECT_GT(hud->find(std::string(bar) + ".barFlash")->totalFrames(), 1) << bar;
}

// The game holds the parts the builder hands back; tests and runner scripts reach them by
// name. Both must be the same clips, and the made HUD must be the library's.
TEST(HudParts, AreTheNamedChildrenOfALibraryHud) {
  // No library is registered at this point: makeHud has to work by itself and name its clip as the
  // library does.
  const assets::Hud made = assets::makeHud();
  const assets::HudParts& p = made.parts;
  EXPECT_EQ(made.clip->className, "thehud");
  const std::pair<const char*, plat::ClipPtr> named[] = {
      {"scoreText", p.scoreText},         {"coinText", p.coinText},
      {"multText", p.multText},           {"hp", p.hp.clip},
      {"hp.barFlash", p.hp.barFlash},     {"hp.masky", p.hp.masky},
      {"hp.cap", p.hp.cap},               {"tension", p.tension.clip},
      {"tension.barFlash", p.tension.barFlash}, {"tension.masky", p.tension.masky},
      {"tension.cap", p.tension.cap},     {"addBar", p.addBar.clip},
      {"addBar.barFlash", p.addBar.barFlash}, {"addBar.masky", p.addBar.masky},
      {"addBar.masky2", p.addBarTier},    {"wepStats", p.wepStats.clip},
      {"wepStats.cap", p.wepStats.cap},   {"wepStats.redmasky", p.wepStats.redmasky},
      {"wepStats.greenmasky", p.wepStats.greenmasky}, {"wepStats.bluemasky", p.wepStats.bluemasky},
      {"boss", p.boss.clip},              {"boss.masky", p.boss.masky},
      {"boss.cap", p.boss.cap},           {"comboTimer", p.comboTimer},
      {"lives", p.lives},                 {"tIcon", p.tIcon},
      {"hIcon", p.hIcon},                 {"moreflash", p.moreflash},
      {"diag", p.diag.clip},              {"diag.inClip.inText", p.diag.inText},
      {"delay", p.delay.clip},            {"delay.levelText", p.delay.levelText},
      {"getready", p.getready},           {"fastFlash", p.fastFlash},
      {"purpleFlash", p.purpleFlash},     {"pGlow", p.pGlow},
      {"fadeInFast", p.fadeInFast},       {"stopbtn", p.stopbtn},
  };
  for (const auto& [path, part] : named) {
    ASSERT_TRUE(part) << path;
    // This compares the pointers, so a second clip that merely looks alike fails. A part that is
    // no longer the named child would take the game's changes without showing them.
    EXPECT_EQ(made.clip->find(path), part) << path;
  }

  plat::HeadlessPlatform hp;
  assets::registerAllClips(hp.library);
  const plat::ClipPtr library = hp.library.create("thehud");
  // Two separately built HUDs can never share pointers, so the child count and the declared size
  // stand in for sameness here.
  EXPECT_EQ(library->numChildren(), made.clip->numChildren());
  EXPECT_EQ(library->declaredBounds.width, made.clip->declaredBounds.width);
  EXPECT_EQ(library->declaredBounds.height, made.clip->declaredBounds.height);
}

// The boss bar's plate, label included, stands in the middle of the field.
TEST_F(HudArt, BossPlateStandsCentredOnTheField) {
  const auto bar = hud->find("boss");
  const plat::Rect plate = bar->graphics().bounds();
  // The plate's bounds are in the boss clip's own coordinates, so the clip's x is added to get
  // field coordinates before the centre is compared with 250.
  const double left = bar->x + plate.x, right = left + plate.width;
  EXPECT_NEAR((left + right) / 2, 250, 1);
  const plat::Rect label = hud->find("boss.bossLabel")->boundsInParent();
  EXPECT_GE(label.x, plate.x);
  const plat::Rect track = hud->find("boss.fillArt")->graphics().bounds();
  EXPECT_LE(track.x + track.width, plate.x + plate.width);
}

// The marker's y is the top edge of the fill, and the bottom edge stays at the bar's length. For
// hp at 65 of 130 the fill runs from 65 to 130, which is half the bar.
TEST_F(HudArt, BarsFillFromTheirMarker) {
  struct Case {
    const char* bar;
    double markY, len;
  };
  // The tension case sits exactly on the limit: a marker at the full length must draw nothing, not
  // a flat rectangle. The last case lifts the hp marker above the bar, as health over the maximum
  // does.
  for (auto c : {Case{"hp", 65, 130}, Case{"tension", 130, 130}, Case{"addBar", 35, 140}, Case{"hp", -40, 130}}) {
    SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.markY));
    hud->find(std::string(c.bar) + ".masky")->y = c.markY;
    hp.time.advanceFrame();
    const auto fill = hud->find(std::string(c.bar) + ".fillArt");
    ASSERT_TRUE(fill);
    if (c.markY >= c.len) {
      EXPECT_TRUE(fill->graphics().empty());
      continue;
    }
    auto b = fill->graphics().bounds();
    // A marker above the bar is clamped to 0, so -40 gives a full bar of 130 and not one of 170.
    double top = c.markY < 0 ? 0 : c.markY;
    EXPECT_NEAR(b.y, top, 1e-9);
    EXPECT_NEAR(b.y + b.height, c.len, 1e-9);
  }
  // The boss bar fills from the left up to the marker's x + 388.
  hud->find("boss.masky")->x = -194;
  hp.time.advanceFrame();
  auto b = hud->find("boss.fillArt")->graphics().bounds();
  EXPECT_NEAR(b.x, 0, 1e-9);
  EXPECT_NEAR(b.width, 194, 1e-9);
}

}  // namespace
