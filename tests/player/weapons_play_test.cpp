// The weapon in real play: a loaded level, the main loop's ticks and the enemy pass after it.
#include <gtest/gtest.h>

#include "support/level_start.hpp"

namespace {

// Starts level 1 of episode 1 with the given weapon at the given shop level, past the touch gate.
void startLevel(GameHarness& h, int weapon, int level) {
  h.game().cards[0][weapon - 1] = level;
  h.game().slt1 = weapon;
  startFirstLevel(h);
}

TEST(WeaponsInPlay, ClassicKillsAnEnemyOnceAndTheEnemyPassRemovesIt) {
  GameHarness h;
  GameRoot& g = h.game();
  startLevel(h, wepClassic, 3);
  ASSERT_FALSE(g.gamePaused) << "the level did not start";
  ASSERT_FALSE(g.enemyData.empty());
  takeOverField(g);

  Enemy e;
  e.clip = g.pf.library.create("enemy_1");
  e.clip->x = g.player->x;
  e.clip->y = g.player->y - 150;
  e.health = 150;  // two Classic bullets of level 1 (80 each)
  e.segmentLength = 9999;
  g.enemyClip->addChild(e.clip);
  g.enemies.push_back(std::move(e));
  const int kills = g.statKillsLevel;

  for (int t = 0; t < 30 && !g.enemies.empty(); ++t) h.tick(1);
  EXPECT_TRUE(g.enemies.empty()) << "the enemy pass removes what the weapon killed";
  EXPECT_EQ(g.statKillsLevel, kills + 1);
}

TEST(WeaponsInPlay, BeamsLeaveNoBulletsAndDrawEachTick) {
  GameHarness h;
  GameRoot& g = h.game();
  startLevel(h, wepBeams, 2);
  ASSERT_FALSE(g.gamePaused) << "the level did not start";
  h.tick(3);
  EXPECT_TRUE(g.pBullets.empty());
  EXPECT_FALSE(g.pBulletClip->graphics().empty());
  bool green = false;
  for (const auto& c : g.pBulletClip->graphics().commands())
    green = green || (c.op == plat::Graphics::Op::LineStyle && c.rgb == 0x33FF33);
  EXPECT_TRUE(green);
}

}  // namespace

namespace {

// A weapon-disabling turret clears allowWeps during the boss passes; every boss tick first
// sets it again. The projectile weapons fire before that, so they obey the previous tick's
// value; the Beams fire after it and obey this tick's.
TEST(WeaponsInPlay, DisabledWeaponHoldsByTheTickEachWeaponSeesIt) {
  for (int weapon : {wepClassic, wepBeams}) {
    GameHarness h;
    GameRoot& g = h.game();
    startLevel(h, weapon, 1);
    ASSERT_FALSE(g.gamePaused) << "the level did not start";
    g.pauseSpawn = true;
    h.tick(10);
    g.pBullets.clear();
    g.pBulletClip->removeAllChildren();
    g.bossMode = true;
    g.bossReady = true;  // mid-fight: an entrance would silence every weapon
    g.allowWeps = false;  // as a turret left it at the end of the last tick
    g.wTimer = 100;
    h.tick(1);
    EXPECT_TRUE(g.allowWeps);
    if (weapon == wepClassic) {
      EXPECT_TRUE(g.pBullets.empty()) << "the Classic saw the cleared flag";
      EXPECT_EQ(g.wTimer, 0) << "but its timer cycled";
    } else {
      EXPECT_FALSE(g.pBulletClip->graphics().empty()) << "the Beams saw it set again";
    }
  }
}

}  // namespace
