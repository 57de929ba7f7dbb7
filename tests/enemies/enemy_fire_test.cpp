// Enemy fire: shot requests becoming bullets, bullet behaviours, hits, scraping, absorption.
#include <cmath>
#include <string>

#include "enemies/enemy_fixture.hpp"
#include "support/field_fixture.hpp"

namespace {

// Each test drives one of two passes by hand: spawnEnemyBullets turns the requests queued in
// eShotSpawn into entries of g.eBullets, and enemyBullets moves those entries one tick and settles
// hits, scrapes and absorption. Effects and sounds are read back from the queues fxSpawn and
// soundsList.
class EnemyFire : public EnemyFieldTest {
 protected:
  // The base SetUp must run first, as it parks the ship at (250, 500) and sets the neutral
  // difficulty values that the expected numbers below rely on.
  void SetUp() override {
    EnemyFieldTest::SetUp();
    g.eShotSpawn.clear();
    g.soundsList.clear();
    g.fxSpawn.clear();
    g.addActive = false;
    // The add's type matters even while addActive is false: a leftover addSlowMo pauses the stop
    // and drop behaviours, so a type other than that has to be set here.
    g.addType = addShield;
    g.absorbBullets = false;
    g.hitDelay = 0;
    g.sparkDelay = 0;
    g.oneCol = false;
    g.blackBg = false;
  }

  // Pattern index of start angle 6a, width index w, count index n.
  static int pattern(int a, int w, int n) { return (a * 8 + w) * 9 + n; }

  // Only queues the shot. Several calls before one spawnEnemyBullets share that pass, which the
  // thinning test depends on.
  void request(int shotPattern, double x, double y, int gfx = 0, int speed = 4, int bulletType = 0) {
    g.eShotSpawn.push_back(ShotRequest{ShotRow{0, shotPattern, gfx, 0, 0, speed}, x, y, bulletType});
  }

  // A bare bullet at (x, y) that the pass moves by (vx, vy).
  EnemyBullet& bullet(double x, double y, double vx = 0, double vy = 0) {
    EnemyBullet& b = addEnemyBullet(g, x, y);
    // The base velocity is set along with the current one because a stop restores the base when it
    // runs out; left unset, the bullet would resume with the wrong speed.
    b.velX = b.baseVelX = vx;
    b.velY = b.baseVelY = vy;
    b.hitRad = g.eBullet_Rad_1;
    b.colourIndex = 2;
    // With -1 no stop is running, so a test sees only the behaviour it switches on itself.
    b.stopTicks = -1;
    return b;
  }

