// The tick: the game step's passes and their order, the touch gate, the resume countdown and
// what a paused tick drops.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

namespace {
using Trace = std::vector<std::string>;

// A level in play without the level load: a ship clip of known size, the HUD on stage.
struct Playing {
  GameHarness h;
  // Filled through passTrace with one name per pass run. The game keeps this vector's address, so
  // the fixture has to stay where it was built while the game ticks.
  std::vector<const char*> raw;
  // The default position matters to the touch gate tests, whose pointer coordinates are worked out
  // from a ship at (200, 400).
  explicit Playing(double shipX = 200, double shipY = 400) {
    GameRoot& g = h.game();
    g.player = plat::Clip::make("ship");
    g.player->declaredBounds = {0, 0, 40, 50};
    g.player->x = shipX;
    g.player->y = shipY;
    h.platform().stage.root()->addChild(g.player);
    h.platform().stage.root()->addChild(g.hud);
    // Together these flags put the game in GamePhase::playing, so a tick runs the step at once.
    // Tests of the gate or the pause turn them back themselves.
    g.inAnyMenu = false;
    g.gameLoaded = true;
    g.gamePaused = false;
    g.passTrace = &raw;
  }
  // Hands over the passes recorded since the last call and empties the record. A second call
  // therefore shows only later ticks, and an empty result means that no pass ran in between.
  Trace trace() {
    Trace t(raw.begin(), raw.end());
    raw.clear();
    return t;
  }
  GameRoot& g() { return h.game(); }
};

// These passes follow the enemy passes whatever the weapon, wingman or mode. The beam, wingman,
// special and bomb passes come after them.
const Trace kTail = {"movePlayer", "moveBonuses", "loopFx"};

// Builds a new list, so a trace can be one of the parts and also receive the result.
Trace concat(std::initializer_list<Trace> parts) {
  Trace t;
  for (const auto& p : parts) t.insert(t.end(), p.begin(), p.end());
  return t;
}
}  // namespace

// The setup runs on a fresh Playing just before its single tick, so it needs to set only what
// differs from plain play. The name becomes part of the test's name and must be unique within the
// suite.
struct StepCase {
  const char* name;
  std::function<void(GameRoot&)> setup;
  Trace expected;
};

class GameStepOrder : public ::testing::TestWithParam<StepCase> {};

