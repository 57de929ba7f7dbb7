// The vortex, laser and rocket abilities.
#include <cmath>

#include "enemies/abilities_fixture.hpp"

namespace {

// A held laser of `grade` at (250, 100) whose sequence is at `beamTicks` before the next pass.
int heldLaser(AbilityTest& t, GameRoot& g, int grade, int beamTicks) {
  // The tens digit of the code picks the ability and the ones digit its grade, so grade 2 spawns
  // code 82.
  const int i = t.spawn(80 + grade);
  t.runToHalt(i);
  // Set after the halt, because runToHalt leaves the sequence at tick 1; jumping ahead spares each
  // test the passes before the beams go live.
  t.state<LaserState>(i).beamTicks = beamTicks;
  // Effects queued on the way in are dropped, so a later countKind sees just what the tested
  // passes add.
  g.fxSpawn.clear();
  return i;
}

// The clip is put on the bullet layer here, but the caller still has to push the returned bullet
// into g.pBullets before a pass can move it.
PlayerBullet bulletAt(GameRoot& g, double x, double y) {
  PlayerBullet b;
  b.clip = plat::Clip::make("bullet");
  b.clip->x = x;
  b.clip->y = y;
  g.pBulletClip->addChild(b.clip);
  return b;
}

TEST_F(AbilityTest, VortexDrawsBulletsInByBandsAndSwallowsTheClosest) {
  struct Case {
    double distance, moved;
  };
  // The pull grows as the bullet nears: 5 units a pass at 150 and beyond, 8 at 149 and 130, 10
  // from 120 down to 61. From 60 inwards the whole distance is covered at once. The zero case also
  // catches a division by the distance, since a NaN fails EXPECT_NEAR.
  const Case cases[] = {{200, 5}, {150, 5}, {149, 8}, {130, 8}, {120, 10}, {100, 10}, {61, 10},
                        {60, 60}, {50, 50},  {0, 0}};
  const int i = spawn(61);
  enemy(i).clip->x = 250;
  enemy(i).clip->y = 300;
  enemy(i).segmentLength = 9999;  // keep it where it is
  enemy(i).velY = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance);
    g.pBullets.clear();
    // The 0.8 and 0.6 offsets form a 3-4-5 triangle, so the bullet starts exactly c.distance away
    // on a slant. For 200 it starts at (90, 420) and must end 195 from the centre, which tests
    // both axes together.
    g.pBullets.push_back(bulletAt(g, 250 - c.distance * 0.8, 300 + c.distance * 0.6));
    g.moveEnemies();
    const auto& b = *g.pBullets[0].clip;
    EXPECT_NEAR(std::hypot(b.x - 250, b.y - 300), c.distance - c.moved, 1e-9);
  }
}

TEST_F(AbilityTest, VortexShowsOneSwallowInFourTicksAndPullsOnlyWithItsGuardUp) {
  const int i = spawn(61);
  enemy(i).clip->x = 250;
  enemy(i).clip->y = 300;
  enemy(i).segmentLength = 9999;
  enemy(i).velY = 0;
  int shown = 0;
  for (int n = 0; n < 12; ++n) {
    // Both bullets are 20 units out and get swallowed at once, so each pass needs a fresh pair.
    g.pBullets.clear();
    g.pBullets.push_back(bulletAt(g, 230, 300));
    g.pBullets.push_back(bulletAt(g, 270, 300));
    g.fxSpawn.clear();
    g.moveEnemies();
    shown += countKind(EffectKind::refhit);
  }
  // Twelve passes swallow 24 bullets, yet one effect per four passes gives 12 / 4 = 3: the limit
  // counts passes, not bullets.
  EXPECT_EQ(shown, 3);
  // Grade 1 drops its guard after 61 passes: bullets then fly on untouched.
  for (int n = 12; n < 62; ++n) g.moveEnemies();
  // The loops add up to 62 passes, one more than the guard lasts.
  ASSERT_FALSE(state<VortexState>(i).guardUp);
  g.pBullets.clear();
  // This bullet is 150 units out, where a raised guard would have moved it 5 units to x 105.
  g.pBullets.push_back(bulletAt(g, 100, 300));
  g.moveEnemies();
  EXPECT_EQ(g.pBullets[0].clip->x, 100);
}