  int count(EffectKind kind) const {
    int n = 0;
    for (const auto& fx : g.fxSpawn) n += fx.fxKind == kind;
    return n;
  }
};

TEST_F(EnemyFire, EasyThinsEveryOtherBulletOfThePass) {
  struct Case {
    int difficulty;
    // An index is not the count itself: index 0 gives one bullet, 3 gives four and 4 gives six.
    std::vector<int> counts;  // bullet count index of each request
    std::size_t made;
  };
  const Case cases[] = {
      {1, {0, 0}, 1},   // two single bullets: only the first
      {1, {3}, 2},      // four bullets: first and third
      {1, {1, 0, 0}, 2},
      {2, {0, 0}, 2},
      {2, {3}, 4},
  };
  for (const auto& c : cases) {
    g.gameDifficulty = c.difficulty;
    for (int tick = 0; tick < 2; ++tick) {
      g.eBullets.clear();
      // pattern(15, 7, 0) is (15 * 8 + 7) * 9 = 1143, the single straight-down shot used by number
      // elsewhere. Thinning counts across all requests of the pass: with {0, 0} a count restarted
      // per request would keep both bullets instead of one.
      for (int n : c.counts) request(pattern(15, 7, n), 200, 100);
      g.spawnEnemyBullets();
      EXPECT_EQ(g.eBullets.size(), c.made) << "difficulty " << c.difficulty << " tick " << tick;
      EXPECT_TRUE(g.eShotSpawn.empty());
    }
  }
}

TEST_F(EnemyFire, AtMostThreeShotSoundsAPass) {
  request(pattern(15, 7, 4), 200, 100);  // six bullets
  g.spawnEnemyBullets();
  EXPECT_EQ(g.eBullets.size(), 6u);
  int shots = 0;
  for (const auto& s : g.soundsList) shots += s == "eshoot";
  EXPECT_EQ(shots, 3);
}

TEST_F(EnemyFire, BulletTakesPatternOffsetGraphicAndDropSide) {
  // Pattern 66 is a ring of four: right, down, left, up.
  g.eShotSpawn.push_back(ShotRequest{ShotRow{0, 66, 12, 10, 5, 3}, 249.7, 100.9, 0});
  // Pattern 66 is (0 * 8 + 7) * 9 + 3: start angle 0, width index 7, count index 3.
  g.spawnEnemyBullets();
  ASSERT_EQ(g.eBullets.size(), 4u);
  const EnemyBullet& right = g.eBullets[0];
  const EnemyBullet& down = g.eBullets[1];
  // side 10, forward 5 from the whole-unit point (249, 100).
  EXPECT_DOUBLE_EQ(right.clip->x, 249 + 5);
  // Offsets turn with each bullet's heading. For the one flying right, forward is +x and side is
  // +y; for the one flying down, forward is +y and side is -x, hence 249 - 10 and 100 + 5.
  EXPECT_DOUBLE_EQ(right.clip->y, 100 + 10);
  EXPECT_DOUBLE_EQ(down.clip->x, 249 - 10);
  EXPECT_DOUBLE_EQ(down.clip->y, 100 + 5);
  EXPECT_DOUBLE_EQ(right.velX, 3);
  EXPECT_DOUBLE_EQ(down.velY, 3);
  EXPECT_EQ(right.clip->className, "eBullet_12");
  EXPECT_DOUBLE_EQ(right.clip->rotation(), 90);  // turned graphic
  EXPECT_DOUBLE_EQ(down.clip->rotation(), 180);
  EXPECT_EQ(right.hitRad, g.eBullet_Rad_2);
  EXPECT_EQ(right.colourIndex, 3);
  EXPECT_DOUBLE_EQ(right.dropVelX, -1.6);
  EXPECT_DOUBLE_EQ(down.dropVelX, 1.6);
  EXPECT_DOUBLE_EQ(right.dropVelY, 3.6);

  // Emptied so that index 0 is the new bullet. It starts exactly at x 250 with no sideways
  // heading, the tie case, and takes the positive drop side.
  g.eBullets.clear();
  request(1143, 250, 100);
  g.spawnEnemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].dropVelX, 1.6);
}

TEST_F(EnemyFire, GraphicByColourOptions) {
  struct Case {
    bool oneCol, blackBg;
    int gfx;
    const char* clip;
    int hitRad;
  };
  g.blackGfx = 3;
  const Case cases[] = {
      {false, false, 26, "eBullet_26", g.eBullet_Rad_4}, {true, false, 17, "eBullet_17", g.eBullet_Rad_3},
      {true, false, 26, "eBullet_27", g.eBullet_Rad_4},  {true, true, 17, "eBullet_17b", g.eBullet_Rad_3},
      {false, true, 3, "eBullet_3b", g.eBullet_Rad_1},   {false, false, 7, "eBullet_7", g.eBullet_Rad_3},
  };
  for (const auto& c : cases) {
    g.eBullets.clear();
    g.oneCol = c.oneCol;
    g.blackBg = c.blackBg;
    request(1143, 100, 100, c.gfx);
    g.spawnEnemyBullets();
    ASSERT_EQ(g.eBullets.size(), 1u);
    EXPECT_EQ(g.eBullets[0].clip->className, c.clip);
    // The hit radius goes with the requested graphic, not the clip shown: 26 drawn as eBullet_27
    // still has the radius of 26.
    EXPECT_EQ(g.eBullets[0].hitRad, c.hitRad);
    // Clip names are put together from a number and a suffix, so this catches a name for which the
    // library holds no clip.
    EXPECT_TRUE(h.platform().library.has(c.clip)) << c.clip;
  }
}

