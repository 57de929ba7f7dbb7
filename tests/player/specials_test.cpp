// Adrenaline specials in real play: a press, the HUD's wait, the special's 200 working ticks
// and its end, through the main loop on a level with its script held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// A level of episode 1 in play with ship `ship`, its script held and the field empty.
class SpecialPlay {
 public:
  // Ship, stage and level are chosen before loadGame so that the level begins with them. The tap
  // after 20 ticks gets play under way, and one tick later gamePaused must be off. The script is
  // stopped and the field emptied after that, so a test starts with no targets or shots but its
  // own.
  explicit SpecialPlay(int ship = shipBeam) {
    g.gameMode = modeNormal;
    g.currentStage = 1;
    g.currentLevel = 1;
    g.playerType = ship;
    g.loadGame();
    h.tick(20);
    h.press(g.player->x, g.player->y);
    h.release(g.player->x, g.player->y);
    h.tick(1);
    EXPECT_FALSE(g.gamePaused) << "the level did not start";
    g.pauseSpawn = true;
    // The press that opened the gate is a request of its own; start from none.
    g.addOn = false;
    // Cleared along with addOn, so that the wait counted in request starts from its own press and
    // not partway through the wait of the starting tap.
    g.delayAddOn = 0;
    clearField();
    g.soundsList.clear();
  }

  // Takes the clips off their parents before emptying the lists. Once a list is cleared nothing
  // here leads to its clips any more, and they would stay on the display. Enemy rockets and strike
  // shots are left alone.
  void clearField() {
    for (auto& e : g.enemies) e.clip->removeFromParent();
    g.enemies.clear();
    for (auto& b : g.eBullets) b.clip->removeFromParent();
    g.eBullets.clear();
    for (auto& b : g.bonus) b.clip->removeFromParent();
    g.bonus.clear();
    for (auto& b : g.pBullets) b.clip->removeFromParent();
    g.pBullets.clear();
  }

  // A press with auto-fire on; the HUD hands it on in the fifth tick after it.
  void request(double meter) {
    // The meter is written directly, so a test can ask for any amount without earning it. The last
    // tick here is also the special's first working tick, so callers see a meter already drained
    // once and addTimer at 199. Whether the special started is left to the caller, because a
    // refusal is a valid outcome too.
    g.playerAdd = meter;
    h.press(g.player->x, g.player->y);
    h.release(g.player->x, g.player->y);
    h.tick(4);
    EXPECT_FALSE(g.addActive) << "nothing starts before the fifth tick";
    h.tick(1);
  }

  bool queued(const std::string& sound) const {
    return std::find(g.soundsList.begin(), g.soundsList.end(), sound) != g.soundsList.end();
  }
  std::string message() const { return g.hud->find("diag.inClip.inText")->text; }
  std::uint32_t messageColour() const { return g.hud->find("diag.inClip.inText")->textFormat.rgb; }

  // The clip goes onto enemyClip before the record is moved into the list, since e.clip must not
  // be used after the move. The returned reference points into g.enemies, so another addEnemy or a
  // tick that removes enemies can leave it dangling.
  Enemy& addEnemy(double x, double y, double health) {
    Enemy e;
    e.clip = g.pf.library.create("enemy_1");
    e.clip->x = x;
    e.clip->y = y;
    e.health = health;
    e.segmentLength = 9999;  // holds still
    g.enemyClip->addChild(e.clip);
    g.enemies.push_back(std::move(e));
    return g.enemies.back();
  }

  // Must stay declared before g, because members are initialised in order of declaration and g is
  // bound to the game inside h.
  GameHarness h;
  GameRoot& g = h.game();
};