TEST_P(GameStepOrder, RunsThePassesInOrderWithTheirGuards) {
  Playing p;
  GetParam().setup(p.g());
  p.h.tick(1);
  // The whole list is compared, so a missing, extra or swapped pass fails alike.
  EXPECT_EQ(p.trace(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, GameStepOrder,
    ::testing::Values(
        StepCase{"everything",
                 [](GameRoot& g) {
                   g.weaponType = wepShuriken;
                   // Set before the tick, so bossLoop runs in this very step. In boss rush the
                   // flag is raised during the step, and bossLoop first runs a tick later.
                   g.bossMode = true;
                   g.wingType = wingmanRocket;
                   // Level 3 takes the complex rocket pass; the boss rush case below uses level 2
                   // and gets the simple one.
                   g.wingLevel = 3;
                   g.addActive = true;
                   g.playerType = shipAllies;
                   // Which pass handles these bullets depends on playerType: the allies ship runs
                   // bombAlliesBullets here, the rockets ship bombRocketsBullets below.
                   g.bombBullets.emplace_back();
                   g.levelDone = true;
                   g.levelDoneTicks = -1000;  // far from any tally moment
                 },
                 concat({{"getready", "updateHUD", "fireLarge", "droneLoop", "loopTurrets", "bossLoop", "spawnEnemies",
                          "moveEnemies", "spawnEnemyBullets", "enemyBullets", "move_eRockets"},
                         kTail,
                         {"wingRocketComplex", "addLoop", "bombAlliesBullets", "endOfLevel"}})},
        StepCase{"quiet",
                 [](GameRoot& g) {
                   g.weaponType = wepClassic;
                   g.wingType = wingmanNone;
                   g.playerType = shipBeam;
                   g.bombBullets.emplace_back();  // ship 1 leaves none: nothing runs for them
                 },
                 concat({{"getready", "updateHUD", "fireClassic", "spawnEnemies", "moveEnemies", "spawnEnemyBullets",
                          "enemyBullets", "move_eRockets"},
                         kTail})},
        StepCase{"beams and boss rush",
                 [](GameRoot& g) {
                   g.weaponType = wepBeams;
                   // In this mode bossRush takes the place of spawnEnemies. Beams also leave the
                   // early weapon slot empty, so bossRush directly follows updateHUD.
                   g.gameMode = modeBosses;
                   g.wingType = wingmanRocket;
                   g.wingLevel = 2;
                   g.playerType = shipRockets;
                   g.bombBullets.emplace_back();
                 },
                 concat({{"getready", "updateHUD", "bossRush", "moveEnemies", "spawnEnemyBullets", "enemyBullets",
                          "move_eRockets"},
                         kTail,
                         {"fireFlame", "wingRocketSimple", "bombRocketsBullets"}})},
        StepCase{"other wingmen",
                 [](GameRoot& g) {
                   g.weaponType = wepWave;
                   g.wingType = wingmanTargeted;
                 },
                 concat({{"getready", "updateHUD", "fireWave", "spawnEnemies", "moveEnemies", "spawnEnemyBullets",
                          "enemyBullets", "move_eRockets"},
                         kTail,
                         {"wingTarget"}})}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "beams and boss rush" becomes
      // "beams_and_boss_rush".
      std::string n = info.param.name;
      for (auto& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

// Every weapon and wingman row runs its own pass in its place: the projectile weapons before
// anything moves, the beam after the effects, the wingman after both; a kind without a row runs
// nothing.
TEST(MainLoop, EachWeaponAndWingmanRunsItsOwnPassInItsPlace) {
  const Trace head = {"getready", "updateHUD"};
  const Trace middle = {"spawnEnemies", "moveEnemies", "spawnEnemyBullets", "enemyBullets", "move_eRockets"};
  struct Case {
    int weapon, wing, wingLevel;
    const char* early;  // nullptr: none
    const char* late;
    const char* wingPass;
  };
  // The rocket rows cover both sides of the level split: 1 and 2 run the simple pass, 3 and 5 the
  // complex one. The last row has neither a weapon nor a wingman pass, which leaves just the head,
  // middle and tail.
  const Case cases[] = {
      {wepShuriken, wingmanNone, 1, "fireLarge", nullptr, nullptr},
      {wepClassic, wingmanLaser, 1, "fireClassic", nullptr, "wingLaser"},
      {wepWave, wingmanRocket, 1, "fireWave", nullptr, "wingRocketSimple"},
      {wepCurved, wingmanRocket, 2, "fireCurved", nullptr, "wingRocketSimple"},
      {wepBeams, wingmanRocket, 3, nullptr, "fireFlame", "wingRocketComplex"},
      {wepShuriken, wingmanRocket, 5, "fireLarge", nullptr, "wingRocketComplex"},
      {wepClassic, wingmanShower, 1, "fireClassic", nullptr, "wingRay"},
      {wepClassic, wingmanElectric, 4, "fireClassic", nullptr, "wingElectric"},
      {wepClassic, wingmanTargeted, 2, "fireClassic", nullptr, "wingTarget"},
      {0, 6, 1, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.weapon) + "/" + std::to_string(c.wing) + "/" + std::to_string(c.wingLevel));
    // A new game for each row, so no shots or timers carry over from the row before.
    Playing p;
    p.g().weaponType = c.weapon;
    p.g().wingType = c.wing;
    p.g().wingLevel = c.wingLevel;
    p.h.tick(1);
    Trace expected = head;
    if (c.early) expected.push_back(c.early);
    expected = concat({expected, middle, kTail});
    // The beam goes before the wingman. For beams with level 3 rockets the list ends with loopFx,
    // fireFlame, wingRocketComplex.
    if (c.late) expected.push_back(c.late);
    if (c.wingPass) expected.push_back(c.wingPass);
    EXPECT_EQ(p.trace(), expected);
  }
}

TEST(MainLoop, BossRushRaisesTheBossFlagSoBossPassesStartOnTheSecondTick) {
  Playing p;
  p.g().gameMode = modeBosses;
  p.g().currentLevel = 1;
  p.h.tick(1);
  EXPECT_TRUE(p.g().bossMode);
  auto first = p.trace();
  // The slot of bossLoop lies before that of bossRush, so by the time the flag goes up in the
  // first tick its turn has passed.
  EXPECT_EQ(std::count(first.begin(), first.end(), "bossLoop"), 0);
  p.h.tick(1);
  auto second = p.trace();
  EXPECT_EQ(std::count(second.begin(), second.end(), "bossLoop"), 1);
  EXPECT_TRUE(p.g().allowWings);
  EXPECT_TRUE(p.g().allowWeps);
}

TEST(MainLoop, BossRushPastTheLastBossLeavesTheFlagAlone) {
  Playing p;
  p.g().gameMode = modeBosses;
  // With level 1 the same single tick raises the flag; here it must stay down.
  p.g().currentLevel = 6;
  p.h.tick(1);
  EXPECT_FALSE(p.g().bossMode);
}

TEST(MainLoop, WingmenMayFireUnlessEveryFireSwitchIsOff) {
  struct Case { bool autoFire, wingAutoFire, mouseD, fires; };
  // The second and third rows show that wingAutoFire alone and a held pointer alone are each
  // enough.
  for (Case c : {Case{true, true, false, true}, Case{false, true, false, true}, Case{false, false, true, true},
                 Case{false, false, false, false}}) {
    Playing p;
    p.g().autoFire = c.autoFire;
    p.g().wingAutoFire = c.wingAutoFire;
    p.g().mouseD = c.mouseD;
    p.h.tick(1);
    EXPECT_EQ(p.g().fireWings, c.fires) << c.autoFire << c.wingAutoFire << c.mouseD;
  }
}

// The gate's box: the ship at (200, 400), 40 x 50, grown by 30 on every side, strictly.
TEST(TouchGate, OpensOnlyForAPointerStrictlyInsideItsBoxAndRunsTheStepThatTick) {
  struct Case { double x, y; bool opens; };
  // With the margin the box spans x from 170 to 270 and y from 370 to 480. Each pair straddles one
  // edge while the other coordinate stays inside: x = 171 opens, x = 170 does not.
  const Case cases[] = {{171, 401, true},  {170, 401, false}, {269, 401, true}, {270, 401, false},
                        {201, 371, true},  {201, 370, false}, {201, 479, true}, {201, 480, false},
                        {100, 100, false}, {235, 440, true}};
  for (const Case& c : cases) {
    Playing p;
    GameRoot& g = p.g();
    // These three flags make up the waiting state of the gate. Opening it flips all three in one
    // tick.
    g.gameLoaded = false;
    g.gamePaused = true;
    g.playerDelay = true;
    g.hud->alpha = 0;
    // A move without a press is enough: the gate asks where the pointer is, not whether it is
    // down.
    p.h.move(c.x, c.y);
    p.h.tick(1);
    EXPECT_EQ(g.gameLoaded, c.opens) << c.x << "," << c.y;
    EXPECT_EQ(g.gamePaused, !c.opens);
    EXPECT_EQ(g.playerDelay, !c.opens);
    EXPECT_EQ(p.trace().empty(), !c.opens) << "the step runs in the gate's own tick";
    // One waiting tick adds 0.05 to the alpha, while opening sets it to full at once.
    EXPECT_DOUBLE_EQ(g.hud->alpha, c.opens ? 1.0 : 0.05);
  }
}

TEST(TouchGate, FadesTheHudInWhileWaitingAndPlaysTheBannerOnWhenItOpens) {
  Playing p;
  GameRoot& g = p.g();
  g.gameLoaded = false;
  g.gamePaused = true;
  g.playerDelay = true;
  g.hud->alpha = 0;
  // Parks the banner on a known frame, so that staying on 2 while waiting and moving on after the
  // opening can be told apart.
  g.hud->find("delay")->gotoAndStop(2);
  p.h.move(10, 10);
  p.h.tick(3);
  // Three ticks of 0.05 each; the tolerance absorbs the rounding of the repeated sum.
  EXPECT_NEAR(g.hud->alpha, 0.15, 1e-9);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_EQ(g.hud->find("delay")->currentFrame(), 2);
  p.h.move(210, 410);
  p.h.tick(1);
  EXPECT_TRUE(g.gameLoaded);
  EXPECT_GE(g.hud->find("delay")->currentFrame(), 3);
  EXPECT_TRUE(g.hud->find("delay")->isPlaying());
}

TEST(PauseButton, DoesNothingWhileNoLevelIsInPlay) {
  Playing p;
  p.g().gameLoaded = false;
  p.g().gamePaused = true;
  p.g().playerDelay = true;
  // The click must land on the button, or the checks below would pass without its handler having
  // been tried.
  EXPECT_TRUE(p.h.click("hud.stopbtn"));
  EXPECT_EQ(p.g().menu_Pause, nullptr);
  EXPECT_FALSE(p.g().pausePauseDelay);
}

TEST(ResumeCountdown, RunsTheStepOnItsFiftyFirstTickAndRestartsOnThePauseButton) {
  Playing p;
  GameRoot& g = p.g();
  p.h.click("hud.stopbtn");  // pause: the menu opens
  ASSERT_TRUE(g.gamePaused);
  ASSERT_NE(g.menu_Pause, nullptr);
  p.h.tick(5);
  EXPECT_TRUE(p.trace().empty());
  p.h.click("hud.stopbtn");  // resume by the pause button: the menu closes, the count starts
  EXPECT_EQ(g.menu_Pause, nullptr);
  EXPECT_TRUE(g.pausePauseDelay);
  EXPECT_EQ(g.hud->find("getready")->currentFrame(), 2);
  p.h.tick(30);
  // Without a restart the count would end 21 ticks from here, as 30 of its 51 are used up. The 50
  // idle ticks that follow prove it began again.
  p.h.click("hud.stopbtn");  // pressed during the count: it starts again, nothing opens
  EXPECT_EQ(g.menu_Pause, nullptr);
  EXPECT_EQ(g.pausePauseDelayTicks, 0);
  p.h.tick(50);
  EXPECT_TRUE(p.trace().empty());
  EXPECT_TRUE(g.gamePaused);
  p.h.tick(1);
  EXPECT_FALSE(g.gamePaused);
  EXPECT_FALSE(g.pausePauseDelay);
  EXPECT_EQ(g.pausePauseDelayTicks, 0);
  // The step runs in the same tick that ends the count, not in the one after.
  EXPECT_FALSE(p.trace().empty());
  EXPECT_EQ(g.hud->find("getready")->currentFrame(), 1);
}

TEST(ResumeCountdown, ResumeButtonHidesTheBannerQueuesClickAndCounts) {
  Playing p;
  GameRoot& g = p.g();
  p.h.click("hud.stopbtn");
  ASSERT_TRUE(p.h.click("menu_Pause.resume"));
  EXPECT_EQ(g.menu_Pause, nullptr);
  EXPECT_TRUE(g.pausePauseDelay);
  // The game stays paused for the whole count; pausePauseDelay alone tells the countdown from an
  // open pause menu.
  EXPECT_TRUE(g.gamePaused);
  ASSERT_FALSE(g.soundsList.empty());
  EXPECT_EQ(g.soundsList.back(), "click");
  p.h.tick(50);
  EXPECT_TRUE(g.gamePaused);
  p.h.tick(1);
  EXPECT_FALSE(g.gamePaused);
}

TEST(Paused, EveryPausedTickDropsAPendingSpecialRequest) {
  Playing p;
  GameRoot& g = p.g();
  p.h.click("hud.stopbtn");
  p.h.press(100, 560);  // a real press while paused: a special request with auto-fire on
  p.h.release(100, 560);
  // The press raises the request at once, before any tick, so it is there for the paused tick to
  // drop.
  ASSERT_TRUE(g.addOn);
  // A count other than zero, so that the reset below can be seen.
  g.delayAddOn = 3;
  p.h.tick(1);
  EXPECT_FALSE(g.addOn);
  EXPECT_EQ(g.delayAddOn, 0);
  EXPECT_TRUE(p.trace().empty());
}

TEST(Paused, AStrikeClipStopsAtThePauseAndPlaysOnAtTheResume) {
  Playing p;
  GameRoot& g = p.g();
  g.playerType = shipBlackHole;
  g.addActive = true;
  g.addType = addStrike;
  g.addClip = plat::Clip::make();
  for (const char* n : {"hole", "bg", "part"}) {
    auto c = plat::Clip::make();
    c->name = n;
    // Several frames and a running start, so that stopping and playing on are visible changes.
    c->setTotalFrames(10);
    c->play();
    g.addClip->addChild(c);
  }
  g.addClip->setTotalFrames(10);
  g.addClip->play();
  p.h.click("hud.stopbtn");
  EXPECT_FALSE(g.addClip->isPlaying());
  EXPECT_FALSE(g.addClip->find("hole")->isPlaying());
  EXPECT_FALSE(g.addClip->find("bg")->isPlaying());
  EXPECT_EQ(g.addClip->find("part")->alpha, 0);
  p.h.click("menu_Pause.resume");
  // No tick lies between the click and this check: the clips play on from the click itself, not
  // from the end of the countdown.
  EXPECT_TRUE(g.addClip->isPlaying());
  EXPECT_TRUE(g.addClip->find("hole")->isPlaying());
  EXPECT_TRUE(g.addClip->find("bg")->isPlaying());
  // The part is hidden by the pause and stays hidden after the resume.
  EXPECT_EQ(g.addClip->find("part")->alpha, 0);
}

// Flags are added on top of one another to show which wins: gamePaused stays set from the paused
// check to the end, yet the countdown, the gate and the menus are each reported over it. Once
// gameLoaded is off, playerDelay separates the gate from the menus. The fixture's inAnyMenu stays
// false even where inMenus is expected.
TEST(GamePhase, FollowsTheFlags) {
  Playing p;
  GameRoot& g = p.g();
  EXPECT_EQ(g.gamePhase(), GamePhase::playing);
  g.levelDone = true;
  EXPECT_EQ(g.gamePhase(), GamePhase::levelEnd);
  g.levelDone = false;
  g.gamePaused = true;
  EXPECT_EQ(g.gamePhase(), GamePhase::paused);
  g.pausePauseDelay = true;
  EXPECT_EQ(g.gamePhase(), GamePhase::resumeCountdown);
  g.gameLoaded = false;
  g.pausePauseDelay = false;
  g.playerDelay = true;
  EXPECT_EQ(g.gamePhase(), GamePhase::touchGate);
  g.playerDelay = false;
  EXPECT_EQ(g.gamePhase(), GamePhase::inMenus);
}

// The press that opens the gate is a special request too; the gate's tick runs the step, so
// the request is counted rather than dropped by a paused tick.
TEST(TouchGate, ThePressThatOpensTheGateStandsAsASpecialRequest) {
  Playing p;
  GameRoot& g = p.g();
  g.gameLoaded = false;
  g.gamePaused = true;
  g.playerDelay = true;
  g.autoFire = true;
  // Inside the gate's box, which spans 170 to 270 by 370 to 480, so one press both asks for the
  // special and opens the gate.
  p.h.press(215, 420);
  ASSERT_TRUE(g.addOn);
  p.h.tick(1);
  EXPECT_TRUE(g.gameLoaded);
  EXPECT_TRUE(g.addOn);
  // One step has counted the request once. A paused tick would have cleared addOn and left 0 here.
  EXPECT_EQ(g.delayAddOn, 1);
}