// One point of damage before every pass makes the guard visible: a pass that raises health again
// ran with the guard up. Counting those passes measures the up phase without reading the vortex's
// own timer.
TEST_F(AbilityTest, VortexGuardPhasesByGrade) {
  struct Case {
    int grade, upPasses, downPasses;
  };
  const Case cases[] = {{1, 61, 61}, {2, 91, 61}, {3, 91, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade);
    clearField();
    types.resize(1);
    const int i = spawn(60 + c.grade);
    int restored = 0, firedAt = -1, pass = 0;
    for (; pass < c.upPasses + c.downPasses; ++pass) {
      enemy(i).health -= 1;
      const double before = enemy(i).health;
      const auto shots = g.eShotSpawn.size();
      g.moveEnemies();
      if (enemy(i).health > before) ++restored;
      // pass counts from zero, hence the + 1. Grade 1 must first fire in pass 61, which is also
      // the last pass that restores health.
      if (g.eShotSpawn.size() > shots && firedAt < 0) firedAt = pass + 1;
    }
    EXPECT_EQ(restored, c.upPasses);
    EXPECT_EQ(firedAt, c.upPasses);
    EXPECT_TRUE(state<VortexState>(i).guardUp) << "up again after its down phase";
  }
}

TEST_F(AbilityTest, VortexFadesItsWellAndDropsItOnDeath) {
  const int i = spawn(62);
  // The clip and its well are fetched before the death, because the enemy that holds them is gone
  // from g.enemies when they are checked.
  auto clip = enemy(i).clip;
  auto vortex = clip->getChildByName("vortex");
  ASSERT_TRUE(vortex);
  ASSERT_TRUE(vortex->getChildByName("part"));
  ASSERT_TRUE(vortex->getChildByName("cir"));
  vortex->alpha = 0;
  for (int n = 0; n < 30; ++n) g.moveEnemies();
  EXPECT_DOUBLE_EQ(vortex->alpha, 1);
  enemy(i).health = -1;
  // After 30 passes a grade 2 guard, which lasts 91, is still up and would lift health back to
  // guardHp. Lowering both lets the death go through.
  state<VortexState>(i).guardHp = -1;
  g.moveEnemies();
  EXPECT_FALSE(clip->getChildByName("vortex"));
  EXPECT_FALSE(vortex->getChildByName("part"));
  EXPECT_TRUE(g.enemies.empty());
}

TEST_F(AbilityTest, LaserSequenceFansOutAndCanHurtOnlyInItsWindow) {
  struct Case {
    int grade, beams, firstHit, lastHit, end;
  };
  const Case cases[] = {{1, 6, 110, 249, 400}, {2, 12, 110, 449, 500}, {3, 18, 110, 499, 550}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade);
    clearField();
    types.resize(1);
    const int i = spawn(80 + c.grade);
    runToHalt(i);
    const auto& s = state<LaserState>(i);
    ASSERT_EQ(static_cast<int>(s.beams.size()), c.beams);
    EXPECT_NEAR(s.beams[0].dx, -900, 1e-9) << "the first beam points left";
    EXPECT_NEAR(s.beams[0].dy, 0, 1e-9);
    EXPECT_EQ(s.beamTicks, 1);
    // pass starts at 1 to match beamTicks after the halt, so firstHit, lastHit and end are
    // sequence ticks, not numbers of calls.
    int first = -1, last = -1, pass = 1;
    // 9999 marks a finished sequence; the 2000 limit ends the loop if that value is not reached.
    while (state<LaserState>(i).beamTicks != 9999 && pass < 2000) {
      // The ship sits on the emitter, so any live beam touches it.
      g.player->x = enemy(i).clip->x;
      g.player->y = enemy(i).clip->y;
      // A hit sets hitDelay to 60, which would hide the hits after it. Resetting it and the health
      // each pass lets every live tick register.
      g.hitDelay = 0;
      g.playerHealth = 100;
      g.moveEnemies();
      ++pass;
      if (g.playerHealth < 100) {
        if (first < 0) first = pass;
        last = pass;
      }
    }
    EXPECT_EQ(first, c.firstHit);
    EXPECT_EQ(last, c.lastHit);
    EXPECT_EQ(pass, c.end);
    EXPECT_TRUE(enemy(i).clip->graphics().empty()) << "nothing is drawn once it is over";
  }
}

