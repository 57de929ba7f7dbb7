// The enemy pass: volleys, kills and their payout, drops, minions, path ends, and the removal
// with the index fixes of the player's shots.
#include <cmath>

#include "enemies/enemy_fixture.hpp"

namespace {

using EnemyPass = EnemyFieldTest;

// Kills the enemy at index 0 of a fresh field with the ship at the given distance.
void killOne(EnemyFieldTest& t, GameRoot& g, double distance) {
  t.clearField();
  t.place(250, 500 - distance).health = 0;
  g.moveEnemies();
}

TEST_F(EnemyPass, VolleysFollowDifficulty) {
  // A three-row set: the spacing scales with difRate, the volley count with difAmt.
  std::vector<ShotRow> spaced{{0, 1143, 0, 0, 0, 4}, {10, 1143, 0, 0, 0, 4}, {10, 1143, 0, 0, 0, 4}};
  sets = {WeaponSet(spaced)};
  struct Case {
    int volleys;
    double difAmt, difRate;
    int shots;        // requests pushed in 400 ticks
    int secondShotAt; // ticks after the first shot
  };
  const Case cases[] = {
      {1, 0, 1, 3, 10},  {2, 0, 1, 6, 10},   {1, -1, 1, 6, 10},
      {2, -1, 0.5, 9, 5}, {0, -1, 1, 0, -1}, {1, 0, 1.3, 3, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volleys " << c.volleys << " difAmt " << c.difAmt << " difRate " << c.difRate);
    g.enemies.clear();
    g.eShotSpawn.clear();
    types = {{1, 0, c.volleys, 20, 5, 0, 5, 0, 0, 100, 0, 0, 0}};
    useTables();
    g.difAmt = c.difAmt;
    g.difRate = c.difRate;
    Enemy& e = place(250, 100);
    e.volleyDelay = 5;
    e.volleysLeft = c.volleys == 0 ? -2 : c.volleys;
    std::vector<int> shotTicks;
    for (int t = 0; t < 400; ++t) {
      g.enemies[0].clip->y = 100;  // keep it on the field
      const auto before = g.eShotSpawn.size();
      g.moveEnemies();
      for (auto k = before; k < g.eShotSpawn.size(); ++k) shotTicks.push_back(t);
    }
    EXPECT_EQ(static_cast<int>(shotTicks.size()), c.shots);
    if (c.secondShotAt >= 0 && shotTicks.size() >= 2) {
      EXPECT_EQ(shotTicks[0], 5) << "the first shot comes the tick after the delay runs out";
      EXPECT_EQ(shotTicks[1] - shotTicks[0], c.secondShotAt);
    }
  }
}

TEST_F(EnemyPass, ShotRequestCarriesRowPositionAndBulletType) {
  types = {{1, 0, 1, 20, 1, 0, 5, 0, 0, 100, 7, 0, 0}};
  useTables();
  Enemy& e = place(123, 45);
  e.volleyDelay = 1;
  e.volleysLeft = 1;
  g.moveEnemies();  // the volley starts
  g.moveEnemies();  // its shot leaves from where the enemy stood
  ASSERT_EQ(g.eShotSpawn.size(), 1u);
  const ShotRequest r = g.eShotSpawn[0];
  set0[0].shotSpeed = 99;  // the request holds its own copy of the row
  EXPECT_EQ(r.shotRow.shotPattern, 1143);
  EXPECT_EQ(r.shotRow.shotSpeed, 4);
  EXPECT_EQ(g.eShotSpawn[0].shotRow.shotSpeed, 4);
  EXPECT_DOUBLE_EQ(r.posX, 123);
  EXPECT_DOUBLE_EQ(r.posY, 45);
  EXPECT_EQ(r.bulletType, 7);
}

TEST_F(EnemyPass, KillPaysScoreExplosionAndCloseRange) {
  struct Case {
    double distance;
    bool cardProximity;
    int scoreAdd, tension;
    double add;
    const char* message;
  };
  const Case cases[] = {
      {150, false, 3637 + 1856, 10 + 280, 7, "Close Range Kill"},
      {150, true, 3637 + 1856, 10 + 280, 12, "Close Range Kill +"},
      {151, false, 3637, 10, 7, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    g.scoreAdd = 0;
    g.playerTension = 0;
    g.playerAdd = 0;
    g.scoreMult = 1;
    g.statCloseAll = 0;
    g.cardProximityAdd = c.cardProximity;
    g.fxSpawn.clear();
    g.soundsList.clear();
    g.comboTimer = g.comboCount = 0;
    killOne(*this, g, c.distance);
    EXPECT_TRUE(g.enemies.empty());
    EXPECT_EQ(g.scoreAdd, c.scoreAdd);
    EXPECT_EQ(g.playerTension, c.tension);
    EXPECT_DOUBLE_EQ(g.playerAdd, c.add);
    EXPECT_NEAR(g.scoreMult, 1.122938, 1e-12);
    EXPECT_EQ(g.shakeTicks, 7);
    EXPECT_EQ(g.statCloseAll, c.message ? 1 : 0);
    ASSERT_FALSE(g.soundsList.empty());
    EXPECT_EQ(g.soundsList[0], "boom");
    bool boom = false;
    for (const auto& fx : g.fxSpawn) boom |= fx.fxKind == EffectKind::boom1 && fx.fxScale == 1.0;
    EXPECT_TRUE(boom);
    if (c.message) {
      auto text = g.hud->find("diag.inClip.inText");
      ASSERT_TRUE(text);
      EXPECT_EQ(text->text, c.message);
    }
  }
}

TEST_F(EnemyPass, ComboWindowAndItsPayout) {
  g.currentLevel = 3;
  g.cardComboMoney = true;
  g.comboTimer = 0;
  g.comboCount = 0;
  g.playerMoney = 0;
  auto killAt = [&](int tick, int& now) {
    while (now < tick) {
      g.moveEnemies();
      ++now;
    }
    place(250, 100).health = 0;
    g.scoreAdd = 0;
    g.playerTension = 0;
    g.fxSpawn.clear();
    g.moveEnemies();
    ++now;
  };
  int now = 0;
  killAt(0, now);
  killAt(10, now);
  killAt(45, now);
  EXPECT_EQ(g.comboCount, 2) << "kills within 39 ticks of each other chain";
  EXPECT_EQ(g.scoreAdd, 3637);
  killAt(90, now);
  EXPECT_EQ(g.comboCount, 0);
  EXPECT_EQ(g.scoreAdd, 3637 + 100);
  EXPECT_EQ(g.playerTension, 10 + 40);
  EXPECT_EQ(g.playerMoney, 60);
  EXPECT_EQ(g.statComboLevel, 2);
  std::vector<std::string> texts;
  for (const auto& fx : g.fxSpawn)
    if (fx.fxKind == EffectKind::coin) texts.push_back(fx.fxParam.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Combo x2", "$60"}));

  // Kills 40 ticks apart do not chain; a chain of two pays nothing when it closes.
  killAt(130, now);
  EXPECT_EQ(g.comboCount, 0);
  killAt(169, now);
  EXPECT_EQ(g.comboCount, 1);
  killAt(209, now);
  EXPECT_EQ(g.scoreAdd, 3637);
  EXPECT_EQ(g.comboCount, 0);
  for (const auto& fx : g.fxSpawn) EXPECT_NE(fx.fxKind, EffectKind::coin);
}

TEST_F(EnemyPass, OrdinaryDropsFollowTheCardsTableAndCursor) {
  struct Case {
    bool money, purple;
    int level;
    const DropTable* table;
    int row;
  };
  const Case cases[] = {
      {false, false, 1, &g.ranPow1, 0}, {true, false, 2, &g.ranPow2, 1},
      {false, true, 3, &g.ranPow3, 2},  {true, true, 5, &g.ranPow4, 4},
      {false, false, 6, &g.ranPow1, 4},  // the boss rush's level 6 stays on the last row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    g.cardMoney = c.money;
    g.cardPurple = c.purple;
    g.currentLevel = c.level;
    g.weaponMax = 10;
    g.wRate = g.wSpeed = g.wSpread = 1;
    g.ranPow = 197;
    for (int expectCursor : {198, 0, 1}) {
      g.bonusSpawn.clear();
      killOne(*this, g, 400);
      EXPECT_EQ(g.ranPow, expectCursor);
      ASSERT_EQ(g.bonusSpawn.size(), 1u);
      EXPECT_EQ(g.bonusSpawn[0].bonusType, (*c.table)[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(expectCursor)]);
    }
  }
}

TEST_F(EnemyPass, CappedPowerUpsDropNothingButMoveTheCursor) {
  g.currentLevel = 1;
  g.weaponMax = 2;
  g.wRate = g.wSpeed = g.wSpread = 2;
  const auto& row = g.ranPow1[0];
  int coins = 0;
  for (int k = 1; k <= 30; ++k) {
    g.bonusSpawn.clear();
    killOne(*this, g, 400);
    EXPECT_EQ(g.ranPow, k);
    const bool power = row[static_cast<std::size_t>(k)] >= powerRed;
    EXPECT_EQ(g.bonusSpawn.size(), power ? 0u : 1u) << "entry " << k;
    coins += power ? 0 : 1;
  }
  EXPECT_GT(coins, 0);
}

TEST_F(EnemyPass, AbilityEnemiesDropPurpleOrThousand) {
  types = {{0, 0, 0, 10, 10, 0, 3, 0, 0, 1000, 0, 31, 0}};
  useTables();
  g.weaponMax = 4;
  for (bool capped : {false, true}) {
    g.wRate = g.wSpeed = g.wSpread = capped ? 4 : 1;
    int purples = 0, thousands = 0;
    for (int k = 0; k < 200; ++k) {
      g.bonusSpawn.clear();
      clearField();
      place(250, 100, 0).health = 0;
      const int cursor = g.ranPow;
      g.moveEnemies();
      EXPECT_EQ(g.ranPow, cursor);
      ASSERT_EQ(g.bonusSpawn.size(), 1u);
      purples += g.bonusSpawn[0].bonusType == powerPurple;
      thousands += g.bonusSpawn[0].bonusType == cash1000;
    }
    if (capped) {
      EXPECT_EQ(thousands, 200);
    } else {
      EXPECT_GT(purples, 60);
      EXPECT_GT(thousands, 60);
    }
  }
}

// Enemies at 2 and 5 die in one pass; every held index either names the same enemy after the
// removal or the none value, and sentinels or non-enemy aims stay as they were.
TEST_F(EnemyPass, RemovalFixesTheIndicesThePlayersShotsHold) {
  auto field = [&] {
    clearField();
    for (int k = 0; k < 9; ++k) place(50 + 40 * k, 100).health = (k == 2 || k == 5) ? 0 : 100;
  };
  auto shots = [](std::initializer_list<int> targets, int kind = 0) {
    std::vector<WingShot> v;
    for (int t : targets) {
      WingShot s;
      s.target = t;
      s.targetKind = kind;
      v.push_back(s);
    }
    return v;
  };

  // Rocket wingman.
  g.wingType = wingmanRocket;
  field();
  g.pRockets = shots({7, 5, 1, 2, 8, 99, 999, 9999, -1, 12});
  g.moveEnemies();
  ASSERT_EQ(g.enemies.size(), 7u);
  std::vector<int> got;
  for (const auto& s : g.pRockets) got.push_back(s.target);
  EXPECT_EQ(got, (std::vector<int>{5, 999, 1, 999, 6, 99, 999, 9999, -1, 12}));
  EXPECT_TRUE(g.enemies_Splice.empty());
  EXPECT_EQ(g.enemiesOff, 0);

  // Targeted wingman: enemy darts follow; a dart at a turret keeps its turret index.
  g.wingType = wingmanTargeted;
  field();
  g.pRockets = shots({7, 5});
  auto turretDart = shots({7}, 1);
  g.pRockets.push_back(turretDart[0]);
  g.moveEnemies();
  EXPECT_EQ(g.pRockets[0].target, 5);
  EXPECT_EQ(g.pRockets[1].target, 999);
  EXPECT_EQ(g.pRockets[2].target, 7);

  // Laser wingman: a removed target is cleared, every other stays.
  g.wingType = wingmanLaser;
  field();
  g.wingTargets.assign(3, LaserTarget{});
  g.wingTargets[0].target = 5;
  g.wingTargets[1].target = 7;
  g.wingTargets[2].target = 99;
  g.moveEnemies();
  EXPECT_EQ(g.wingTargets[0].target, 99);
  EXPECT_EQ(g.wingTargets[1].target, 7);
  EXPECT_EQ(g.wingTargets[2].target, 99);

  // Ship 3's missiles, with another wingman.
  g.wingType = wingmanShower;
  g.playerType = shipRockets;
  field();
  g.bombBullets.assign(3, StrikeShot{});
  g.bombBullets[0].target = 4;
  g.bombBullets[1].target = 2;
  g.bombBullets[2].target = 999;
  g.moveEnemies();
  EXPECT_EQ(g.bombBullets[0].target, 3);
  EXPECT_EQ(g.bombBullets[1].target, 999);
  EXPECT_EQ(g.bombBullets[2].target, 999);

  // The survivors kept their order and the dead left their layer.
  const double xs[] = {50, 90, 170, 210, 290, 330, 370};
  for (std::size_t k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(g.enemies[k].clip->x, xs[k] + 0);
  EXPECT_EQ(g.enemyClip->numChildren(), 7);
}

TEST_F(EnemyPass, PathEndsOnlyOffTheField) {
  // Path 1 ends inside the field: the enemy flies on with its last velocity until it leaves.
  types = {{1, 0, 0, 10, 10, 1, 5, 0, 0, 100, 0, 0, 0}};
  script = {{1, 0, 0}, {500, 0, 0}};
  useTables();
  g.spawnEnemies();
  ASSERT_EQ(g.enemies.size(), 1u);
  int ticks = 0;
  int scoreBefore = g.scoreAdd;
  while (!g.enemies.empty() && ticks < 400) {
    g.moveEnemies();
    ++ticks;
  }
  ASSERT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.scoreAdd, scoreBefore) << "leaving pays nothing";
  EXPECT_EQ(g.enemyClip->numChildren(), 0);
  EXPECT_GT(ticks, 60);
}

TEST_F(EnemyPass, MinionsCircleThenDiveAndDieOfAge) {
  auto minion = [&](int spin) -> Enemy& {
    Enemy& m = place(250, 200);
    m.segment = kMinionSegment;
    m.segmentTicks = -99999;
    m.segmentLength = 99999;
    m.health = 200;
    m.volleysLeft = 0;
    m.clip->setRotation(spin < 0 ? 170 : 190);
    m.specialState = MinionState{0, 0, spin, 0};
    return m;
  };
  minion(7);
  g.moveEnemies();
  EXPECT_NEAR(std::hypot(g.enemies[0].velX, g.enemies[0].velY), 6, 1e-9);
  EXPECT_NEAR(g.enemies[0].clip->rotation(), -163, 1e-9);
  for (int t = 1; t < 151; ++t) {
    g.enemies[0].clip->x = 250;
    g.enemies[0].clip->y = 200;
    g.moveEnemies();
  }
  EXPECT_DOUBLE_EQ(g.enemies[0].velY, 11);
  EXPECT_DOUBLE_EQ(g.enemies[0].velX, 0);

  // Slow motion: the dive is slowed like every other motion, so its end restores 11, not 110.
  g.addActive = true;
  g.addType = addSlowMo;
  g.slowFactor = 0.1;
  g.enemies[0].clip->y = 200;
  g.moveEnemies();
  EXPECT_NEAR(g.enemies[0].velY, 1.1, 1e-12);
  g.addActive = false;

  // Past 800 ticks of age it is killed with the full payout on the next pass.
  std::get<MinionState>(g.enemies[0].specialState).age = 800;
  g.enemies[0].clip->y = 200;
  g.scoreAdd = 0;
  g.moveEnemies();
  EXPECT_EQ(g.enemies[0].health, 0);
  g.moveEnemies();
  EXPECT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.scoreAdd, 3637);
}

TEST_F(EnemyPass, ForcedKillPaysEveryEnemyAndDropsTheGuards) {
  g.currentLevel = 1;
  g.weaponMax = 4;
  g.wRate = g.wSpeed = g.wSpread = 1;
  // Guards of any grade drop (17 and 63 here), not only those of the shipped codes.
  types = {{1, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 0, 0}, {0, 0, 0, 10, 10, 0, 3, 0, 0, 1000, 0, 17, 0},
           {0, 0, 0, 10, 10, 0, 3, 0, 0, 1000, 0, 63, 0}};
  useTables();
  place(100, 100, 0);
  place(200, 100, 1).specialState = ShieldState{nullptr, 800, 0, true, 9999};
  place(300, 100, 2).specialState = VortexState{0, 2000, 0, true, 9999, 0};
  g.prepareForcedKill();
  for (const auto& e : g.enemies) EXPECT_EQ(e.health, 0);
  EXPECT_EQ(std::get<ShieldState>(g.enemies[1].specialState).guardHp, -1);
  EXPECT_EQ(std::get<VortexState>(g.enemies[2].specialState).guardHp, -1);

  g.scoreAdd = 0;
  g.bonusSpawn.clear();
  g.comboTimer = 40;
  g.comboCount = 0;
  g.killAllEnemies();
  EXPECT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.enemyClip->numChildren(), 0);
  EXPECT_EQ(g.scoreAdd, 3 * 3637);
  EXPECT_EQ(g.comboCount, 3);
  EXPECT_EQ(g.bonusSpawn.size(), 3u);
}

}  // namespace
