// Pick-ups: the mode remap, creation, falling, the pull, collection and its power-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "support/game_harness.hpp"

namespace {

// Exercises the pick-up rules by calling the game's spawn and move functions directly, with no
// main-loop ticks. Requests queued in g.bonusSpawn become entries in g.bonus, each with a clip
// under g.bonusClip; g.moveBonuses drains that queue itself before it moves, pulls, collects or
// removes entries. Tests about creation go through request, while tests about the pull and
// collection use place, which skips the queue and its remap. Outcomes are read from the shared
// game state: money, score, counters, weapon stats, queued texts and sounds. Table tests call
// SetUp again for each row, because that state outlives a single case.
class PickupField : public ::testing::Test {
 protected:
  static constexpr double kShipX = 250, kShipY = 500;
  GameHarness h;
  // Refers to the game inside h, so h must stay declared first: members are initialised in
  // declaration order.
  GameRoot& g = h.game();

  // Runs before each test and again by hand inside the table loops, so it has to reset whatever a
  // case can change. A field left out here would carry its value into the next row.
  void SetUp() override {
    g.player = g.pf.library.create("player_1");
    g.player->x = kShipX;
    g.player->y = kShipY;
    g.gameMode = modeNormal;
    g.currentLevel = 1;
    g.blackBg = false;
    g.cardMagnet = false;
    g.absorbBullets = false;
    g.weaponMax = 5;
    g.wRate = g.wSpeed = g.wSpread = 1;
    g.bRed = g.bGreen = g.bBlue = 0;
    g.bonus.clear();
    g.bonusSpawn.clear();
    g.bonusClip->removeAllChildren();
    g.fxSpawn.clear();
    g.soundsList.clear();
    g.scoreAdd = 0;
    g.playerMoney = 0;
    g.playerAdd = 0;
    g.statPowers = 0;
    // The flag flips before a text is placed, so starting at false puts the first text on the
    // right, at +20.
    g.bonusLR = false;
  }

  // Only queues the request; g.bonus stays unchanged until spawnBonuses or moveBonuses runs.
  void request(double x, double y, int kind) { g.bonusSpawn.push_back(PickupRequest{x, y, kind}); }

  // A pick-up that stands still where it is put (no fall, no drift) until the pull moves it.
  Pickup& place(double x, double y, int kind) {
    Pickup p;
    p.clip = g.pf.library.create("bonus_coin1");
    p.clip->x = x;
    p.clip->y = y;
    p.bonusType = kind;
    // The fall adds speed only up to maxFall, so zero in both keeps the height exact over any
    // number of steps.
    p.velY = 0;
    p.maxFall = 0;
    p.velX = 0;
    g.bonusClip->addChild(p.clip);
    // The clip must join the display list before this line, since the move empties p.
    g.bonus.push_back(std::move(p));
    // Use the reference at once: a later addition to or removal from g.bonus may invalidate it.
    return g.bonus.back();
  }

  // Collects one pick-up of the kind at the ship.
  void collect(int kind) {
    // At distance zero the pick-up is already inside the collection radius, so one step is enough.
    place(kShipX, kShipY, kind);
    g.moveBonuses();
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : g.fxSpawn) t.push_back(r.fxParam.text);
    return t;
  }
};