TEST_F(AbilityTest, LaserHitAndGrazeByDistance) {
  struct Case {
    double distance;
    int hitDelay;
    bool card;
    int healthLost;
    double scoreAdded;
  };
  // Both limits are inclusive: 10 units hits, 10.5 to 40 grazes for 25 points, 40.5 does nothing.
  // A hitDelay of 1 still lets the hit through, while 2 blocks it without turning it into a graze.
  // The card cancels hits and grazes alike.
  const Case cases[] = {
      {10, 0, false, 10, 0},   {10, 1, false, 10, 0},  {10, 2, false, 0, 0}, {10.5, 0, false, 0, 25},
      {40, 0, false, 0, 25},   {40.5, 0, false, 0, 0}, {10, 0, true, 0, 0},  {20, 0, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << " hitDelay " << c.hitDelay << " card " << c.card);
    clearField();
    types.resize(1);
    // Tick 119 puts the next pass inside grade 1's harmful window of 110 to 249.
    const int i = heldLaser(*this, g, 1, 119);
    // 300 units along the leftward beam, off to its side.
    g.player->x = enemy(i).clip->x - 300;
    g.player->y = enemy(i).clip->y + c.distance;
    g.hitDelay = c.hitDelay;
    g.cardLaser = c.card;
    g.playerHealth = 60;
    g.scoreAdd = 0;
    g.moveEnemies();
    EXPECT_EQ(g.playerHealth, 60 - c.healthLost);
    EXPECT_DOUBLE_EQ(g.scoreAdd, c.scoreAdded);
    if (c.healthLost > 0) {
      EXPECT_EQ(g.hitDelay, 60);
      EXPECT_EQ(countKind(EffectKind::phit), 1);
    }
  }
}

TEST_F(AbilityTest, LaserGrazesPayPerBeamWithCappedTensionAndSparks) {
  struct Case {
    int beams;
    double tension;
    int sparks;
  };
  // Score and statLaser grow with every beam, so 18 beams pay 450 points and 0.594. Tension does
  // not: three beams add 45, four add 30. Sparks come three to a beam up to four beams, then more
  // slowly, with 13 for five.
  const Case cases[] = {{1, 15, 3}, {2, 30, 6}, {3, 45, 9}, {4, 30, 12}, {5, 45, 13}, {18, 30, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beams << " grazing beams");
    clearField();
    types.resize(1);
    const int i = heldLaser(*this, g, 1, 119);
    auto& s = state<LaserState>(i);
    // The fan is replaced by identical beams pointing left, so a ship 20 units off the line grazes
    // all of them in one pass.
    s.beams.assign(static_cast<std::size_t>(c.beams), LaserBeam{M_PI, -900, 0});
    g.player->x = enemy(i).clip->x - 300;
    g.player->y = enemy(i).clip->y + 20;
    g.playerTension = 100;
    g.scoreAdd = 0;
    g.statLaser = 0;
    g.moveEnemies();
    EXPECT_DOUBLE_EQ(g.scoreAdd, 25.0 * c.beams);
    EXPECT_DOUBLE_EQ(g.playerTension, 100 + c.tension);
    EXPECT_NEAR(g.statLaser, 0.033 * c.beams, 1e-9);
    EXPECT_EQ(countKind(EffectKind::spark), c.sparks);
  }
  // Sparks sit 20 units off the beam toward the ship, fanned round the line to the beam.
  const auto& first = g.fxSpawn.front();
  EXPECT_NEAR(first.posY, g.player->y - 0, 1e-9);
  // The ship is below the beam, so the line to it points straight up at -90; the first spark of
  // the fan leans 8 degrees off that, at -98.
  EXPECT_NEAR(first.fxRotation, -90 - 8, 1e-9);
  EXPECT_EQ(first.fxParam.frame, 1);
}