// The meter at the request picks the special, spends its tier and keeps what lies above a
// Strike's tier; the checks are after the first working tick, which runs in the same tick.
TEST(Specials, MeterPicksTheSpecialOrRefuses) {
  // One request and the state expected after it. meterAfter already includes the first working
  // tick's drain, and addMax is the amount set aside for when the special ends: 0 or the surplus
  // over 600 when one starts, 1 in the refused rows.
  struct Case {
    const char* name;
    double meter;
    bool slowCard, commander, survival;
    bool starts;
    int type;
    double meterAfter;
    int addMax;
    const char* message;
    std::uint32_t colour;
  };
  // The drain is 1 a tick for the shield, 2 for slow motion and 3 for the strike, so 200, 400 and
  // 600 last 200 ticks. A meter of 399 is cut to 200 and reads 199, while 1000 keeps 400 aside and
  // reads 400 + 600 - 3 = 997. With the card, 650 is cut to 600 and loses slow motion's 2, giving
  // 598.
  const Case cases[] = {
      {"just short", 199.5, false, false, false, false, addShield, 199.5, 1, "Not Enough Addrenaline", 0xFF3333},
      {"shield at 200", 200, false, false, false, true, addShield, 199, 0, "Shield Activated", 0xE78BF0},
      {"shield loses the rest", 399, false, false, false, true, addShield, 199, 0, "Shield Activated", 0xE78BF0},
      {"slow motion", 400, false, false, false, true, addSlowMo, 398, 0, "Slow Motion Activated", 0xE78BF0},
      {"strike", 650, false, false, false, true, addStrike, 597, 0, "Strike Activated", 0xE78BF0},
      {"strike keeps 400", 1000, false, false, false, true, addStrike, 997, 400, "Strike Activated", 0xE78BF0},
      {"full", 1200, false, false, false, true, addStrike, 1197, 600, "Strike Activated", 0xE78BF0},
      {"card: slow motion", 650, true, false, false, true, addSlowMo, 598, 0, "Slow Motion Activated", 0xE78BF0},
      {"card: refused still sets the type", 150, true, false, false, false, addSlowMo, 150, 1,
       "Not Enough Addrenaline", 0xFF3333},
      {"commander", 1200, false, true, false, false, addShield, 1200, 1, "Specials Disabled!", 0xFF3333},
      {"survival", 1200, false, false, true, false, addShield, 1200, 1, "Specials Disabled!", 0xFF3333},
  };
  for (const Case& c : cases) {
    // A fresh level for each row, as a request changes the meter, the message, the sounds and the
    // statistics that the next row would otherwise inherit.
    SpecialPlay p;
    GameRoot& g = p.g;
    g.cardSlowMo = c.slowCard;
    g.cardWingDamage = c.commander;
    // Set after construction, because the SpecialPlay constructor starts the level in modeNormal.
    if (c.survival) g.gameMode = modeSurvival;
    const int specials = g.statAddLevel;
    p.request(c.meter);
    EXPECT_EQ(g.addActive, c.starts) << c.name;
    EXPECT_EQ(g.addType, c.type) << c.name;
    EXPECT_DOUBLE_EQ(g.playerAdd, c.meterAfter) << c.name;
    EXPECT_EQ(g.addMax, c.addMax) << c.name;
    EXPECT_EQ(p.message(), c.message) << c.name;
    EXPECT_EQ(p.messageColour(), c.colour) << c.name;
    EXPECT_TRUE(p.queued(c.starts ? "addon" : "noadd")) << c.name;
    EXPECT_EQ(g.statAddLevel, specials + (c.starts ? 1 : 0)) << c.name;
    // 200 working ticks less the one that ran in the tick of the grant.
    EXPECT_EQ(g.addTimer, c.starts ? 199 : 0) << c.name;
    EXPECT_EQ(g.addClip != nullptr, c.starts) << c.name;
  }
}