TEST_F(PickupField, RemapByGameMode) {
  struct Case {
    int mode;
    int level;
    int kinds[9];  // what kinds 1..9 become; 0: either $200 or $1000
  };
  // Column n holds the result for kind n + 1, counting from zero. In the endurance row coins drop
  // one grade, so kind 5 becomes 4, while kind 1 has nothing lower and stays 1; power-ups, 6 to 9,
  // are unchanged.
  const Case cases[] = {
      {modeNormal, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {modeBosses, 3, {6, 7, 8, 9, 9, 6, 7, 8, 9}},
      {modeArcade, 1, {6, 7, 8, 9, 9, 6, 7, 8, 9}},
      {modeEndurance, 2, {1, 1, 2, 3, 4, 6, 7, 8, 9}},
      {modeSurvival, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {modeSurvival, 2, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = c.mode;
    g.currentLevel = c.level;
    for (int kind = 1; kind <= 9; ++kind) request(250, 100, kind);
    g.spawnBonuses();
    ASSERT_EQ(g.bonus.size(), 9u);
    EXPECT_TRUE(g.bonusSpawn.empty());
    for (int kind = 1; kind <= 9; ++kind) {
      // Requests are turned into pick-ups in queue order, one each, so entry kind - 1 came from
      // the request for that kind.
      const int got = g.bonus[static_cast<std::size_t>(kind - 1)].bonusType;
      const int want = c.kinds[kind - 1];
      if (want == 0) {
        EXPECT_TRUE(got == cash200 || got == cash1000) << "mode " << c.mode << " kind " << kind << " got " << got;
      } else {
        EXPECT_EQ(got, want) << "mode " << c.mode << " level " << c.level << " kind " << kind;
      }
    }
  }
}

TEST_F(PickupField, SurvivalFirstLevelGivesBothLargeCoins) {
  g.gameMode = modeSurvival;
  for (int i = 0; i < 200; ++i) request(250, 100, powerRed);
  g.spawnBonuses();
  int big = 0;
  for (const auto& p : g.bonus) big += p.bonusType == cash1000;
  // Three in ten on average.
  EXPECT_GT(big, 30);
  // With a chance of 0.3, 200 draws average 60 with a standard deviation of about 6.5. Both limits
  // lie more than four deviations away, so bad luck alone should hardly ever fail the test.
  EXPECT_LT(big, 90);
}

TEST_F(PickupField, UnknownKindsAreIgnored) {
  // 0 and 10 sit just outside the valid range of 1 to 9. The valid request that follows shows that
  // a rejected kind does not stop the rest of the queue.
  for (int kind : {0, 10, -1, 1000}) request(250, 100, kind);
  request(250, 100, cash50);
  g.moveBonuses();
  ASSERT_EQ(g.bonus.size(), 1u);
  EXPECT_EQ(g.bonus[0].bonusType, cash50);
  EXPECT_TRUE(g.bonusSpawn.empty());
}

TEST_F(PickupField, CreationPlacesTheClipAndMovesDropsFromTheEdges) {
  request(495, 300, cash10);
  request(5, 300, cash10);
  // The edge limits are inclusive: 10 and 490 keep their place, while 5 and 495 above are moved
  // inward and over the top of the field.
  request(10, 300, powerBlue);
  request(490, 300, powerBlue);
  g.blackBg = true;
  // Only spawning, without a move step, leaves the starting speed of -6 and the positions
  // untouched for the checks below.
  g.spawnBonuses();
  ASSERT_EQ(g.bonus.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const auto& c = *g.bonus[static_cast<std::size_t>(i)].clip;
    EXPECT_GE(c.x, 50);
    EXPECT_LT(c.x, 450);
    EXPECT_LE(c.y, 0);
    EXPECT_GT(c.y, -50);
  }
  EXPECT_EQ(g.bonus[2].clip->x, 10);
  EXPECT_EQ(g.bonus[3].clip->x, 490);
  EXPECT_EQ(g.bonus[3].clip->y, 300);
  for (const auto& p : g.bonus) {
    EXPECT_EQ(p.velY, -6);
    EXPECT_FALSE(p.attracted);
    EXPECT_GT(p.velX, -2);
    EXPECT_LT(p.velX, 2);
    EXPECT_TRUE(g.bonusClip->contains(p.clip));
    // With the black background the power-ups show their ring, coins do not.
    EXPECT_EQ(p.clip->getChildByName("ring")->currentFrame(), p.bonusType > 5 ? 2 : 1);
  }
  EXPECT_EQ(g.bonus[0].clip->className, "bonus_coin1");
  EXPECT_EQ(g.bonus[2].clip->className, "bonus_blue");
}

TEST_F(PickupField, FallSpeedsByKind) {
  struct Case {
    int kind;
    int steps;
    double speed;
  };
  // Speed starts at -6 and gains 0.4 a step, so steps = (speed + 6) / 0.4. For cash10, 23 steps
  // add 9.2 and give 3.2.
  const Case cases[] = {{cash10, 23, 3.2},  {cash50, 28, 5.2},   {powerRed, 30, 6.0}, {cash100, 33, 7.2},
                        {cash200, 38, 9.2}, {powerPurple, 38, 9.2}, {cash1000, 40, 10.0}};
  for (const Case& c : cases) {
    SetUp();
    // The ship waits in the far corner so that the pull never reaches the falling pick-up and
    // disturbs its speed.
    g.player->x = 480;
    g.player->y = 590;
    request(20, 0, c.kind);
    for (int s = 1; s < c.steps; ++s) g.moveBonuses();
    ASSERT_EQ(g.bonus.size(), 1u);
    // One step early the speed is still 0.4 short, which proves the limit is reached on exactly
    // the listed step.
    EXPECT_LT(g.bonus[0].velY, c.speed - 0.3) << "kind " << c.kind;
    g.moveBonuses();
    EXPECT_NEAR(g.bonus[0].velY, c.speed, 1e-9) << "kind " << c.kind;
    // From then on it falls straight at that speed.
    const double x = g.bonus[0].clip->x, y = g.bonus[0].clip->y;
    g.moveBonuses();
    EXPECT_NEAR(g.bonus[0].velY, c.speed, 1e-9);
    EXPECT_EQ(g.bonus[0].clip->x, x);
    EXPECT_NEAR(g.bonus[0].clip->y, y + c.speed, 1e-9);
  }
}

TEST_F(PickupField, NewPickupRisesSixInItsFirstStep) {
  request(250, 100, cash10);
  g.moveBonuses();
  // The step moves the clip with the old speed and only then adds the fall: 100 - 6 = 94, then -6
  // + 0.4 = -5.6.
  EXPECT_DOUBLE_EQ(g.bonus[0].clip->y, 94);
  EXPECT_NEAR(g.bonus[0].velY, -5.6, 1e-12);
}

TEST_F(PickupField, PullAndCollectionRadii) {
  struct Case {
    const char* what;
    int kind;
    double dist;
    bool magnet, absorb;
    bool pulled, collected;
  };
  const Case cases[] = {
      {"coin in reach", cash10, 60, false, false, true, false},
      {"coin at the edge", cash10, 70, false, false, true, false},
      {"coin out of reach", cash10, 71, false, false, false, false},
      {"coin collected", cash10, 22, false, false, true, true},
      {"coin just outside", cash10, 22.5, false, false, true, false},
      {"magnet pulls coins", cash100, 150, true, false, true, false},
      {"magnet ignores power-ups", powerRed, 150, true, false, false, false},
      {"magnet edge", cash10, 181, true, false, false, false},
      {"protected: anywhere", powerBlue, 450, false, true, true, false},
      {"on the ship", powerGreen, 0, false, false, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    g.cardMagnet = c.magnet;
    g.absorbBullets = c.absorb;
    // The offset is purely horizontal, so dist is the whole distance and the pull has no vertical
    // part.
    place(kShipX - c.dist, kShipY, c.kind);
    g.moveBonuses();
    // Collection is judged before the new pull speed moves the clip. At 22.5 the pull gives about
    // 14 a step, which would bring it well inside 22, yet it is still there after this step.
    if (c.collected) {
      EXPECT_TRUE(g.bonus.empty()) << c.what;
      EXPECT_EQ(g.statPowers, 1) << c.what;
      // A collected pick-up has left g.bonus, so the checks below would index an empty list.
      continue;
    }
    ASSERT_EQ(g.bonus.size(), 1u) << c.what;
    const Pickup& p = g.bonus[0];
    EXPECT_EQ(p.attracted, c.pulled) << c.what;
    if (c.pulled) {
      EXPECT_GT(p.velX, 0) << c.what << ": toward the ship";
      EXPECT_NEAR(p.velY, 0, 1e-12) << c.what;
    }
  }
}

TEST_F(PickupField, PullSpeedIsCappedAndDoubledWhileProtected) {
  struct Case {
    double dist;
    bool absorb;
    double s;  // pull speed; velX toward the ship is s / sqrt(2)
  };
  // s = 50 / D * 55 with D = dist * sqrt(2), at most 20, doubled while protected.
  for (const Case c : {Case{60, false, 20}, Case{200, true, 2 * 50 * 55 / (200 * std::sqrt(2.0))},
                       Case{50, true, 40}}) {
    SetUp();
    g.absorbBullets = c.absorb;
    place(kShipX - c.dist, kShipY, cash10);
    g.moveBonuses();
    ASSERT_EQ(g.bonus.size(), 1u);
    // At 60, D is 84.9 and 2750 / D is 32.4, cut to 20. At 200 it is 9.7, doubled to 19.4. At 50
    // the result is 40, which shows that the cap applies before the doubling.
    EXPECT_NEAR(g.bonus[0].velX, c.s / std::sqrt(2.0), 1e-9) << c.dist;
  }
}

TEST_F(PickupField, WholeFieldPullReachesTheFarCorner) {
  // The whole-field threshold is the square of the magnet radius: past 32 bits.
  g.absorbBullets = true;
  g.player->x = 484;
  g.player->y = 580;
  // This one starts about 755 from the ship and the coin about 580. Both must be pulled, since
  // protection, unlike the magnet, does not look at the kind.
  place(0, 0, powerPurple);
  place(500, 0, cash10);
  g.moveBonuses();
  for (const auto& p : g.bonus) {
    EXPECT_TRUE(p.attracted);
    EXPECT_TRUE(std::isfinite(p.velX) && std::isfinite(p.velY));
  }
}

TEST_F(PickupField, PickupLeavingThePullFallsOnFromItsPulledVelocity) {
  Pickup& p = place(kShipX - 60, kShipY, cash10);
  // place leaves maxFall at 0, which would hold the speed still; 3 leaves room for the fall to
  // resume.
  p.maxFall = 3;
  g.moveBonuses();
  ASSERT_TRUE(g.bonus[0].attracted);
  g.player->x = 0;  // the ship jumps away
  g.player->y = 0;
  g.moveBonuses();
  EXPECT_FALSE(g.bonus[0].attracted);
  EXPECT_NEAR(g.bonus[0].velX, 20 / std::sqrt(2.0), 1e-9) << "kept";
  // Of the two steps after the jump only this one adds speed: the step that ends the pull just
  // clears the flag.
  g.moveBonuses();
  EXPECT_NEAR(g.bonus[0].velY, 0.4, 1e-9) << "falling again, 0.4 a step";
}

TEST_F(PickupField, PickupsBelowTheFieldAreRemoved) {
  // Both stand still, so the limit is tested exactly: 620 stays and 621 goes.
  place(100, 621, cash10);
  place(100, 620, cash10);
  g.player->x = 0;
  g.player->y = 0;
  g.moveBonuses();
  ASSERT_EQ(g.bonus.size(), 1u);
  EXPECT_EQ(g.bonus[0].clip->y, 620);
  // The clip must leave the display list together with its entry, or it would stay on screen with
  // nothing moving it.
  EXPECT_EQ(g.bonusClip->numChildren(), 1);
}

TEST_F(PickupField, CoinsPayMoneyScoreAndAFloatingText) {
  struct Case {
    int kind, money, score;
    const char* text;
  };
  for (const Case c : {Case{cash10, 10, 33, "$10"}, Case{cash50, 50, 77, "$50"}, Case{cash100, 100, 133, "$100"},
                       Case{cash200, 200, 177, "$200"}, Case{cash1000, 1000, 233, "$1000"}}) {
    SetUp();
    collect(c.kind);
    EXPECT_EQ(g.playerMoney, c.money);
    EXPECT_EQ(g.scoreAdd, c.score);
    EXPECT_DOUBLE_EQ(g.playerAdd, 0.5);
    EXPECT_EQ(g.statPowers, 1);
    ASSERT_EQ(g.fxSpawn.size(), 1u);
    const EffectRequest& r = g.fxSpawn[0];
    EXPECT_EQ(r.fxKind, EffectKind::coin);
    EXPECT_EQ(r.fxParam.text, c.text);
    EXPECT_EQ(r.fxParam.textColor, 0xFF9900u);
    EXPECT_EQ(r.posX, kShipX + 20) << "bonusLR flips to true first";
    EXPECT_EQ(r.posY, kShipY);
    EXPECT_EQ(g.soundsList, (std::vector<std::string>{"coin"}));
    EXPECT_TRUE(g.bonus.empty());
  }
}

TEST_F(PickupField, PowerUpCountersRiseIntoStatsBelowTheCap) {
  struct Case {
    const char* what;
    int kind;
    int counter;     // start of every counter
    int stat;        // start of every stat
    int mode;
    int wantCounter; // of each counter fed
    int wantStat;    // of each stat fed
    std::vector<std::string> wantTexts;
    int score;
  };
  // A counter that reaches 20 gives up 20 and raises its stat by one. A single colour adds 1, so
  // 19 is one short; purple adds 2 to all three, or 3 in survival. At the cap of 5 the counter
  // still empties, but the stat stays and no text appears.
  const Case cases[] = {
      {"red rises", powerRed, 19, 1, modeNormal, 0, 2, {"PowerUp!"}, 133},
      {"red at the cap", powerRed, 19, 5, modeNormal, 0, 5, {}, 133},
      {"red builds up", powerRed, 4, 1, modeNormal, 5, 1, {}, 133},
      {"green rises", powerGreen, 19, 1, modeNormal, 0, 2, {"PowerUp!"}, 133},
      {"blue rises", powerBlue, 19, 1, modeNormal, 0, 2, {"PowerUp!"}, 133},
      {"purple all three", powerPurple, 18, 1, modeNormal, 0, 2, {"PowerUp!", "PowerUp!", "PowerUp!"}, 788},
      {"purple feeds at the cap", powerPurple, 18, 5, modeNormal, 0, 5, {}, 788},
      {"purple in survival", powerPurple, 0, 1, modeSurvival, 3, 1, {}, 788},
  };
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = c.mode;
    g.currentLevel = 1;
    g.bRed = g.bGreen = g.bBlue = c.counter;
    g.wRate = g.wSpeed = g.wSpread = c.stat;
    // collect bypasses the request queue, so the survival remap, which would turn the purple into
    // a coin on level 1, does not apply.
    collect(c.kind);
    // Purple feeds all three colours. For a single colour the other two counters and stats must
    // keep their starting values.
    const bool red = c.kind == powerRed || c.kind == powerPurple;
    const bool green = c.kind == powerGreen || c.kind == powerPurple;
    const bool blue = c.kind == powerBlue || c.kind == powerPurple;
    EXPECT_EQ(g.bRed, red ? c.wantCounter : c.counter) << c.what;
    EXPECT_EQ(g.bGreen, green ? c.wantCounter : c.counter) << c.what;
    EXPECT_EQ(g.bBlue, blue ? c.wantCounter : c.counter) << c.what;
    EXPECT_EQ(g.wRate, red ? c.wantStat : c.stat) << c.what;
    EXPECT_EQ(g.wSpeed, green ? c.wantStat : c.stat) << c.what;
    EXPECT_EQ(g.wSpread, blue ? c.wantStat : c.stat) << c.what;
    EXPECT_EQ(texts(), c.wantTexts) << c.what;
    EXPECT_EQ(g.scoreAdd, c.score) << c.what;
    EXPECT_EQ(g.playerMoney, 0) << c.what;
    EXPECT_EQ(g.soundsList, (std::vector<std::string>{"pup"})) << c.what;
  }
}

TEST_F(PickupField, PurpleShowsThreeTextsBlueGreenRedOnAlternatingSides) {
  g.bRed = g.bGreen = g.bBlue = 18;
  collect(powerPurple);
  ASSERT_EQ(g.fxSpawn.size(), 3u);
  const std::uint32_t colours[] = {0x0066CC, 0x00CC33, 0xFF0066};
  // The side flips before each text: true gives +20, false -20, true +20, which leaves the flag
  // true at the end.
  const double xs[] = {kShipX + 20, kShipX - 20, kShipX + 20};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.fxSpawn[i].fxParam.text, "PowerUp!");
    EXPECT_EQ(g.fxSpawn[i].fxParam.textColor, colours[i]);
    EXPECT_EQ(g.fxSpawn[i].posX, xs[i]);
  }
  EXPECT_TRUE(g.bonusLR);
}

TEST_F(PickupField, SevenSurvivalPurplesRaiseEachStatOnce) {
  g.gameMode = modeSurvival;
  // Seven times 3 is 21: the last pick-up takes each counter from 18 to 21, which raises the stat
  // and carries the remaining 1 over instead of dropping it.
  for (int i = 0; i < 7; ++i) collect(powerPurple);
  EXPECT_EQ(g.wRate, 2);
  EXPECT_EQ(g.wSpeed, 2);
  EXPECT_EQ(g.wSpread, 2);
  EXPECT_EQ(g.bRed, 1);
  EXPECT_EQ(g.bGreen, 1);
  EXPECT_EQ(g.bBlue, 1);
  EXPECT_EQ(g.statPowers, 7);
}

TEST_F(PickupField, EveryRequestOfAStepBecomesItsOwnPickup) {
  // A boss death turns every bullet into a coin: all of them at the ship.
  for (int i = 0; i < 50; ++i) request(kShipX, kShipY + 6, cash10);
  // One call creates, moves and collects all 50; the extra 6 in their height cancels the rise of
  // the first step. An entry skipped while its neighbour is removed would show up as a count below
  // 50.
  g.moveBonuses();
  EXPECT_EQ(g.statPowers, 50);
  EXPECT_EQ(g.playerMoney, 500);
  EXPECT_TRUE(g.bonus.empty());
  EXPECT_EQ(g.bonusClip->numChildren(), 0);
}

}  // namespace
