// Primary weapons: cadence, shot sizes, damage, hit order, the hit routine's bookkeeping.
#include <cmath>

#include "player/weapons_fixture.hpp"

// Checks the primary weapons by arming one through arm and calling pass once per tick on a
// hand-built field. The timer is often set to 100 so the next pass fires, and weaponsOff is then
// raised to stop further shots while the bullets already launched keep moving. Results are read
// from g: bullets, health, score, kills and sounds. Cadence and damage run as parameterised
// tables, and other tests loop over cases, calling SetUp where leftovers would matter. One test
// skips the field and calls applyHit directly, because the kill and bonus rules belong to that
// routine.
struct CadenceCase {
  int weapon;
  int wRate;
  int rateTicks;
};

class WeaponCadence : public WeaponField, public ::testing::WithParamInterface<CadenceCase> {};

// The timer starts at 0 from SetUp, so the first shot costs a full wait as well. Four times the
// expected interval leaves room for exactly four shots, and comparing whole tick lists catches an
// early, late or extra one.
TEST_P(WeaponCadence, FirstShotInTheRateTicksthTickThenEveryRateTicks) {
  const auto c = GetParam();
  arm(c.weapon);
  g.wRate = c.wRate;
  std::vector<int> ticks;
  for (int t = 1; t <= 4 * c.rateTicks; ++t) {
    const int before = pgunCount();
    pass();
    // The Beams leave no bullets, so they are recognised by the strokes they draw. The projectile
    // weapons are recognised by a new entry in the sound list.
    const bool fired = c.weapon == wepBeams ? !g.pBulletClip->graphics().empty() : pgunCount() > before;
    if (fired) ticks.push_back(t);
  }
  std::vector<int> want;
  // For an interval of 5 the list is 5, 10, 15, 20.
  for (int k = 1; k <= 4; ++k) want.push_back(k * c.rateTicks);
  EXPECT_EQ(ticks, want);
}

// Case names: the weapon by name, then the case's figures.
static std::string weaponName(int weapon) {
  // The result becomes part of a GoogleTest case name, where only letters, digits and underscores
  // are valid. The default keeps to that for a number without a name.
  switch (weapon) {
    case wepShuriken: return "Shuriken";
    case wepClassic: return "Classic";
    case wepWave: return "Wave";
    case wepCurved: return "Curved";
    case wepBeams: return "Beams";
    default: return "Weapon" + std::to_string(weapon);
  }
}

// Case names are built from the weapon and wRate alone and must be unique, so a second row with
// the same pair needs another figure in its name.
INSTANTIATE_TEST_SUITE_P(Rates, WeaponCadence,
                         ::testing::Values(CadenceCase{wepShuriken, 1, 5}, CadenceCase{wepShuriken, 4, 4},
                                           CadenceCase{wepShuriken, 10, 2}, CadenceCase{wepClassic, 1, 6},
                                           CadenceCase{wepClassic, 8, 3}, CadenceCase{wepWave, 1, 4},
                                           CadenceCase{wepWave, 10, 1}, CadenceCase{wepCurved, 1, 7},
                                           CadenceCase{wepCurved, 9, 2}, CadenceCase{wepBeams, 1, 1},
                                           CadenceCase{wepBeams, 10, 1}),
                         [](const auto& info) { return weaponName(info.param.weapon) + "Rate" + std::to_string(info.param.wRate); });

