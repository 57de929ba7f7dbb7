// The Beams: the column, the nearest-target rule, damage and what is drawn.
#include "player/weapons_fixture.hpp"

// Runs single Beams passes over hand-placed targets and reads back who lost health and which line
// commands were left on pBulletClip. A pass picks one target in a narrow column above the ship,
// damages it and ends the lines at its height, or at 0 when the column is empty. Tests with
// several cases call SetUp again so that each one starts from a fresh field.
class BeamField : public WeaponField {
 protected:
  void SetUp() override {
    WeaponField::SetUp();
    cols.clear();
    arm(wepBeams);
  }
  const std::vector<plat::Graphics::Cmd>& drawn() const { return g.pBulletClip->graphics().commands(); }
  // The y every beam line ends at (the last LineTo of the drawing).
  double endHeight() const {
    // Searching from the back finds the last line end. The -1 for no line at all stays distinct
    // from 0, which is a beam reaching the top.
    for (auto it = drawn().rbegin(); it != drawn().rend(); ++it)
      if (it->op == plat::Graphics::Op::LineTo) return it->b;
    return -1;
  }
};

TEST_F(BeamField, ColumnIsNarrowAndStartsTenAboveTheShip) {
  struct Case {
    double dx, dy;
    bool hit;
  };
  // The side limit lies between 24 and 25, so 24.9 is cut to 24 and hits. Exactly ten units above
  // the ship is still too close, and an enemy at y 0 is not hit either.
  const Case cases[] = {
      {0, -100, true},  {24, -100, true},   {-24, -100, true}, {25, -100, false}, {-25, -100, false},
      {24.9, -100, true},  // the point is cut to whole units first
      {0, -10, false},  {0, -10.5, true},   {0, 20, false},    {0, -kShipY, false},
  };
  for (const Case& c : cases) {
    SetUp();
    addEnemy(kShipX + c.dx, kShipY + c.dy, 1000);
    pass();
    EXPECT_EQ(g.enemies[0].health < 1000, c.hit) << "dx " << c.dx << " dy " << c.dy;
    EXPECT_DOUBLE_EQ(endHeight(), c.hit ? static_cast<int>(kShipY + c.dy) : 0);
  }
}

TEST_F(BeamField, NearestAboveTheShipWinsAndTiesGoToTheFirstExamined) {
  // Nearest: the lower of two enemies.
  addEnemy(kShipX, 100, 1000);
  addEnemy(kShipX, 300, 1000);
  pass();
  EXPECT_EQ(g.enemies[0].health, 1000);
  EXPECT_LT(g.enemies[1].health, 1000);

  // Equal heights: the turret before the enemy, then list order among enemies.
  SetUp();
  g.bossMode = g.bossReady = true;
  // With the fight on, turrets are candidates; zero health takes the boss body out of the choice.
  g.bossHealth = 0;
  addEnemy(kShipX, 300, 1000);
  addEnemy(kShipX + 3, 300, 1000);
  addTurret(kShipX - 3, 300, 1000);
  pass();
  EXPECT_LT(g.turs[0].health, 1000);
  EXPECT_EQ(g.enemies[0].health, 1000);
  pass();
  g.turs[0].health = 0;  // no longer a target
  const int turretHp = g.turs[0].health;
  pass();
  EXPECT_EQ(g.turs[0].health, turretHp);
  EXPECT_LT(g.enemies[0].health, 1000);
  EXPECT_EQ(g.enemies[1].health, 1000);

  // An enemy just below a boss circle takes the hit instead of the boss.
  SetUp();
  setBoss(kShipX, 200, 5000);
  addBossCircle(0, 0, 40);
  // The boss circle is centred at 200 and its radius of 40 reaches down to 240, yet 201 wins:
  // centres are compared, not edges.
  addEnemy(kShipX, 201, 1000);
  pass();
  EXPECT_EQ(g.bossHealth, 5000);
  EXPECT_LT(g.enemies[0].health, 1000);

  // While the boss enters only enemies are candidates.
  SetUp();
  setBoss(kShipX, 300, 5000);
  addBossCircle(0, 0, 40);
  // Cleared after setBoss, which leaves the fight running. The boss at 300 is nearer than the
  // enemy at 100 and would otherwise be hit.
  g.bossReady = false;
  addEnemy(kShipX, 100, 1000);
  pass();
  EXPECT_EQ(g.bossHealth, 5000);
  EXPECT_LT(g.enemies[0].health, 1000);
}