TEST(Specials, StrikeRunsTwoHundredWorkingTicksThenEnds) {
  SpecialPlay p(shipBeam);
  GameRoot& g = p.g;
  const auto display = g.pf.stage.root();
  p.request(1000);
  ASSERT_TRUE(g.addActive);
  // Kept apart from g.addClip, which is null by the end of the strike, so that the display can
  // still be searched for this clip.
  const auto clip = g.addClip;
  EXPECT_EQ(clip->className, "beamBomb");
  EXPECT_EQ(display->childAt(display->numChildren() - 1), clip) << "above everything, HUD included";
  // Starts at 1 because request has already run the first working tick. The loop then sees
  // addTimer at 199 down to 1 and leaves with working at 200.
  int working = 1;
  while (g.addTimer > 0) {
    EXPECT_TRUE(g.weaponsOff);
    EXPECT_TRUE(g.absorbBullets);
    EXPECT_EQ(g.playerTension, 5);
    EXPECT_LE(std::abs(display->x), 3);
    EXPECT_LE(std::abs(display->y), 3);
    EXPECT_DOUBLE_EQ(g.playerAdd, 1000 - 3 * working);
    // At working tick 100 the meter reads 700 and is raised to 750. The next check still expects
    // 1000 - 3 * 101 = 697, so the meter has to be set from the special's own course and not
    // merely lowered by 3.
    if (working == 100) g.playerAdd += 50;  // a gain during the special is lost next tick
    p.h.tick(1);
    ++working;
  }
  EXPECT_EQ(working, 200);
  EXPECT_TRUE(g.addActive) << "the ending call comes one tick after the last working tick";
  // Emptied just before the ending tick, so that finding "addoff" ties the sound to that tick.
  g.soundsList.clear();
  p.h.tick(1);
  EXPECT_FALSE(g.addActive);
  EXPECT_DOUBLE_EQ(g.playerAdd, 400);
  EXPECT_FALSE(g.weaponsOff);
  EXPECT_FALSE(g.absorbBullets);
  EXPECT_EQ(g.hitDelay, 10);
  EXPECT_EQ(g.addClip, nullptr);
  EXPECT_FALSE(display->contains(clip));
  EXPECT_EQ(display->x, 0);
  EXPECT_EQ(display->y, 0);
  EXPECT_TRUE(p.queued("addoff"));
  EXPECT_EQ(p.message(), "Bonus Deactivated");
  EXPECT_EQ(p.messageColour(), 0xCC3366u);
}

TEST(Specials, ShieldRidesOnTheShipAndDrainsToNothing) {
  SpecialPlay p(shipComet);
  GameRoot& g = p.g;
  p.request(399);
  ASSERT_TRUE(g.addActive);
  ASSERT_EQ(g.addClip->className, "playerShield");
  EXPECT_EQ(g.hud->child("pGlow")->alpha, 1);
  EXPECT_FALSE(g.weaponsOff) << "the weapons keep firing";
  // The ship is sent elsewhere and given 30 ticks to travel, so equal positions show that the
  // shield follows it and was not just created in the right place.
  p.h.move(100, 300);
  for (int t = 0; t < 30; ++t) p.h.tick(1);
  EXPECT_EQ(g.addClip->x, g.player->x);
  EXPECT_EQ(g.addClip->y, g.player->y);
  // The ending tick is the 200th after request. With the 30 ticks above this runs 30 past it, so
  // the zero meter and the dark glow must also hold once the special is over.
  p.h.tick(200);
  EXPECT_FALSE(g.addActive);
  EXPECT_DOUBLE_EQ(g.playerAdd, 0);
  EXPECT_EQ(g.hud->child("pGlow")->alpha, 0);
}