TEST_F(EnemyFire, AimedSpeedAndSlowMotion) {
  struct Case {
    const char* what;
    double x, y, difHp;
    bool slow;
    double velX, velY;
  };
  g.player->x = 250;
  g.player->y = 500;
  const Case cases[] = {
      {"aims at the ship", 250, 100, 1, false, 0, 4},
      {"harder difficulty speeds it", 250, 100, 1.2, false, 0, 4 * 1.3},
      {"slow motion slows it", 550, 500, 1, true, -0.4, 0},
      {"on the ship keeps the pattern's direction", 250, 500, 1, false, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.eBullets.clear();
    g.difHp = c.difHp;
    g.addActive = c.slow;
    g.addType = c.slow ? addSlowMo : addShield;
    g.slowFactor = 0.1;
    // Behaviour row 10 is aimed in the built-in table; pattern 0 points right.
    ASSERT_TRUE(g.specialBullets[10].aimed);
    // Pattern 0 alone would give (4, 0), so any other result comes from aiming. From (550, 500)
    // the ship lies straight left, and 4 * 0.1 gives -0.4.
    request(0, c.x, c.y, 0, 4, 10);
    g.spawnEnemyBullets();
    ASSERT_EQ(g.eBullets.size(), 1u);
    EXPECT_NEAR(g.eBullets[0].velX, c.velX, 1e-12);
    EXPECT_NEAR(g.eBullets[0].velY, c.velY, 1e-12);
    // A bullet on top of the ship has no distance to divide by. The base velocity is checked too,
    // since a bad value there would surface only when a stop restores it.
    EXPECT_TRUE(std::isfinite(g.eBullets[0].baseVelX));
  }
}

TEST_F(EnemyFire, WrapAndBounceSpendOneAllowance) {
  EnemyBullet& w = bullet(-31, 100, -2, 0);
  w.wrapOnce = true;
  g.enemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].clip->x, 520) << "moved across, not flown";
  EXPECT_EQ(g.eBullets[0].wrapCount, 1);
  for (int t = 0; t < 300 && !g.eBullets.empty(); ++t) {
    // Pushes the bullet out over the near edge at 520 rather than letting it recross the field.
    // The tick limit keeps a bullet that is not removed from hanging the test.
    g.eBullets[0].velX = 5;
    g.enemyBullets();
  }
  EXPECT_TRUE(g.eBullets.empty()) << "the second exit removes it";

  // A bounce flips the base velocity too, so the stop that restores it keeps the new heading.
  EnemyBullet& b = bullet(501.5, 100, 3, 1);
  b.bounceOnce = true;
  b.stopTicks = 2;
  g.enemyBullets();
  // The overshoot at 501.5 is put back on the edge at 500. With a stop of 2, the first two passes
  // slow the bullet and the third restores the base velocity, which must then read -3; an
  // unflipped base would send it back into the edge.
  EXPECT_DOUBLE_EQ(g.eBullets[0].clip->x, 500);
  EXPECT_LT(g.eBullets[0].velX, 0);
  g.enemyBullets();
  g.enemyBullets();  // stop runs out: the base velocity returns
  EXPECT_DOUBLE_EQ(g.eBullets[0].velX, -3);
  // Bounces and wraps spend the same counter.
  EXPECT_EQ(g.eBullets[0].wrapCount, 1);
}

