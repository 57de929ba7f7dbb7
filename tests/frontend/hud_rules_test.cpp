// The HUD pass and the rules that live in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/game_harness.hpp"

namespace {

// Sets up a level in progress inside a headless game, changes a few fields, calls updateHUD
// directly and checks both the game state and the clips the pass drew. Tables of cases share one
// game within a test, so a row has to set again whatever an earlier row or pass left behind. One
// pass can change several things at once, and some results are only picked up by the next pass,
// which makes the number of passes part of what is tested. Paths with dots, as given to hud(),
// reach clips nested inside the HUD.
struct Hud : ::testing::Test {
  GameHarness h;
  // Bound to the game inside h, so h has to stay declared before it: members are initialised in
  // declaration order.
  GameRoot& g = h.game();

  void SetUp() override {
    // A level in progress, driven one HUD pass at a time.
    g.player = plat::Clip::make();
    // Position matters to the pass: 250 lies between the two side groups, so neither fades unless
    // a test moves the ship, and the power-up effect is placed relative to it.
    g.player->x = 250;
    g.player->y = 500;
    g.playerHealth = g.playerHealthMax = 60;
    // Equal to the current health, so the first pass sees no drop and does not count a hit.
    g.playerHealthLast = 60;
    g.scoreMult = 1.03293;
    g.gameMode = modeNormal;
  }
  void passes(int n) {
    for (int i = 0; i < n; ++i) g.updateHUD();
  }
  plat::ClipPtr hud(const std::string& path) { return g.hud->child(path); }
  std::string message() { return hud("diag.inClip.inText")->text; }
};

// Points times multiplier, rounded, go into the counter; a counter of ten or more moves a rounded
// tenth to the score and keeps the difference, which can be negative. For the first row 3637 *
// 1.03293 is about 3756.8, so the counter holds 3757, the score gains 376 and 3757 - 3760 leaves
// -3.
TEST_F(Hud, ScoreGrowsByATenthOfTheMultipliedPointsAndCarriesTheRest) {
  struct Case {
    const char* what;
    int scoreAdd;
    double mult;
    int counter;
    std::uint32_t score;
    std::uint32_t expScore;
    int expCounter;
  };
  // The score is unsigned and must stop at this value; a plain addition past it would wrap round
  // to a small number.
  const std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  const Case cases[] = {
      {"a kill at the new-game multiplier", 3637, 1.03293, 0, 0, 376, -3},
      {"a counter of 15 moves 2", 15, 1, 0, 100, 102, -5},
      {"under ten waits", 7, 1, 0, 5, 5, 7},
      {"the carried remainder counts", 3, 1, 7, 0, 1, 0},
      {"a negative carry lowers the next", 13, 1, -3, 0, 1, 0},
      {"and may keep it under ten", 10, 1, -3, 0, 0, 7},
      {"no points, nothing moves", 0, 3.5, 4, 9, 9, 4},
      {"the score stops at its top", 10000, 1, 0, top - 3, top, 0},
      {"already at the top", 100, 1, 0, top, top, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.scoreAdd = c.scoreAdd;
    g.scoreMult = c.mult;
    g.scoreCounter = c.counter;
    g.playerScore = c.score;
    g.updateHUD();
    EXPECT_EQ(g.playerScore, c.expScore);
    EXPECT_EQ(g.scoreCounter, c.expCounter);
    // The points are consumed by the pass even when the counter stays under ten or the score is
    // full; otherwise the next pass would count them again.
    EXPECT_EQ(g.scoreAdd, 0);
  }
}

// The texts show this pass's values, never a score ahead of the true one or last pass's money:
// no pass may follow for a long while (the touch gate) to put them right.
TEST_F(Hud, TextsShowThisPassesScoreMoneyAndTheWholeMultiplier) {
  struct Case {
    const char* what;
    std::uint32_t score;
    int scoreAdd, money;
    double mult;
    const char* scoreText;
  };
  const Case cases[] = {
      {"points converted this pass", 1000, 50, 250, 1.03293, "1005"},
      {"no new points", 1005, 0, 0, 3.97, "1005"},
      {"a few points that do not move it", 1005, 7, 12200, 1.03293, "1005"},
      {"past the signed range", 3000000000u, 0, 3000, 2.5, "3000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In the first row 50 * 1.03293 rounds to 52, a tenth of that is 5, and the text must already
    // read 1005 rather than 1000.
    g.playerScore = c.score;
    g.scoreCounter = 0;
    g.scoreAdd = c.scoreAdd;
    g.playerMoney = c.money;
    // A stale amount that differs from every row's money, so the check fails if the pass shows the
    // old figure or counts up to the new one gradually.
    g.displayMoney = 40;
    g.scoreMult = c.mult;
    g.updateHUD();
    EXPECT_EQ(hud("scoreText")->text, c.scoreText);
    EXPECT_EQ(hud("coinText")->text, std::to_string(c.money));
    // The text cuts the fraction off: 3.97 shows as x3.
    EXPECT_EQ(hud("multText")->text, "x" + std::to_string(static_cast<int>(c.mult)));
    EXPECT_EQ(g.displayMoney, c.money);
  }
}

// The record goes up to the next whole number, so 2.3 is stored as 3 although the HUD text would
// show x2. The arcade pass has a higher multiplier and must leave the record alone.
TEST_F(Hud, BestMultiplierIsKeptInNormalGamesOnly) {
  g.statMult = 0;
  g.scoreMult = 2.3;
  g.updateHUD();
  EXPECT_EQ(g.statMult, 3);
  g.gameMode = modeArcade;
  g.scoreMult = 7.1;
  g.updateHUD();
  EXPECT_EQ(g.statMult, 3);
}

// A pass takes 6 while the idle count is at most 120 and 40 once it is above, and the count is
// held at 121. A tension below the step lands on 1, while one equal to it lands on 0. Above 1000
// the bar overflows instead of decaying: tension restarts at 1 and the multiplier grows by 1.0239.
TEST_F(Hud, TensionDecaysAndOverflowsIntoTheMultiplier) {
  struct Case {
    const char* what;
    int tension, loss;
    int expTension, expLoss;
    bool overflow;
  };
  const Case cases[] = {
      {"slow decay", 500, 0, 494, 1, false},
      {"exactly the step falls to 0", 6, 3, 0, 4, false},
      {"below the step gives 1", 5, 3, 1, 4, false},
      {"empty becomes 1", 0, 3, 1, 4, false},
      {"the 121st idle pass still decays slowly", 500, 120, 494, 121, false},
      {"fast decay after that", 500, 121, 460, 121, false},
      {"fast decay holds the count", 500, 5000, 460, 121, false},
      {"1000 is full, not over", 1000, 0, 994, 1, false},
      {"1001 overflows", 1001, 0, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.playerTension = c.tension;
    g.tensionLoss = c.loss;
    g.scoreMult = 1.5;
    // Sounds and message text persist between rows, so they are emptied here; the overflow check
    // expects exactly one sound.
    g.soundsList.clear();
    hud("diag.inClip.inText")->setText("");
    g.updateHUD();
    EXPECT_EQ(g.playerTension, c.expTension);
    EXPECT_EQ(g.tensionLoss, c.expLoss);
    EXPECT_EQ(g.playerTensionLast, c.expTension);
    if (c.overflow) {
      EXPECT_DOUBLE_EQ(g.scoreMult, 1.5 + 1.0239);
      EXPECT_EQ(g.soundsList, std::vector<std::string>{"tense"});
      // The message shows the multiplier after the increase, cut to a whole number: 1.5 + 1.0239 =
      // 2.5239 gives x2.
      EXPECT_EQ(message(), "Multiplier! x2");
      EXPECT_EQ(hud("diag.inClip.inText")->textFormat.rgb, 0x003299u);
      EXPECT_EQ(hud("diag")->currentFrame(), 2);
    } else {
      EXPECT_DOUBLE_EQ(g.scoreMult, 1.5);
      EXPECT_TRUE(g.soundsList.empty());
    }
  }
}

// An overflow with cardFrozen set adds 8 to one of the three colour counters. The test does not
// fix which one, so it checks sums and works out the choice from the counter that fell to 0.
TEST_F(Hud, AdaptiveWeaponsPushesOneStatOnAnOverflow) {
  g.cardFrozen = true;
  g.weaponMax = 6;
  for (bool atCap : {false, true}) {
    SCOPED_TRACE(atCap ? "at the cap" : "below the cap");
    int stat = atCap ? 6 : 2;
    g.wRate = g.wSpeed = g.wSpread = stat;
    g.bRed = g.bGreen = g.bBlue = 12;
    g.bonusLR = false;
    g.fxSpawn.clear();
    // Above 1000, so this single pass overflows.
    g.playerTension = 1500;
    g.updateHUD();
    // the one picked went 12 + 8 = 20 and spent it
    EXPECT_EQ(g.bRed + g.bGreen + g.bBlue, 24);
    // All three stats start equal, so the sum of the differences is the number of steps gained,
    // whichever stat was picked.
    int raised = (g.wRate - stat) + (g.wSpeed - stat) + (g.wSpread - stat);
    // At the cap the counter is still spent, as the sum of 24 above shows, but no stat rises, no
    // effect is requested and bonusLR stays as it was.
    if (atCap) {
      EXPECT_EQ(raised, 0);
      EXPECT_TRUE(g.fxSpawn.empty());
      EXPECT_FALSE(g.bonusLR);
      continue;
    }
    ASSERT_EQ(raised, 1);
    // An assertion that ends the test, because the next line indexes the list.
    ASSERT_EQ(g.fxSpawn.size(), 1u);
    const auto& rq = g.fxSpawn[0];
    EXPECT_EQ(rq.fxKind, EffectKind::coin);
    EXPECT_EQ(rq.fxParam.text, "Power-Up!");
    std::uint32_t colour = g.bRed == 0 ? 0xFF0066 : g.bGreen == 0 ? 0x00CC33 : 0x0066CC;
    EXPECT_EQ(rq.fxParam.textColor, colour);
    EXPECT_TRUE(g.bonusLR);
    // The effect appears 20 to the right of the ship at x 250, at the ship's own height.
    EXPECT_DOUBLE_EQ(rq.posX, 270);
    EXPECT_DOUBLE_EQ(rq.posY, 500);
    EXPECT_DOUBLE_EQ(rq.fxScale, 1);
  }
}

// The excess over 1200 is worth ten points a unit: 1250 leaves 50, so 500 points. They are queued
// after this pass has converted its score, which is why the score stays 0 at first. The second
// pass makes 500 * 2 = 1000 of them and adds a tenth, 100.
TEST_F(Hud, AdrenalineOverTheTopBecomesPointsForTheNextPass) {
  g.playerAdd = 1250;
  g.scoreMult = 2;
  g.playerScore = 0;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(g.playerAdd, 1200);
  EXPECT_EQ(g.scoreAdd, 500);
  EXPECT_EQ(g.playerScore, 0u);
  g.updateHUD();
  EXPECT_EQ(g.playerScore, 100u);
}

// The fill sits at 140 * (1 - add / 1200), so 0 is empty and 1200 is full. The second mask uses
// the same scale for the last tier reached: 650 fills to 64.17, but its marker stays at 70, the
// place of 600.
TEST_F(Hud, AdrenalineBarAndTierMarker) {
  struct Case {
    double add;
    double fillY, tierY;
  };
  const Case cases[] = {{0, 140, 140}, {150, 122.5, 140}, {200, 116.6666667, 116.6666667},
                        {650, 64.1666667, 70}, {1200, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.add);
    g.playerAdd = c.add;
    g.updateHUD();
    EXPECT_NEAR(hud("addBar.masky")->y, c.fillY, 1e-6);
    EXPECT_NEAR(hud("addBar.masky2")->y, c.tierY, 1e-6);
  }
}

TEST_F(Hud, AFractionalAdrenalineFlashesTheBarEveryPass) {
  g.playerAdd = 1.5;
  auto flash = hud("addBar.barFlash");
  for (int i = 0; i < 3; ++i) {
    // Put back by hand before each pass; otherwise the clip would still stand on frame 2 from the
    // previous flash and prove nothing.
    flash->gotoAndStop(1);
    g.updateHUD();
    EXPECT_EQ(flash->currentFrame(), 2) << i;
  }
  g.playerAdd = 2;
  // This pass takes up the change to 2. Only the one after it, with an unchanged whole value, must
  // leave the flash alone.
  g.updateHUD();
  flash->gotoAndStop(1);
  g.updateHUD();
  EXPECT_EQ(flash->currentFrame(), 1);
}

// The cap itself is held to 10 first, then the stats are cut to the cap. A stat moves its mask by
// 4 a point, counted down from 10: a speed of 3 gives (10 - 3) * 4 = 28.
TEST_F(Hud, WeaponStatsAreCappedAndDrawn) {
  g.weaponMax = 12;
  g.wRate = 12;
  g.wSpeed = 3;
  g.wSpread = 11;
  g.updateHUD();
  EXPECT_EQ(g.weaponMax, 10);
  EXPECT_EQ(g.wRate, 10);
  EXPECT_EQ(g.wSpeed, 3);
  EXPECT_EQ(g.wSpread, 10);
  EXPECT_DOUBLE_EQ(hud("wepStats.cap")->y, 0);
  EXPECT_DOUBLE_EQ(hud("wepStats.greenmasky")->y, 28);
  // Lowering the cap later cuts stats already gained: the rate falls from 10 to 4 and is drawn at
  // 24, while the speed of 3 is below the cap and stays.
  g.weaponMax = 4;
  g.updateHUD();
  EXPECT_EQ(g.wRate, 4);
  EXPECT_EQ(g.wSpeed, 3);
  EXPECT_DOUBLE_EQ(hud("wepStats.redmasky")->y, 24);
}

// The mask sits at 130 * (1 - health / max): 30 of 60 gives 65. With 90 it gives -65, which shows
// that the bar was drawn from the uncut value although health ends the same pass at 60.
TEST_F(Hud, HealthBarIsDrawnBeforeAnExcessIsCut) {
  g.playerHealth = 30;
  g.statHitLevel = g.statHitGame = false;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(hud("hp.masky")->y, 65);
  EXPECT_DOUBLE_EQ(hud("hp.cap")->y, 66);
  // A drop from the remembered 60 to 30 is what marks the level and the game as hit and starts the
  // flash.
  EXPECT_TRUE(g.statHitLevel);
  EXPECT_TRUE(g.statHitGame);
  EXPECT_EQ(hud("hp.barFlash")->currentFrame(), 2);

  g.playerHealth = 90;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(hud("hp.masky")->y, -65);
  EXPECT_EQ(g.playerHealth, 60);
  EXPECT_EQ(g.playerHealthLast, 60);
}

// The pass takes a life whenever health is at or below 0, even during the protection left by the
// loss before. Starting from 3, the third loss leaves 0 lives and the ship still flies; the fourth
// brings them to -1 and starts the death.
TEST_F(Hud, LosingLivesProtectsTheShipAndTheLastStartsTheDeath) {
  g.playerLives = 3;
  hud("lives")->gotoAndStop(4);
  std::vector<int> frames;
  for (int loss = 1; loss <= 4; ++loss) {
    SCOPED_TRACE(loss);
    // The overshoot of -15 must not carry over: the refill is the full 60 either way.
    g.playerHealth = loss == 2 ? -15 : 0;
    g.playerAdd = 100;
    g.updateHUD();
    EXPECT_EQ(g.playerHealth, 60);
    EXPECT_EQ(g.hitDelay, 90);
    EXPECT_TRUE(g.playerHit);
    EXPECT_TRUE(g.absorbBullets);
    EXPECT_EQ(g.shakeTicks, 20);
    frames.push_back(hud("lives")->currentFrame());
    if (loss < 4) {
      EXPECT_EQ(g.playerLives, 3 - loss);
      EXPECT_DOUBLE_EQ(g.playerAdd, 400);
      EXPECT_FALSE(g.playerDead);
    }
  }
  // The lives clip steps back one frame a loss and stays on 1 at the last, having no earlier frame
  // to show.
  EXPECT_EQ(frames, (std::vector<int>{3, 2, 1, 1}));
  EXPECT_TRUE(g.playerDead);
  EXPECT_EQ(g.playerDeadTicks, 0);
  EXPECT_EQ(g.playerLives, -1);
  EXPECT_DOUBLE_EQ(g.playerAdd, 0);

  // A depletion while the sequence runs takes nothing more.
  g.playerDeadTicks = 30;
  g.playerHealth = 0;
  g.updateHUD();
  EXPECT_EQ(g.playerLives, -1);
  EXPECT_EQ(g.playerDeadTicks, 30);
  EXPECT_TRUE(g.playerDead);
}

// The ship alternates between hidden and shown while hitDelay runs down. A delay of 3 ends on a
// hidden frame, so a fourth pass is needed to leave it visible, and by then playerHit and
// absorbBullets are cleared too.
TEST_F(Hud, HitBlinkAndTheEndOfProtection) {
  g.hitDelay = 3;
  g.playerHit = true;
  g.absorbBullets = true;
  std::vector<double> alphas;
  for (int i = 0; i < 4; ++i) {
    g.updateHUD();
    alphas.push_back(g.player->alpha);
  }
  EXPECT_EQ(alphas, (std::vector<double>{0, 1, 0, 1}));
  EXPECT_FALSE(g.playerHit);
  EXPECT_FALSE(g.absorbBullets);

  // Late in the death sequence the ship no longer blinks.
  g.hitDelay = 2;
  g.playerDeadTicks = 80;
  g.player->alpha = 0.5;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(g.player->alpha, 0.5);
  // The delay still counts down although the alpha is left alone.
  EXPECT_EQ(g.hitDelay, 1);
}

TEST_F(Hud, HealthHoldsAndRegeneration) {
  struct Case {
    const char* what;
    bool kamikaze, heart;
    int mode;
    int health, passes, expHealth;
  };
  const Case cases[] = {
      {"Kamikaze holds at 1", true, false, modeNormal, 45, 1, 1},
      {"Survival holds at 1", false, false, modeSurvival, 45, 1, 1},
      {"no regeneration under a hold", false, true, modeSurvival, 45, 300, 1},
      {"Big Green Heart gives one after 240", false, true, modeNormal, 58, 240, 59},
      {"not before", false, true, modeNormal, 58, 239, 58},
      {"and never the last point", false, true, modeNormal, 59, 720, 59},
      {"two in 480", false, true, modeNormal, 40, 480, 42},
      {"nothing without a card", false, false, modeNormal, 40, 480, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.cardPrimaryDamage = c.kamikaze;
    g.cardHeart = c.heart;
    g.gameMode = c.mode;
    // The regeneration counter carries over between passes, so a row has to start it at 0 for the
    // boundary of 239 against 240 to hold.
    g.cardHeartTicks = 0;
    // Both are set together, so the jump from the previous row's health is not seen as a hit.
    g.playerHealth = g.playerHealthLast = c.health;
    passes(c.passes);
    EXPECT_EQ(g.playerHealth, c.expHealth);
  }
}

// Left of 80 or right of 420, with the limits themselves excluded, the group on that side loses
// 0.1 a pass down to 0.2. Eight passes cover 1 to 0.2, and the five after them must not go lower.
TEST_F(Hud, SideGroupsFadeWhileTheShipIsUnderThem) {
  struct Case {
    double x;
    bool leftFades, rightFades;
  };
  const Case cases[] = {{79, true, false}, {80, false, false}, {420, false, false}, {421, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    g.lHudFade = g.rHudFade = 1;
    g.player->x = c.x;
    passes(8);
    EXPECT_NEAR(g.lHudFade, c.leftFades ? 0.2 : 1, 1e-9);
    EXPECT_NEAR(g.rHudFade, c.rightFades ? 0.2 : 1, 1e-9);
    passes(5);
    EXPECT_NEAR(g.lHudFade, c.leftFades ? 0.2 : 1, 1e-9);
    for (const char* n : {"tIcon", "hIcon", "hp", "tension"}) EXPECT_DOUBLE_EQ(hud(n)->alpha, g.lHudFade) << n;
    for (const char* n : {"comboTimer", "addBar", "wepStats"}) EXPECT_DOUBLE_EQ(hud(n)->alpha, g.rHudFade) << n;
    // The score belongs to neither side group, so it stays opaque wherever the ship is.
    EXPECT_DOUBLE_EQ(hud("scoreText")->alpha, 1);
  }
  g.player->x = 79;
  passes(8);
  g.player->x = 200;
  // From 0.2 the way back takes eight passes as well; after seven the fade is at about 0.9.
  passes(7);
  EXPECT_LT(g.lHudFade, 1);
  passes(1);
  EXPECT_NEAR(g.lHudFade, 1, 1e-9);
}

// Seven ticks give exactly six passes with the stage displaced, by at most 4 on either axis, and
// it must end back at 0. With the option off the ticks are not used up either.
TEST_F(Hud, ScreenShakeFollowsTheOption) {
  auto root = h.platform().stage.root();
  g.screenShake = true;
  g.shakeTicks = 7;
  int moved = 0;
  for (int i = 0; i < 10; ++i) {
    g.updateHUD();
    EXPECT_LE(std::abs(root->x), 4);
    EXPECT_LE(std::abs(root->y), 4);
    // A pass counts as moved if either axis is off 0, so a random offset of 0, 0 during the shake
    // would break the expected count.
    if (root->x != 0 || root->y != 0) ++moved;
  }
  EXPECT_EQ(moved, 6);
  EXPECT_EQ(g.shakeTicks, 0);
  EXPECT_DOUBLE_EQ(root->x, 0);

  g.screenShake = false;
  g.shakeTicks = 7;
  passes(5);
  EXPECT_EQ(g.shakeTicks, 7);
  EXPECT_DOUBLE_EQ(root->x, 0);
  EXPECT_DOUBLE_EQ(root->y, 0);
}

TEST_F(Hud, ASpecialRequestActsOnTheFifthPass) {
  // With a special already active the request is refused, so the message and its colour tell
  // exactly when the pass acted.
  g.addActive = true;
  g.addOn = true;
  passes(4);
  EXPECT_TRUE(g.addOn);
  EXPECT_EQ(g.delayAddOn, 4);
  EXPECT_EQ(message(), "");
  g.updateHUD();
  EXPECT_FALSE(g.addOn);
  EXPECT_EQ(message(), "Special Already Active");
  EXPECT_EQ(hud("diag.inClip.inText")->textFormat.rgb, 0xFF0066u);
  EXPECT_EQ(g.delayAddOn, 5);  // not zeroed by the pass that acts
  g.addOn = true;              // a further press acts on the very next pass
  hud("diag.inClip.inText")->setText("");
  g.updateHUD();
  EXPECT_FALSE(g.addOn);
  EXPECT_EQ(message(), "Special Already Active");
  // The count returns to 0 only on a pass that finds no request, and that restores the wait of
  // five.
  g.updateHUD();
  EXPECT_EQ(g.delayAddOn, 0);
}

// Covers the boss bar, which must be hidden by the pass itself once the boss mode ends; the
// notice, which holds its frame for 60 passes and returns on the 61st; and the combo circle.
TEST_F(Hud, BossBarAndNoticeAndComboCircle) {
  g.bossMode = true;
  g.bossReady = true;
  g.bossHealth = 500;
  g.bossHealthMax = 1000;
  hud("boss")->alpha = 1;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(hud("boss.masky")->x, -194);
  EXPECT_DOUBLE_EQ(hud("boss.cap")->x, 196);
  EXPECT_DOUBLE_EQ(hud("boss")->alpha, 1);
  g.bossMode = false;
  g.updateHUD();
  EXPECT_DOUBLE_EQ(hud("boss")->alpha, 0);

  g.moreflashTicks = 0;
  hud("moreflash")->gotoAndStop(2);
  passes(60);
  EXPECT_EQ(hud("moreflash")->currentFrame(), 2);
  g.updateHUD();
  EXPECT_EQ(hud("moreflash")->currentFrame(), 1);

  struct Combo {
    int timer, frame;
  };
  // The values sit on both sides of the frame limits: above 30 is frame 1, 16 to 30 is frame 2, 15
  // and below is frame 3. The width keeps 3 at an empty timer, and 40 gives 40 * 0.3 + 3 = 15.
  for (auto c : {Combo{40, 1}, Combo{31, 1}, Combo{30, 2}, Combo{16, 2}, Combo{15, 3}, Combo{0, 3}}) {
    g.comboTimer = c.timer;
    g.updateHUD();
    EXPECT_EQ(hud("comboTimer")->currentFrame(), c.frame) << c.timer;
    EXPECT_NEAR(hud("comboTimer")->width(), c.timer * 0.3 + 3, 1e-9) << c.timer;
  }
}

}  // namespace