// Each ship's strike clip, where it lies, and what its end takes off it.
TEST(Specials, StrikeClipByShip) {
  // bottom means the clip lies at child index 0 of the display and not on top. dropped names the
  // children that must be on the clip during the strike and off it afterwards.
  struct Case { int ship; const char* cls; bool bottom; std::vector<const char*> dropped; };
  const Case cases[] = {
      {shipBeam, "beamBomb", false, {}},
      {shipAllies, "alliesBomb", false, {}},
      {shipRockets, "rocketsBomb", false, {"bg"}},
      {shipComet, "cometBomb", false, {"bg"}},
      {shipBlackHole, "blackBomb", true, {"hole", "part", "elec", "bg"}},
  };
  for (const Case& c : cases) {
    SpecialPlay p(c.ship);
    GameRoot& g = p.g;
    const auto display = g.pf.stage.root();
    p.request(700);
    ASSERT_TRUE(g.addActive) << c.cls;
    const auto clip = g.addClip;
    EXPECT_EQ(clip->className, c.cls);
    EXPECT_EQ(display->childIndex(clip), c.bottom ? 0 : display->numChildren() - 1) << c.cls;
    // Checked while the strike runs, because the later check for absence would prove nothing about
    // a child that had never been there.
    for (const char* n : c.dropped) EXPECT_TRUE(clip->getChildByName(n)) << c.cls << " " << n;
    // 199 more working ticks after the one in request, then the ending tick.
    p.h.tick(200);
    ASSERT_FALSE(g.addActive) << c.cls;
    EXPECT_FALSE(display->contains(clip)) << c.cls;
    for (const char* n : c.dropped) EXPECT_FALSE(clip->getChildByName(n)) << c.cls << " " << n;
  }
}

TEST(Specials, BeamStrikeKillIsCountedOnceAndPaidByTheEnemyPass) {
  SpecialPlay p(shipBeam);
  GameRoot& g = p.g;
  g.allowWeps = g.allowWings = false;  // only the strike may hit
  // 20 to the side lies within the beam's 50 on either side of the ship, and 300 health is gone in
  // a single tick.
  p.addEnemy(g.player->x + 20, 150, 300);
  p.addEnemy(g.player->x + 120, 150, 300);  // outside the band
  const int kills = g.statKillsLevel;
  p.request(700);
  ASSERT_TRUE(g.addActive);
  // The emptied enemy is still in the list after the tick that burned it. Its removal is left to
  // the enemy pass of the next tick, which is why the size is checked one tick later and index 0
  // then holds the other enemy.
  EXPECT_DOUBLE_EQ(g.enemies[0].health, 0);
  const double meter = g.playerAdd;
  p.h.tick(1);
  ASSERT_EQ(g.enemies.size(), 1u) << "the enemy pass removed the one the beam emptied";
  EXPECT_DOUBLE_EQ(g.enemies[0].health, 300);
  EXPECT_EQ(g.statKillsLevel, kills + 1);
  EXPECT_DOUBLE_EQ(g.playerAdd, meter - 3) << "the kill's adrenaline is lost to the special";
  EXPECT_EQ(g.playerTension, 5);
}

TEST(Specials, PauseHoldsTheSpecialsTime) {
  SpecialPlay p(shipBlackHole);
  GameRoot& g = p.g;
  p.request(700);
  p.h.tick(10);
  // 199 - 10 = 189 for this request.
  const int left = g.addTimer;
  g.ongamestop();
  ASSERT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.addClip->isPlaying());
  p.h.tick(30);
  EXPECT_EQ(g.addTimer, left);
  g.ongamestop();  // resume: a countdown, then play
  EXPECT_TRUE(g.addClip->isPlaying());
  while (g.gamePaused) p.h.tick(1);
  // The loop above stops after the tick in which gamePaused falls, and that tick already does one
  // working tick, so 189 becomes 188 and not 189.
  EXPECT_EQ(g.addTimer, left - 1);
  EXPECT_TRUE(g.addActive);
}