TEST_F(WeaponField, BulletsPerShotBySpread) {
  struct Case {
    int weapon;
    int spread;
    int bullets;
  };
  // The Classic's count does not climb steadily, 5 bullets at spread 5 but 4 at spread 6, so all
  // ten spreads have a row. Shuriken and Wave stay at one bullet and Curved at two, even at the
  // top spread.
  const Case cases[] = {
      {wepClassic, 1, 2}, {wepClassic, 2, 3}, {wepClassic, 3, 3},  {wepClassic, 4, 4},
      {wepClassic, 5, 5}, {wepClassic, 6, 4}, {wepClassic, 7, 5},  {wepClassic, 8, 5},
      {wepClassic, 9, 6}, {wepClassic, 10, 9}, {wepShuriken, 10, 1}, {wepWave, 10, 1},
      {wepCurved, 1, 2},  {wepCurved, 10, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    arm(c.weapon);
    g.wSpread = c.spread;
    g.wTimer = 100;  // ready at once
    // One pass both launches and moves the bullets, and none of them has left the field yet.
    pass();
    EXPECT_EQ(g.pBullets.size(), static_cast<std::size_t>(c.bullets)) << "weapon " << c.weapon << " spread " << c.spread;
    EXPECT_EQ(pgunCount(), 1) << "one sound per shot, however many bullets";
  }
}

TEST_F(WeaponField, ShotsHoldWhileSilencedButTheTimerKeepsCycling) {
  struct Case {
    const char* what;
    bool weaponsOff, allowWeps, autoFire, mouseD;
    bool fires;
  };
  const Case cases[] = {
      {"free", false, true, true, false, true},
      {"weaponsOff", true, true, true, false, false},
      {"disabled by a turret", false, false, true, false, false},
      {"manual, finger up", false, true, false, false, false},
      {"manual, finger down", false, true, false, true, true},
  };
  for (int weapon : {wepClassic, wepBeams}) {
    for (const Case& c : cases) {
      SetUp();
      arm(weapon);
      // The enemy is close enough to be hit soon after a shot, and its loss of health is a sign of
      // firing that works for both bullets and beams.
      addEnemy(kShipX, kShipY - 40, 10000);
      g.weaponsOff = c.weaponsOff;
      g.allowWeps = c.allowWeps;
      g.autoFire = c.autoFire;
      g.mouseD = c.mouseD;
      // The Classic at rate 1 is due every 6 passes, so 13 passes go through two full cycles. A
      // timer that stopped returning to 0 while silenced would read 13.
      for (int t = 0; t < 13; ++t) pass();
      const bool fired = g.enemies[0].health < 10000;
      EXPECT_EQ(fired, c.fires) << c.what << ", weapon " << weapon;
      EXPECT_LT(g.wTimer, 6) << c.what << ": the timer still returns to 0";
    }
  }
}

TEST_F(WeaponField, BulletsInFlightFlyOnWhenSilenced) {
  arm(wepClassic);
  g.wTimer = 100;
  pass();
  ASSERT_EQ(g.pBullets.size(), 2u);
  const double y0 = g.pBullets[0].clip->y;
  // The flag stops launches only. The bullets already in the list must still make their step of
  // 15.
  g.allowWeps = false;
  pass();
  ASSERT_EQ(g.pBullets.size(), 2u);
  EXPECT_DOUBLE_EQ(g.pBullets[0].clip->y, y0 - 15);
}

// One row of the damage table. weaponLevel is the level of the weapon, currentLevel that of the
// stage being played, and both can change the figure: the Classic deals 80 on stage 1 and 50 on
// stage 4. kamikaze is passed to g.cardPrimaryDamage, which raises the damage.
struct DamageCase {
  int weapon;
  int weaponLevel;
  int spread;
  int currentLevel;
  bool kamikaze;
  int damage;
};

class WeaponDamage : public WeaponField, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WeaponDamage, OneHitDealsTheWeaponsDamage) {
  const auto c = GetParam();
  arm(c.weapon);
  g.weaponLevel = c.weaponLevel;
  g.wSpread = c.spread;
  g.currentLevel = c.currentLevel;
  g.cardPrimaryDamage = c.kamikaze;
  // Off-centre so only one bullet of a pair meets it.
  const double dx = c.weapon == wepClassic || c.weapon == wepCurved ? 40 : 5;
  // The health is far above any row's damage, so the hit cannot kill and the difference is the
  // plain damage of one hit.
  addEnemy(kShipX + dx, kShipY - 150, 100000);
  g.weaponsOff = false;
  g.wTimer = 100;
  pass();
  g.weaponsOff = true;  // one shot only
  // Stops at the first change of health, before another bullet or pass could add to it. Twenty
  // passes at 15 each cover twice the 150 to the enemy.
  for (int t = 0; t < 20 && g.enemies[0].health == 100000; ++t) pass();
  EXPECT_EQ(100000 - g.enemies[0].health, c.damage);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeaponDamage,
    ::testing::Values(
        DamageCase{wepShuriken, 1, 1, 2, false, 150}, DamageCase{wepShuriken, 1, 1, 2, true, 170},
        DamageCase{wepShuriken, 3, 1, 2, false, 100}, DamageCase{wepShuriken, 3, 1, 2, true, 120},
        DamageCase{wepShuriken, 5, 1, 2, false, 120}, DamageCase{wepShuriken, 5, 1, 2, true, 140},
        DamageCase{wepClassic, 3, 1, 1, false, 80}, DamageCase{wepClassic, 3, 1, 1, true, 90},
        DamageCase{wepClassic, 5, 1, 4, false, 50}, DamageCase{wepClassic, 1, 1, 4, true, 60},
        DamageCase{wepWave, 1, 1, 2, false, 122}, DamageCase{wepWave, 1, 2, 2, false, 123},
        DamageCase{wepWave, 1, 6, 2, false, 123}, DamageCase{wepWave, 1, 9, 2, false, 124},
        DamageCase{wepWave, 1, 9, 2, true, 146}, DamageCase{wepCurved, 2, 1, 2, false, 145},
        DamageCase{wepCurved, 2, 1, 2, true, 168}),
    [](const auto& info) {
      const DamageCase& c = info.param;
      // All inputs of a row go into its name because rows often differ in just one of them; two
      // rows with equal inputs would clash.
      return weaponName(c.weapon) + "Level" + std::to_string(c.weaponLevel) + "Spread" + std::to_string(c.spread) +
             "OnLevel" + std::to_string(c.currentLevel) + (c.kamikaze ? "Kamikaze" : "");
    });