TEST_F(EnemyFire, StopAccelerateAndDrop) {
  EnemyBullet& s = bullet(250, 100, 0, 5);
  s.stopTicks = 16;
  for (int t = 0; t < 16; ++t) g.enemyBullets();
  // Sixteen passes each multiply the speed by 0.9, leaving about 0.93 of the original 5. The
  // seventeenth restores the base.
  EXPECT_NEAR(g.eBullets[0].velY, 5 * std::pow(0.9, 16), 1e-9);
  g.enemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].velY, 5);

  // A drop of 4 slows for two ticks, drops in the third and then gains for 10 ticks.
  g.eBullets.clear();
  EnemyBullet& d = bullet(250, 100, 0, 5);
  d.dropTicks = 4;
  d.dropVelX = -1.6;
  d.dropVelY = 3.6;
  g.enemyBullets();
  g.enemyBullets();
  // Each slowing tick takes 1.3 percent of the base speed, not of the current one: 5 - 2 * 0.065 =
  // 4.87, where compounding would give 4.8708.
  EXPECT_NEAR(g.eBullets[0].velY, 5 - 2 * 5 * 0.013, 1e-12);
  g.enemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].velX, -1.6);
  EXPECT_DOUBLE_EQ(g.eBullets[0].velY, 3.6);
  EXPECT_EQ(g.eBullets[0].accelTicks, 10);

  // After a slow motion has ended the behaviours stay paused.
  g.eBullets.clear();
  // addActive is still false here; the type alone causes the pause. A running stop would have
  // brought the speed down to 4.5.
  g.addType = addSlowMo;
  EnemyBullet& p = bullet(250, 100, 0, 5);
  p.stopTicks = 3;
  g.enemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].velY, 5);
}