TEST(Specials, SlowMotionRescalesWhatLivesAndTicksOneInSix) {
  SpecialPlay p(shipBeam);
  GameRoot& g = p.g;
  // Slow enough to outlast the test: at a tenth of its speed it drifts about 20 units in 200
  // ticks, so the same bullet can be checked before and after.
  EnemyBullet b;
  b.clip = g.pf.library.create("eBullet_1");
  b.clip->x = 60;
  b.clip->y = 100;
  b.velX = 0.5;
  b.velY = 1;
  b.hitRad = 98;
  b.stopTicks = -1;  // plain flight, no behaviour
  g.eBulletClip->addChild(b.clip);
  g.eBullets.push_back(b);
  p.request(450);
  ASSERT_TRUE(g.addActive);
  ASSERT_EQ(g.addType, addSlowMo);
  ASSERT_EQ(g.eBullets.size(), 1u);
  EXPECT_DOUBLE_EQ(g.eBullets[0].velX, 0.05);
  EXPECT_DOUBLE_EQ(g.eBullets[0].velY, 0.1);
  EXPECT_EQ(g.addClip->className, "slowGlow");
  std::vector<int> timer{g.slowTimer};
  for (int t = 0; t < 6; ++t) {
    p.h.tick(1);
    timer.push_back(g.slowTimer);
  }
  // The first entry is from the tick of the grant. slowTimer climbs by 2 to 10 and then returns to
  // 0, a cycle of six ticks.
  EXPECT_EQ(timer, (std::vector<int>{2, 4, 6, 8, 10, 0, 2}));
  p.h.tick(194);
  ASSERT_FALSE(g.addActive);
  ASSERT_EQ(g.eBullets.size(), 1u);
  // Compared with a tolerance, because scaling by 0.1 and back need not return exactly the same
  // double.
  EXPECT_NEAR(g.eBullets[0].velX, 0.5, 1e-12);
  EXPECT_NEAR(g.eBullets[0].velY, 1, 1e-12);
}

TEST(Specials, SlowMotionScalesPathsAndTheBossLeg) {
  GameHarness h;
  GameRoot& g = h.game();
  Enemy e;
  e.velX = 2;
  e.velY = -4;
  e.segmentLength = 57;
  e.segmentTicks = 13;
  g.enemies.push_back(e);
  EnemyRocket r;
  r.velX = 6;
  r.velY = 8;
  g.eRockets.push_back(r);
  g.bossV_x = 3;
  g.bossV_y = -5;
  g.bossV_l = 57;
  // Called directly, with no ticks in between, so the records need no clips. Velocities shrink to
  // a tenth while leg lengths and elapsed ticks grow tenfold, which keeps the distance of a leg: 2
  // * 57 = 0.2 * 570 = 114.
  g.slowMo_On();
  EXPECT_DOUBLE_EQ(g.slowFactor, 0.1);
  EXPECT_DOUBLE_EQ(g.enemies[0].velX, 0.2);
  EXPECT_DOUBLE_EQ(g.enemies[0].segmentLength, 570);
  EXPECT_DOUBLE_EQ(g.enemies[0].segmentTicks, 130);
  EXPECT_DOUBLE_EQ(g.eRockets[0].velY, 0.8);
  EXPECT_DOUBLE_EQ(g.bossV_x, 0.3);
  EXPECT_EQ(g.bossV_l, 570);
  g.enemies[0].segmentTicks = 133;  // partway on; the fraction stays
  g.bossSlowTicks = 7;
  g.slowMo_Off();
  EXPECT_NEAR(g.enemies[0].velX, 2, 1e-12);
  EXPECT_NEAR(g.enemies[0].velY, -4, 1e-12);
  EXPECT_DOUBLE_EQ(g.enemies[0].segmentLength, 57);
  EXPECT_DOUBLE_EQ(g.enemies[0].segmentTicks, 13.3);
  EXPECT_NEAR(g.eRockets[0].velX, 6, 1e-12);
  EXPECT_NEAR(g.bossV_y, -5, 1e-12);
  EXPECT_EQ(g.bossV_l, 57);
  EXPECT_EQ(g.bossSlowTicks, 0);
  g.bossV_l = 33;  // a leg begun during slow motion
  // bossV_l holds whole numbers, so 33 becomes 3 and not 3.3. No slowMo_On came before this second
  // call, which shows that the division does not depend on one; calls have to be paired by the
  // caller.
  g.slowMo_Off();
  EXPECT_EQ(g.bossV_l, 3);
}