TEST_F(WeaponField, ShurikenHitsSeveralBossCirclesAndAgainNextPass) {
  // A bullet spends its hits on as many circles as it overlaps in a pass and carries the rest
  // over. With spread 10 it has 5 hits: three circles use 3 in the first pass and the remaining 2
  // land in the second. With spread 3 the whole-number half is 1.
  struct Case {
    int spread;
    int firstPassHits;
    int secondPassHits;
  };
  // spread / 2 hits per bullet, at least one.
  for (const Case c : {Case{1, 1, 0}, Case{3, 1, 0}, Case{6, 3, 0}, Case{10, 3, 2}}) {
    SetUp();
    // The circle list is emptied by hand so that exactly the three stacked circles added below can
    // be hit.
    cols.clear();
    arm(wepShuriken);
    g.wSpread = c.spread;
    setBoss(kShipX, kShipY - 60, 100000);
    for (int k = 0; k < 3; ++k) addBossCircle(0, 0, 60);
    g.wTimer = 100;
    pass();  // launch and first move: already over the circles
    g.weaponsOff = true;
    EXPECT_EQ(100000 - g.bossHealth, 150 * c.firstPassHits) << "spread " << c.spread;
    // The first pass is taken as the new baseline, so the second figure holds only what the same
    // bullet does next.
    const int after1 = g.bossHealth;
    pass();
    EXPECT_EQ(after1 - g.bossHealth, 150 * c.secondPassHits) << "spread " << c.spread;
    // In each case the bullet's hits are used up by the second pass, and a bullet with none left
    // is removed.
    EXPECT_TRUE(g.pBullets.empty());
  }
}

// Bullet art exists for shop levels 1 to 5: a level past either end draws the nearest.
TEST_F(WeaponField, BulletArtFollowsTheShopLevelUpToFive) {
  const std::pair<int, int> levels[] = {{0, 1}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 5}};
  // The Shuriken is left out because its art depends on the spread as well, as the next test
  // shows.
  for (int weapon : {wepClassic, wepWave, wepCurved}) {
    for (auto [level, art] : levels) {
      SCOPED_TRACE("weapon " + std::to_string(weapon) + " level " + std::to_string(level));
      // There is no SetUp inside this loop, so the old bullets must go for index 0 to be the new
      // one.
      g.pBullets.clear();
      g.pBulletClip->removeAllChildren();
      arm(weapon);
      g.weaponLevel = level;
      g.wTimer = 100;
      pass();
      ASSERT_FALSE(g.pBullets.empty());
      EXPECT_EQ(g.pBullets[0].clip->className, "bullet_" + std::to_string(weapon) + "_" + std::to_string(art));
    }
  }
}

TEST_F(WeaponField, ShurikenStartsAboveTheShipByItsHitCount) {
  arm(wepShuriken);
  g.wSpread = 10;
  g.wTimer = 100;
  pass();
  ASSERT_EQ(g.pBullets.size(), 1u);
  // Spread 10 halves to 5 hits.
  EXPECT_EQ(g.pBullets[0].hitsLeft, 5);
  // The 5 is the head start, equal to the hit count, and the 15 is the step made in the launching
  // pass.
  EXPECT_DOUBLE_EQ(g.pBullets[0].clip->y, kShipY - 5 - 15);
  EXPECT_EQ(g.pBullets[0].clip->className, "bullet_1_2");  // spread caught up with level 1
}