TEST_F(EnemyFire, HitsOnTheShip) {
  struct Case {
    const char* what;
    int hitDelay, health;
    double mult;
    bool shield;
    int healthAfter, hitDelayAfter;
    double multAfter;
    bool removed;
    const char* sound;
    bool shieldLow;
  };
  // The rows sit on the edges of the rules: a hitDelay of 1 still lets a hit through while 2
  // protects, and health 20 gives no warning while 19 does. Half of 2.5 is 1.25, which falls to
  // the floor, whereas 1.5 stands. The shield works during protection and leaves hitDelay alone.
  const Case cases[] = {
      {"a hit halves the multiplier", 1, 50, 3, false, 40, 40, 1.5, true, "phit", false},
      {"a low half falls to the floor", 0, 30, 2.5, false, 20, 40, 1.03293, true, "phit", false},
      {"below twenty warns", 0, 29, 2, false, 19, 40, 1.03293, true, "phit", true},
      {"protected: nothing", 2, 50, 3, false, 50, 2, 3, false, nullptr, false},
      {"the shield takes it", 5, 50, 3, true, 50, 5, 3, true, "phitP", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.eBullets.clear();
    g.soundsList.clear();
    g.scoreAdd = 0;
    g.playerTension = 0;
    g.playerAdd = 0;
    g.hitDelay = c.hitDelay;
    g.playerHealth = c.health;
    g.scoreMult = c.mult;
    g.addActive = c.shield;
    g.addType = addShield;
    // The message stays on the HUD between cases, so an old "Shield Low" would spoil the rows that
    // expect none.
    if (auto t = g.hud->find("diag.inClip.inText")) t->setText("");
    bullet(253, 500);
    g.enemyBullets();
    EXPECT_EQ(g.playerHealth, c.healthAfter);
    EXPECT_EQ(g.hitDelay, c.hitDelayAfter);
    EXPECT_DOUBLE_EQ(g.scoreMult, c.multAfter);
    EXPECT_EQ(g.eBullets.empty(), c.removed);
    EXPECT_EQ(g.playerTension, 0) << "a bullet inside the hit radius is never scraped";
    EXPECT_EQ(g.scoreAdd, c.shield ? 145 : 0);
    if (c.sound) {
      ASSERT_EQ(g.soundsList.size(), 1u);
      EXPECT_EQ(g.soundsList[0], c.sound);
    } else {
      EXPECT_TRUE(g.soundsList.empty());
    }
    if (!c.shield && c.sound) {
      EXPECT_DOUBLE_EQ(g.playerAdd, 50);
    }
    auto text = g.hud->find("diag.inClip.inText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text == "Shield Low", c.shieldLow);
  }
}

TEST_F(EnemyFire, ScrapeTensionIsCappedPerPassAndSparksAreBudgeted) {
  struct Case {
    int bullets;
    int tension;
    int sparks;
    double dodgerAdd;
  };
  // Tension fits 35 a scrape with the running gain falling back to 25 once it passes 60: 35, then
  // 70 becomes 25, then 60, then 95 becomes 25. Sparks are 6 for each of the first two scrapes,
  // then 2 each up to 22, reached at the seventh. The card adds 0.5 on every second scrape,
  // starting with the first.
  const Case cases[] = {
      {1, 35, 6, 0.5}, {2, 25, 12, 0.5}, {3, 60, 14, 1.0}, {4, 25, 16, 1.0}, {7, 60, 22, 2.0}, {9, 60, 22, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bullets);
    g.eBullets.clear();
    g.fxSpawn.clear();
    g.playerTension = 100;
    g.playerAdd = 0;
    g.scoreAdd = 0;
    g.statScrape = 0;
    g.cardScrapeAdd = true;
    // At 20 units the bullets are outside the hit radius but within scrape reach.
    for (int k = 0; k < c.bullets; ++k) bullet(250 + 20, 500);
    g.enemyBullets();
    EXPECT_EQ(g.playerTension, 100 + c.tension);
    EXPECT_EQ(count(EffectKind::spark), c.sparks);
    EXPECT_DOUBLE_EQ(g.playerAdd, c.dodgerAdd);
    EXPECT_EQ(g.scoreAdd, 43 * c.bullets);
    EXPECT_NEAR(g.statScrape, 0.033 * c.bullets, 1e-9);
    EXPECT_EQ(g.eBullets.size(), static_cast<std::size_t>(c.bullets)) << "scraped bullets fly on";
  }

  // The scrape reaches 30 units, 40 with the long rod.
  for (bool rod : {false, true}) {
    g.eBullets.clear();
    g.playerTension = 0;
    g.cardScrapeRange = rod;
    // A distance of 35 lies between the two reaches, so only the rod makes it count.
    bullet(250 + 35, 500);
    g.enemyBullets();
    EXPECT_EQ(g.playerTension, rod ? 35 : 0);
  }
}

TEST_F(EnemyFire, SlowMotionScrapesPayTensionOnlyWithAThinSpark) {
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  g.playerTension = 0;
  g.scoreAdd = 0;
  for (int k = 0; k < 5; ++k) bullet(250 + 20, 500);
  g.enemyBullets();
  EXPECT_EQ(g.playerTension, 25);
  // At normal speed these five scrapes would pay 43 each.
  EXPECT_EQ(g.scoreAdd, 0);
  EXPECT_EQ(count(EffectKind::spark), 2) << "only every fifth scrape shows one pair";
  EXPECT_EQ(g.sparkDelay, 0);
}

TEST_F(EnemyFire, AbsorbedBulletsFlyOnThenHomeAndVanish) {
  g.absorbBullets = true;
  bullet(250, 300, 3, 0);
  EnemyBullet& onShip = bullet(250, 500, 0, 0);
  // Starting at 7 skips the flight on its own heading, so this bullet homes at once from zero
  // distance, where no direction to the ship exists.
  onShip.absorbTicks = 7;
  g.playerHealth = 50;
  g.enemyBullets();
  ASSERT_EQ(g.eBullets.size(), 1u) << "a bullet on the ship itself is simply taken away";
  // Together with the pass above this makes seven, all on the bullet's own heading at 3 a tick:
  // 250 + 21 = 271. Homing begins after that.
  for (int t = 1; t < 7; ++t) g.enemyBullets();
  EXPECT_DOUBLE_EQ(g.eBullets[0].clip->x, 250 + 7 * 3);
  EXPECT_DOUBLE_EQ(g.eBullets[0].clip->alpha, 0.3);
  g.absorbBullets = false;  // once absorbed it stays absorbed
  for (int t = 0; t < 40 && !g.eBullets.empty(); ++t) {
    g.enemyBullets();
    if (!g.eBullets.empty()) {
      // Checked after every pass because the distance to the ship shrinks towards zero as the
      // bullet arrives.
      EXPECT_TRUE(std::isfinite(g.eBullets[0].clip->x));
    }
  }
  EXPECT_TRUE(g.eBullets.empty());
  EXPECT_EQ(g.playerHealth, 50);
  // Removal has to take the clip off the layer as well as the entry out of the list, or faded
  // bullets would stay on screen.
  EXPECT_EQ(g.eBulletClip->numChildren(), 0);
}

}  // namespace