TEST(Specials, AllyShotsOutliveTheStrikeAndLeaveAtTheTop) {
  SpecialPlay p(shipAllies);
  GameRoot& g = p.g;
  p.request(600);
  int most = 0, volleys = 0;
  while (g.addActive) {
    p.h.tick(1);
    most = std::max(most, static_cast<int>(g.bombBullets.size()));
    // Adding up the count after each tick works because the main loop leaves just the latest
    // tick's sounds in the list. The first volley comes well after the working tick that request
    // has already used, so none is missed.
    volleys += static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "mother"));
  }
  EXPECT_GT(most, 0);
  EXPECT_EQ(volleys, 33);
  // The shots must go on moving through the main loop after the strike has ended, or those still
  // in flight would stay on wingClip for good.
  for (int t = 0; t < 120 && !g.bombBullets.empty(); ++t) p.h.tick(1);
  EXPECT_TRUE(g.bombBullets.empty());
  EXPECT_EQ(g.wingClip->numChildren(), 0);
}

}  // namespace

namespace {

// Missiles in real play: the enemy pass removes what they kill and re-aims the rest.
TEST(Specials, MissileStrikeClearsTheFieldThroughTheEnemyPass) {
  SpecialPlay p(shipRockets);
  GameRoot& g = p.g;
  g.allowWeps = g.allowWings = false;
  // One missile hit takes 450 from an enemy of this size, so 400 health means one hit each.
  for (double x : {120.0, 250.0, 380.0}) p.addEnemy(x, 150, 400);
  const int kills = g.statKillsLevel;
  p.request(600);
  ASSERT_TRUE(g.addActive);
  int launched = 0;
  // 200 ticks of strike, then time for the last missiles to hit or to fade, which takes 80 passes.
  for (int t = 0; t < 300; ++t) {
    p.h.tick(1);
    launched += static_cast<int>(std::count(g.soundsList.begin(), g.soundsList.end(), "rocket"));
  }
  EXPECT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.statKillsLevel, kills + 3);
  // A lower bound, since the number depends on how soon the enemies die: missiles are held back
  // once a single enemy is left.
  EXPECT_GE(launched, 4);
  EXPECT_TRUE(g.bombBullets.empty()) << "the spent and the faded are gone";
  EXPECT_EQ(g.wingClip->numChildren(), 0);
}

}  // namespace

namespace {

// Quitting mid-special: nothing of it outlives the level.
TEST(Specials, LevelCleanUpEndsARunningSpecial) {
  for (int ship : {shipRockets, shipBlackHole}) {
    SpecialPlay p(ship);
    GameRoot& g = p.g;
    // Two enemies, because missiles are not launched at one alone, with enough health to outlive
    // the 40 ticks so that clearGame meets a strike in full swing.
    p.addEnemy(100, 150, 5000);
    p.addEnemy(300, 150, 5000);
    p.request(900);
    p.h.tick(40);
    ASSERT_TRUE(g.addActive);
    const auto clip = g.addClip;
    g.clearGame();
    EXPECT_FALSE(g.addActive);
    EXPECT_EQ(g.addClip, nullptr);
    EXPECT_FALSE(g.pf.stage.root()->contains(clip));
    EXPECT_FALSE(g.weaponsOff);
    EXPECT_FALSE(g.absorbBullets);
    // 900 would have left 300 over after a strike that ran its course; cleaning up the level drops
    // that remainder too.
    EXPECT_DOUBLE_EQ(g.playerAdd, 0);
    EXPECT_TRUE(g.bombBullets.empty());
    EXPECT_EQ(g.wingClip->numChildren(), 0);
  }
}

}  // namespace