TEST_F(BeamField, PartCircleHitLowersThePartAndPaysItsKillOnce) {
  g.bossMode = g.bossReady = true;
  g.bossHealth = 0;
  // At 42 a pass, 50 falls to 8 and then to -34, so only the second pass crosses zero and brings
  // the 3760. Each hit also adds 1.
  addPart(kShipX, 250, 50, 30);
  pass();
  pass();
  EXPECT_EQ(g.parts[0].health, 50 - 2 * 42);
  EXPECT_EQ(g.scoreAdd, 2 + 3760);
  EXPECT_EQ(g.parts[0].clip->currentFrame(), 2);
}

TEST_F(BeamField, DamageByStats) {
  struct Case {
    int rate, speed, spread;
    bool kamikaze;
    int damage;
  };
  // The card's figures match a quarter more, cut to a whole number: 42 gives 52 and 150 gives 187.
  for (const Case c : {Case{1, 1, 1, false, 42}, Case{10, 10, 10, false, 150}, Case{1, 1, 1, true, 52},
                       Case{10, 10, 10, true, 187}, Case{3, 5, 2, false, 70}}) {
    SetUp();
    g.wRate = c.rate;
    g.wSpeed = c.speed;
    g.wSpread = c.spread;
    g.cardPrimaryDamage = c.kamikaze;
    addEnemy(kShipX, 200, 1000);
    pass();
    EXPECT_EQ(1000 - g.enemies[0].health, c.damage) << c.rate << "/" << c.speed << "/" << c.spread;
  }
}

TEST_F(BeamField, TwoBeamsInTheLevelsColoursAndNothingWhenSilenced) {
  g.weaponLevel = 4;
  g.wSpread = 3;
  pass();
  std::vector<plat::Graphics::Cmd> styles;
  std::vector<double> xs;
  for (const auto& c : drawn()) {
    if (c.op == plat::Graphics::Op::LineStyle) styles.push_back(c);
    if (c.op == plat::Graphics::Op::MoveTo) {
      xs.push_back(c.a);
      EXPECT_DOUBLE_EQ(c.b, kShipY);
    }
  }
  ASSERT_EQ(styles.size(), 4u);
  for (int beam = 0; beam < 2; ++beam) {
    const auto& core = styles[2 * beam];
    const auto& glow = styles[2 * beam + 1];
    EXPECT_EQ(core.rgb, 0xFF6600u);
    EXPECT_EQ(glow.rgb, 0xFFFF00u);
    EXPECT_DOUBLE_EQ(core.a, 3.5);
    EXPECT_DOUBLE_EQ(glow.a, 9.5);
    EXPECT_GE(core.alpha, 0.4);
    EXPECT_LT(core.alpha, 0.8);
    EXPECT_GE(glow.alpha, 0.1);
    EXPECT_LT(glow.alpha, 0.4);
  }
  EXPECT_EQ(xs, (std::vector<double>{kShipX - 5, kShipX - 5, kShipX + 5, kShipX + 5}));
  EXPECT_DOUBLE_EQ(endHeight(), 0) << "nothing in the column: up to the top";
  EXPECT_TRUE(g.pBullets.empty());

  addEnemy(kShipX, 200, 1000);
  g.weaponsOff = true;
  pass();
  // The first pass left lines behind, so an empty list shows that a silenced pass also wipes the
  // old drawing.
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(g.enemies[0].health, 1000);
  g.weaponsOff = false;
  g.allowWeps = false;
  pass();
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(g.enemies[0].health, 1000);
}