TEST_F(WeaponField, HitOrderAcrossTargetKinds) {
  enum Expect { turret, bossBody, part, enemy };
  // change turns the fully live scene into the case and hit names the one kind that should lose
  // health. Knocking out the front target shows the next in line: turret, boss body, part, enemy.
  // With no boss fight, or during the entrance, the whole rig is passed over.
  struct Case {
    const char* what;
    void (*change)(GameRoot&);
    Expect hit;
  };
  const Case cases[] = {
      {"all live", [](GameRoot&) {}, turret},
      {"turret dead", [](GameRoot& g) { g.turs[0].health = 0; }, bossBody},
      {"turret destroyed", [](GameRoot& g) { g.turs[0].clip.reset(); }, bossBody},
      {"boss dead", [](GameRoot& g) { g.turs[0].health = 0; g.bossHealth = 0; }, part},
      {"boss entering", [](GameRoot& g) { g.bossReady = false; }, enemy},
      {"no boss fight", [](GameRoot& g) { g.bossMode = false; }, enemy},
  };
  for (const Case& c : cases) {
    SetUp();
    cols.clear();
    arm(wepShuriken);  // one straight bullet, one hit
    // The targets share one point, so distance cannot decide between them and only the order of
    // the checks can.
    const double x = kShipX, y = kShipY - 100;
    addTurret(x, y, 1000);
    setBoss(x, y, 1000);
    addBossCircle(0, 0, 49);
    addPart(x, y, 1000, 49);
    addEnemy(x, y, 1000);
    c.change(g);
    // Read after change has run, because some cases set a health to 0 themselves. Compared with
    // the original 1000, that would look like a hit.
    const int turretHp = g.turs[0].health, bossHp = g.bossHealth, partHp = g.parts[0].health;
    g.wTimer = 100;
    pass();
    g.weaponsOff = true;
    for (int t = 0; t < 12 && !g.pBullets.empty(); ++t) pass();
    // Testing each kind against the expectation, in both directions, also catches a bullet that
    // hits two kinds.
    EXPECT_EQ(g.turs[0].health != turretHp, c.hit == turret) << c.what;
    EXPECT_EQ(g.bossHealth != bossHp, c.hit == bossBody) << c.what;
    EXPECT_EQ(g.parts[0].health != partHp, c.hit == part) << c.what;
    EXPECT_EQ(g.enemies[0].health != 1000, c.hit == enemy) << c.what;
  }
}

TEST_F(WeaponField, HitPlaysTheTargetFromFrameTwo) {
  arm(wepWave);
  cols.clear();
  // A little off the ship's centre line, well inside the circle of 49, so the single Wave bullet
  // meets it.
  setBoss(kShipX + 5, kShipY - 100, 1000);
  addBossCircle(0, 0, 49);
  g.wTimer = 100;
  pass();
  g.weaponsOff = true;
  for (int t = 0; t < 12 && !g.pBullets.empty(); ++t) pass();
  auto body = g.theBoss->getChildByName("boss");
  EXPECT_EQ(body->currentFrame(), 2);
  EXPECT_TRUE(body->isPlaying());
  // One hit that destroys nothing pays one point.
  EXPECT_EQ(g.scoreAdd, 1);
}

TEST_F(WeaponField, KillCountsOnceWhenTwoBulletsMeetOneEnemyInAPass) {
  arm(wepClassic);
  g.wSpread = 2;  // three bullets at -10, +10 and 0
  // 50 health is exactly one Classic bullet at level 2, so the first bullet kills and the other
  // two strike a dead enemy.
  addEnemy(kShipX, kShipY - 100, 50);
  g.wTimer = 100;
  pass();
  g.weaponsOff = true;
  for (int t = 0; t < 10 && !g.pBullets.empty(); ++t) pass();
  EXPECT_TRUE(g.pBullets.empty()) << "every bullet stops on the enemy";
  // The later bullets still take their 50 each, down to -100, and still pay a point each. Only the
  // kill is limited to one.
  EXPECT_EQ(g.enemies[0].health, 50 - 3 * 50);
  EXPECT_EQ(g.statKillsLevel, 1);
  EXPECT_EQ(g.scoreAdd, 3);
}

TEST_F(WeaponField, KillCountsOnceWhenAGuardRestoresHealthBetweenHits) {
  arm(wepShuriken);  // 150 a hit, one hit a bullet
  addEnemy(kShipX, kShipY - 100, 100);
  for (int t = 0; t < 40; ++t) {
    pass();
    // The guard puts the health back after every hit.
    if (g.enemies[0].health <= 0) g.enemies[0].health = 100;
  }
  // Makes sure the guard was really put to work; with a single hit the kill count below would
  // prove nothing.
  EXPECT_GE(g.scoreAdd, 3) << "several bullets landed";
  EXPECT_EQ(g.statKillsLevel, 1);
}