TEST_F(AbilityTest, LaserUnderSlowMotionAndShield) {
  // Slow motion: no reward, one spark at every fifth graze, a tenth of the sweep.
  int i = heldLaser(*this, g, 1, 149);
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  g.player->x = enemy(i).clip->x - 300;
  g.player->y = enemy(i).clip->y + 20;
  // Starting the spark counter from zero makes the fifth graze, n == 4, the one that shows.
  g.sparkDelay = 0;
  const double angle = state<LaserState>(i).beams[0].angle;
  int sparks = 0;
  for (int n = 0; n < 5; ++n) {
    g.fxSpawn.clear();
    g.moveEnemies();
    sparks += countKind(EffectKind::spark);
    EXPECT_EQ(sparks, n == 4 ? 1 : 0);
  }
  EXPECT_EQ(g.scoreAdd, 0);
  // Each pass turns the beam 0.04 degrees, a tenth of the full 0.4, so five passes add 0.2
  // degrees.
  EXPECT_NEAR(state<LaserState>(i).beams[0].angle - angle, 5 * 0.04 * g.degToRad, 1e-12);

  // The Shield special turns a hit into a flash.
  g.addActive = false;
  clearField();
  i = heldLaser(*this, g, 1, 119);
  g.addActive = true;
  g.addType = addShield;
  g.player->x = enemy(i).clip->x - 300;
  // Five units is well within hit range; without the special this pass would cost 10 health.
  g.player->y = enemy(i).clip->y + 5;
  g.playerHealth = 60;
  g.hitDelay = 0;
  auto flash = g.hud->find("purpleFlash");
  ASSERT_TRUE(flash);
  g.moveEnemies();
  EXPECT_EQ(g.playerHealth, 60);
  EXPECT_EQ(flash->currentFrame(), 2);
}

TEST_F(AbilityTest, StrikeCutsTheLaserForGoodAndHoldsBackRockets) {
  const int i = heldLaser(*this, g, 1, 119);
  g.moveEnemies();
  EXPECT_FALSE(enemy(i).clip->graphics().empty());
  g.addActive = true;
  g.addType = addStrike;
  g.moveEnemies();
  EXPECT_EQ(state<LaserState>(i).beamTicks, 9999);
  EXPECT_TRUE(enemy(i).clip->graphics().empty());
  g.addActive = false;
  // The Strike is over by now, so these passes show that the sequence does not restart.
  for (int n = 0; n < 50; ++n) g.moveEnemies();
  EXPECT_EQ(state<LaserState>(i).beamTicks, 9999);

  // A launcher waits out the Strike and then catches up.
  clearField();
  const int r = spawn(91);
  runToHalt(r);
  g.addActive = true;
  // At its normal pace a grade 1 launcher would have fired at passes 16, 32 and 48 of this wait.
  for (int n = 0; n < 60; ++n) g.moveEnemies();
  EXPECT_TRUE(g.eRockets.empty());
  g.addActive = false;
  // Six rockets at 16 passes each: the wait delays the salvo but does not shorten it.
  for (int n = 0; n < 16 * 6; ++n) g.moveEnemies();
  EXPECT_EQ(state<RocketState>(r).firedCount, 6);
}

