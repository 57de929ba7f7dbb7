// "Bosses" mode: the order of the thirty bosses, the loadout between them, and the run to the
// game-won screen with real ticks.
#include <string>
#include <vector>

#include "enemies/boss_fight_fixture.hpp"

namespace {

class BossRush : public BossFixture {
 protected:
  void SetUp() override {
    installAllSets();
    g.cards[0][0] = 1;
    g.slt1 = 1;
  }
  // The families in rush order: per level, per episode, mini then main.
  static std::vector<int> rushOrder() {
    std::vector<int> v;
    for (int l = 1; l <= 5; ++l)
      for (int e = 1; e <= 3; ++e)
        for (int n = 1; n <= 2; ++n) v.push_back(hpOf(e, l, n));
    return v;
  }
};

TEST_F(BossRush, StepsThroughTheThirtyBossesAndGrowsTheLoadoutAfterEachMainBoss) {
  loadLevel(modeBosses, 1, 1);
  std::vector<int> order{g.bossHealth};
  std::vector<std::string> names{g.boss->bossName};
  std::vector<int> loadout, slot4, caps;
  g.wRate = 3;
  for (int i = 1; i < 30; ++i) {
    const bool wasMain = g.endBoss;
    g.spawnBossMode();
    EXPECT_EQ(g.endBoss, !wasMain);
    order.push_back(g.bossHealth);
    names.push_back(g.boss->bossName);
    if (wasMain) {
      loadout.push_back(g.cards[0][g.slt1 - 1]);
      slot4.push_back(g.slt4);
      caps.push_back(g.weaponMax);
      EXPECT_EQ(g.slt2, g.slt1);
      EXPECT_EQ(g.slt3, 1);
      EXPECT_EQ(g.wRate, 3) << "the power-ups carry over";
    }
  }
  EXPECT_EQ(order, rushOrder());
  EXPECT_EQ(names[29], "Last Boss");
  EXPECT_EQ(names[25], "Last Boss");
  EXPECT_EQ(names[24], "Mini Boss");
  EXPECT_EQ(loadout, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5}));
  EXPECT_EQ(caps, (std::vector<int>{2, 2, 2, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10}));
  EXPECT_EQ(slot4[5], 16) << "no Dodger through level 2";
  EXPECT_EQ(slot4[6], 4) << "Dodger from the first main boss of level 3";

  // The thirtieth boss ends the rush.
  g.spawnBossMode();
  EXPECT_EQ(g.currentLevel, 6);
  EXPECT_EQ(g.currentStage, 1);
  EXPECT_TRUE(g.levelDone);
  EXPECT_EQ(g.levelDoneTicks, 0);
  EXPECT_FALSE(g.bossMode);
  EXPECT_FALSE(g.bossReady);
  EXPECT_FALSE(g.endBoss);
  EXPECT_EQ(g.theBoss->y, -1500);
}

struct RushRun {
  std::vector<int> fought;  // hit points of each boss as it became ready
  int warnings = 0;
  bool calledAfterEnd = false;
  bool rigMismatch = false;   // a ready boss without exactly its own parts and turrets
  bool strayClips = false;    // clips on the enemy layer that no live entry owns
  std::vector<std::string> fields;  // the backdrop under each boss as it became ready
  bool fieldOutOfPlace = false;     // not one backdrop under the enemy layer
};

// Plays the rush from its load with real ticks, killing every boss the moment it is ready.
RushRun playRush(BossFixture& f) {
  GameRoot& g = f.g;
  RushRun run;
  plat::ClipPtr lastWarn;
  bool wasReady = false;
  for (int t = 0; t < 20000 && !g.menu_GameWon; ++t) {
    g.playerHealth = g.playerHealthMax;
    if (g.bossReady && g.bossHealth > 0) {
      run.fought.push_back(g.bossHealth);
      g.bossHealth = 0;
    }
    f.h.tick();
    if (g.newWarn && g.newWarn != lastWarn) {
      ++run.warnings;
      lastWarn = g.newWarn;
    }
    if (g.currentLevel == 6 && g.bossMode) run.calledAfterEnd = true;
    if (g.bossReady && !wasReady) {
      if (g.parts.size() != g.bossParts.size() || g.turs.size() != g.bossTurs.size()) run.rigMismatch = true;
      std::size_t owned = g.enemies.size();
      for (const auto& p : g.parts) owned += p.clip != nullptr;
      for (const auto& tu : g.turs) owned += tu.clip != nullptr;
      if (g.enemyClip && static_cast<std::size_t>(g.enemyClip->numChildren()) != owned) run.strayClips = true;
      const plat::ClipPtr& display = f.h.platform().stage.root();
      run.fields.push_back(g.fieldBack ? g.fieldBack->className : "");
      int backdrops = 0;
      for (const auto& c : display->children()) backdrops += c->name == "fieldBack";
      if (backdrops != 1 || !g.fieldBack || display->childIndex(g.fieldBack) > display->childIndex(g.enemyClip))
        run.fieldOutOfPlace = true;
    }
    wasReady = g.bossReady;
  }
  return run;
}

TEST_F(BossRush, AllThirtyFightsInRealTicksEndOnTheGameWonScreen) {
  loadLevel(modeBosses, 1, 1);
  openGate();
  const RushRun run = playRush(*this);
  EXPECT_EQ(run.fought, rushOrder());
  EXPECT_EQ(run.warnings, 30) << "every boss of the rush is announced";
  EXPECT_FALSE(run.calledAfterEnd);
  std::vector<std::string> fields;  // each boss over its own episode's field
  for (int l = 1; l <= 5; ++l)
    for (int e = 1; e <= 3; ++e) fields.insert(fields.end(), 2, "fieldBackdrop" + std::to_string(e));
  EXPECT_EQ(run.fields, fields);
  EXPECT_FALSE(run.fieldOutOfPlace);
  ASSERT_TRUE(g.menu_GameWon);
  EXPECT_EQ(g.currentLevel, 1);
  EXPECT_FALSE(g.gameLoaded);
}

// The shipped bosses, rigs and all: each one killed in its first phase leaves its parts and
// turrets to die when the next one is prepared.
class BuiltInRush : public BossFixture {};

TEST_F(BuiltInRush, EveryShippedBossComesWithItsOwnRigAndNoneOfTheLast) {
  std::vector<int> expected;
  for (int l = 1; l <= 5; ++l)
    for (int e = 1; e <= 3; ++e)
      for (int n = 1; n <= 2; ++n) expected.push_back(g.boss_[e][l][n].bossHp);
  if (expected.front() == 0) GTEST_SKIP() << "no boss content built in";
  g.cards[0][0] = 1;
  loadLevel(modeBosses, 1, 1);
  openGate();
  const RushRun run = playRush(*this);
  EXPECT_EQ(run.fought, expected);
  EXPECT_FALSE(run.rigMismatch);
  EXPECT_FALSE(run.strayClips);
  EXPECT_TRUE(g.menu_GameWon);
}

}  // namespace