TEST_F(WeaponField, DeadEnemyStillStopsBulletsAndCountsNothing) {
  arm(wepShuriken);
  addEnemy(kShipX, kShipY - 100, 0);
  g.wTimer = 100;
  pass();
  g.weaponsOff = true;
  for (int t = 0; t < 12 && !g.pBullets.empty(); ++t) pass();
  EXPECT_TRUE(g.pBullets.empty());
  // The hit is taken in full, 0 - 150. No kill is counted because the health did not start above
  // zero.
  EXPECT_EQ(g.enemies[0].health, -150);
  EXPECT_EQ(g.statKillsLevel, 0);
}

TEST_F(WeaponField, PartAndTurretBonusPaidOnce) {
  for (bool turret : {false, true}) {
    SetUp();
    cols.clear();
    arm(wepShuriken);
    g.wSpread = 10;  // five hits a bullet: keeps hitting the dead target
    // The boss fight is switched on by hand with the body at 0 health, so the rig can be hit but
    // the body does not take bullets meant for the turret or part.
    g.bossMode = g.bossReady = true;
    g.bossHealth = 0;
    if (turret) {
      addTurret(kShipX, kShipY - 60, 100);
    } else {
      addPart(kShipX, kShipY - 60, 100, 60);
    }
    for (int t = 0; t < 12; ++t) pass();
    // A hit pays 1 and the destruction pays 3760, so division gives the number of bonuses and the
    // remainder the number of hits: 3761 is one of each. This holds while the hits stay below
    // 3760.
    const int hits = g.scoreAdd % 3760;
    EXPECT_EQ(g.scoreAdd / 3760, 1) << (turret ? "turret" : "part");
    EXPECT_GE(hits, 1);
    // The multiplier, playerAdd and playerTension are part of the same bonus, so a second payment
    // would show in them too.
    EXPECT_NEAR(g.scoreMult, 1.222938, 1e-12);
    EXPECT_DOUBLE_EQ(g.playerAdd, 20);
    EXPECT_EQ(g.playerTension, 80);
    if (turret) {
      EXPECT_EQ(hits, 1) << "a turret at 0 is no longer a target";
    } else {
      EXPECT_GT(hits, 1) << "a dead part's circle still takes hits";
    }
  }
}

TEST(HitRoutine, KillsAndBonusesCountOnceForEveryWeaponKind) {
  GameHarness h;
  GameRoot& g = h.game();
  g.statKillsLevel = 0;
  g.scoreAdd = 0;
  g.enemies.assign(1, Enemy{});
  // A primary hit plays the enemy's clip, so this bare enemy needs one.
  g.enemies[0].clip = plat::Clip::make();
  g.enemies[0].health = 30;
  g.parts.assign(1, BossPart{});
  g.parts[0].health = 30;
  // A strike-like hit: no hit frames, no score, no bonus; the kill still counts once.
  g.applyHit(HitOn::enemy, 0, 40, 0);
  g.enemies[0].health = 30;
  // The health was put back to 30, so this hit crosses zero a second time. It pays its point as a
  // primary hit but adds no kill, since the hit without flags already counted it.
  g.applyHit(HitOn::enemy, 0, 40, kHitPrimary);
  EXPECT_EQ(g.statKillsLevel, 1);
  g.applyHit(HitOn::part, 0, 40, 0);
  g.parts[0].health = 30;
  g.applyHit(HitOn::part, 0, 40, kHitPayBonus);
  // The single point comes from the enemy hit above. The part was first destroyed by a hit without
  // kHitPayBonus, and that used up its one chance of a bonus.
  EXPECT_EQ(g.scoreAdd, 1) << "the part's first kill paid nothing, and only it could";
  // Indices outside the lists are ignored.
  g.applyHit(HitOn::enemy, 5, 40, kHitPrimary);
  g.applyHit(HitOn::turret, -1, 40, kHitPrimary);
  EXPECT_EQ(g.scoreAdd, 1);
}

TEST_F(WeaponField, LargeEnemiesAreHitFromFurtherAway) {
  // Shuriken at level 1: r 34 small, 45 large.
  for (int row : {0, 1}) {
    SetUp();
    arm(wepShuriken);
    // 40 to the side lies between the two reaches, so a bullet flying straight up misses the small
    // enemy and meets the large one.
    addEnemy(kShipX + 40, kShipY - 100, 10000, row);
    for (int t = 0; t < 30; ++t) pass();
    EXPECT_EQ(g.enemies[0].health < 10000, row == 1) << "row " << row;
  }
}