TEST_F(AbilityTest, LaserDrawsTheFanItTestsAfterItTurns) {
  const int i = heldLaser(*this, g, 2, 119);
  g.moveEnemies();
  // Released enemies turn with their path; the drawn ends stay where the tested ones are.
  auto& clip = *enemy(i).clip;
  clip.setRotation(90);
  g.moveEnemies();
  const auto& s = state<LaserState>(i);
  double endX = 0, endY = 0;
  for (const auto& cmd : clip.graphics().commands()) {
    if (cmd.op == plat::Graphics::Op::LineTo) {
      endX = cmd.a;
      endY = cmd.b;
      // The first LineTo is the end of beam 0, the one compared below.
      break;
    }
  }
  // Drawn points are in the clip's own turned space while dx and dy are offsets in the parent's,
  // so the point is converted in place before comparing.
  clip.toParent(endX, endY);
  EXPECT_NEAR(endX, clip.x + s.beams[0].dx, 1e-6);
  EXPECT_NEAR(endY, clip.y + s.beams[0].dy, 1e-6);
  ASSERT_TRUE(clip.getChildByName("glow"));
  EXPECT_EQ(clip.getChildByName("glow")->alpha, 1);
  EXPECT_TRUE(clip.getChildByName("body")) << "the hull survives the clearing of the beams";
}

TEST_F(AbilityTest, RocketLauncherFiresFromItsMuzzlesInTurn) {
  struct Case {
    int grade, rockets, firstPass, lastPass;
  };
  // Launches are evenly spaced, and lastPass is rockets times the gap: 6 * 16 = 96, 12 * 11 = 132,
  // 18 * 6 = 108.
  const Case cases[] = {{1, 6, 16, 96}, {2, 12, 11, 132}, {3, 18, 6, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grade " << c.grade);
    clearField();
    g.eRockets.clear();
    types.resize(1);
    const int i = spawn(90 + c.grade);
    runToHalt(i);
    const double x = enemy(i).clip->x, y = enemy(i).clip->y;
    EXPECT_TRUE(g.eRockets.empty());
    int pass = 1, first = -1, last = -1;
    std::vector<EnemyRocket> fired;
    // Running the hold to 300, far beyond the latest launch at 132, also proves that no extra
    // rocket follows.
    while (holdOf(enemy(i)) <= 300) {
      g.moveEnemies();
      ++pass;
      for (auto& r : g.eRockets) fired.push_back(r);
      if (!g.eRockets.empty()) {
        if (first < 0) first = pass;
        last = pass;
      }
      // Emptying the list each pass counts every rocket once and keeps later passes from moving it
      // off its muzzle before the position checks.
      g.eRockets.clear();
    }
    EXPECT_EQ(static_cast<int>(fired.size()), c.rockets);
    EXPECT_EQ(first, c.firstPass);
    EXPECT_EQ(last, c.lastPass);
    // The right side fires top to bottom, then the left. The index wraps at six, so the seventh
    // rocket, k = 6, leaves from (20, -15) again.
    const double dx[] = {20, 20, 20, -20, -20, -20}, dy[] = {-15, 0, 15, -15, 0, 15};
    for (std::size_t k = 0; k < fired.size(); ++k) {
      const auto& r = fired[k];
      EXPECT_EQ(r.clip->className, "eRocket_1");
      EXPECT_DOUBLE_EQ(r.clip->x, x + dx[k % 6]);
      EXPECT_DOUBLE_EQ(r.clip->y, y + dy[k % 6]);
      EXPECT_DOUBLE_EQ(r.velX, dx[k % 6] > 0 ? 6 : -6);
      EXPECT_EQ(r.clip->rotation(), dx[k % 6] > 0 ? 90 : -90);
      EXPECT_FALSE(r.homing);
    }
  }
}

TEST_F(AbilityTest, RocketGapStretchesTenfoldInSlowMotion) {
  const int i = spawn(91);
  runToHalt(i);
  g.addActive = true;
  g.addType = addSlowMo;
  int launched = 0;
  // At normal speed all six rockets would be out by pass 96. Stretched tenfold, the 15 passes
  // before the first launch become 150, and the second launch falls beyond these 300 passes.
  for (int n = 0; n < 300; ++n) {
    g.moveEnemies();
    launched += static_cast<int>(g.eRockets.size());
    g.eRockets.clear();
  }
  EXPECT_EQ(launched, 1) << "one launch at pass 151 of the hold";
  EXPECT_EQ(countSound("rocket"), 1);
  EXPECT_EQ(countKind(EffectKind::etail), 1);
}

}  // namespace