TEST_F(WeaponField, BulletsRiseWithTheShipButNotFallWithIt) {
  arm(wepShuriken);  // -15 a tick at wSpeed 1
  g.wTimer = 100;
  pass();
  g.weaponsOff = true;
  const double y0 = g.pBullets[0].clip->y;
  // Upward movement of the ship is added to the bullet's own step: 15 + 7 = 22.
  g.weaponY = -7;
  pass();
  EXPECT_DOUBLE_EQ(g.pBullets[0].clip->y, y0 - 22);
  g.weaponY = 7;
  pass();
  // Downward movement is ignored, so the step is the plain 15, for 37 in total. If it were added,
  // the step would be just 8.
  EXPECT_DOUBLE_EQ(g.pBullets[0].clip->y, y0 - 37);
}

TEST_F(WeaponField, BulletLeavesOnlyBelowMinusTwenty) {
  arm(wepShuriken);
  g.weaponsOff = true;
  // Built by hand to control the exact height: from -5 one step of 15 ends at -20, from -6 at -21.
  PlayerBullet b;
  b.clip = g.pf.library.create("bullet_1_1");
  b.clip->x = 100;
  b.clip->y = -5;
  b.velY = -15;
  g.pBulletClip->addChild(b.clip);
  g.pBullets.push_back(b);
  addEnemy(100, -20, 1000);
  pass();  // at exactly -20: still tested
  EXPECT_EQ(g.enemies[0].health, 850);
  EXPECT_TRUE(g.pBullets.empty());

  // The list received a copy, so b still has its velocity. It needs only a new clip, as the first
  // one left the field with its bullet.
  b.clip = g.pf.library.create("bullet_1_1");
  b.clip->y = -6;
  g.pBulletClip->addChild(b.clip);
  g.pBullets.push_back(b);
  g.enemies[0].clip->y = -21;
  pass();  // -21: removed untested
  EXPECT_EQ(g.enemies[0].health, 850);
  EXPECT_TRUE(g.pBullets.empty());
  // Both ways out, by a hit and over the top, must also detach the clip.
  EXPECT_EQ(g.pBulletClip->numChildren(), 0);
}

TEST_F(WeaponField, CurveSwingsAroundZeroAndFollowsTheShip) {
  arm(wepCurved);
  // The curve moves on in passes that launch nothing, so it can be watched without bullets.
  g.weaponsOff = true;
  std::vector<double> seen;
  for (int t = 0; t < 4; ++t) {
    pass();
    seen.push_back(g.curve);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[0], 0.4, 1e-12);
  EXPECT_NEAR(seen[1], 0.0, 1e-12);
  EXPECT_NEAR(seen[2], 0.4, 1e-12);
  // A steady sideways step bends the stream up to the hold.
  g.weaponX = 12;
  // At the step of 0.4 seen above, 12 is reached after about 30 passes. The remaining ones show
  // that the curve holds there instead of growing on.
  for (int t = 0; t < 40; ++t) pass();
  EXPECT_DOUBLE_EQ(g.curve, 12);
  g.weaponX = -12;
  // The way back from 12 to -12 is twice as long, about 60 passes, hence the larger count.
  for (int t = 0; t < 80; ++t) pass();
  EXPECT_DOUBLE_EQ(g.curve, -12);
}

TEST_F(WeaponField, WaveAlternatesSidesAndShurikenSpins) {
  arm(wepWave);
  g.wTimer = 100;
  pass();
  g.wTimer = 100;
  pass();
  ASSERT_EQ(g.pBullets.size(), 2u);
  // waveDir starts at 1 from SetUp, yet the first bullet gets -1 and the second 1.
  EXPECT_EQ(g.pBullets[0].side, -1);
  EXPECT_EQ(g.pBullets[1].side, 1);

  SetUp();
  arm(wepShuriken);
  // The Shuriken uses the same waveDir as a turning angle that grows by 10 a shot. It is allowed
  // to pass 360 once and restarts at 0 on the next shot, so 355 leads to 365, then 0 and not 375
  // or 15.
  g.waveDir = 355;
  std::vector<int> dirs;
  for (int k = 0; k < 3; ++k) {
    g.wTimer = 100;
    pass();
    dirs.push_back(g.waveDir);
  }
  EXPECT_EQ(dirs, (std::vector<int>{365, 0, 10}));
}
