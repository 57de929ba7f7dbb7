// A whole episode level with real ticks: script, mini boss, script again, main boss, level end.
#include <vector>

#include "enemies/boss_fight_fixture.hpp"
#include "support/level_start.hpp"

namespace {

class BossLevel : public BossFixture {
 protected:
  // A short script of our own: the mini boss comes with row 1, the main boss after row 3.
  std::vector<PathPoint> down{{250, -60, 180, 0, 1, 800}, {250, 740, 180, 0, 1, 0}};
  // Members are initialised in the order they are declared, so down must stay above pathList, and
  // set0 above sets.
  std::vector<Path> pathList{Path(down)};
  std::vector<ShotRow> set0{{0, 1143, 0, 0, 0, 4}};
  std::vector<WeaponSet> sets{WeaponSet(set0)};

  // The tables have to be in place before loadLevel, because loading the level selects from them.
  void SetUp() override {
    installSet(1, 1, miniBoss, 2000, "Mini Boss");
    installSet(1, 1, mainBoss, 4000, "Main Boss");
    // The third figure of a row is its boss trigger, set in row 1 alone. The main boss needs none:
    // it comes when the rows have run out.
    g.map_[1][1] = {{5, 0, 0}, {5, 0, 1}, {5, 0, 0}, {5, 0, 0}};
    g.enemies_[1][1] = {{1, 0, 0, 10, 10, 0, 5, 0, 0, 100, 0, 0, 0}};
    g.paths_[1][1] = pathList;
    g.enemyWeapons_[1][1] = sets;
  }
};

TEST_F(BossLevel, ScriptMiniBossScriptAgainMainBossAndTheLevelEnd) {
  loadLevel(modeNormal, 1, 1);
  openGate();

  struct Seen {
    int miniCalledAtRow = -1;
    int miniReady = 0, mainPrepared = 0, mainCalled = 0, mainReady = 0, done = 0, tally = 0;
    int rowsDuringMini = 0;
    bool mainWarned = false;
    bool phasesSeen[3] = {false, false, false};
  } s;

  int t = 0;
  // Leaving the level clears gameLoaded and ends the loop; 5000 ticks is the limit for a run that
  // gets stuck.
  for (; t < 5000 && g.gameLoaded; ++t) {
    g.playerHealth = g.playerHealthMax;
    for (auto& e : g.enemies) e.health = 0;  // the ship's guns, in short
    // A steady stream of hits once the boss can be hit.
    if (g.bossMode && g.bossReady && g.bossHealth > 0) g.bossHealth -= 40;
    const int spawnBefore = g.currentSpawn;
    h.tick();
    const int now = t + 1;
    const bool miniOn = g.bossMode && !g.endBoss;
    // This check must come before the row is recorded below. The tick that calls the mini boss
    // also moves currentSpawn, and in the other order that step would count as a row during the
    // fight.
    if (miniOn && s.miniCalledAtRow >= 0 && g.currentSpawn != spawnBefore) ++s.rowsDuringMini;
    // currentSpawn has already moved past the trigger row, so 2 here means that row 1 made the
    // call.
    if (miniOn && s.miniCalledAtRow < 0) s.miniCalledAtRow = g.currentSpawn - 1;
    if (g.bossReady && !g.endBoss && !s.miniReady) s.miniReady = now;
    // This catches the first tick after the mini boss's fight, when bossMode is off but the main
    // boss is not yet called. Its clip must already be waiting in theBoss, with the script running
    // again.
    if (s.miniReady && !g.endBoss && !g.bossMode && !s.mainPrepared) {
      s.mainPrepared = now;
      EXPECT_EQ(g.theBoss->className, "boss_1");
      EXPECT_FALSE(g.pauseSpawn);
    }
    if (g.bossMode && g.endBoss && !s.mainCalled) s.mainCalled = now;
    if (g.newWarn && s.mainCalled) s.mainWarned = true;
    // Both bosses feed this record. Phases change at half and a quarter of the hit points, so at
    // 40 a tick the main boss spends 25 ticks between 2000 and 1000, and no phase is skipped.
    if (g.bossMode && g.bossReady && g.bossHealth > 0) s.phasesSeen[g.bossLevel] = true;
    if (g.bossReady && g.endBoss && !s.mainReady) s.mainReady = now;
    if (g.levelDone && !s.done) s.done = now;
    if (g.inMenu_End && !s.tally) s.tally = now;
  }

  EXPECT_EQ(s.miniCalledAtRow, 1) << "the trigger row calls the mini boss and holds the script";
  EXPECT_EQ(s.rowsDuringMini, 0);
  EXPECT_GT(s.miniReady, 0);
  EXPECT_GT(s.mainPrepared, s.miniReady);
  EXPECT_GT(s.mainCalled, s.mainPrepared) << "the script runs out before the main boss comes";
  EXPECT_TRUE(s.mainWarned);
  EXPECT_GE(s.mainReady - s.mainCalled, 253) << "a pass to start, 252 to come down";
  EXPECT_TRUE(s.phasesSeen[0] && s.phasesSeen[1] && s.phasesSeen[2]);
  EXPECT_GT(s.done, s.mainReady);
  EXPECT_EQ(s.tally - s.done, 54) << "the level end counts from the tick of the death";
  EXPECT_FALSE(g.gameLoaded) << "the tally led out of the level";
  EXPECT_EQ(g.currentLevel, 2);
  EXPECT_FALSE(g.bossMode);
  EXPECT_FALSE(g.theBoss);
}

}  // namespace

namespace {

// The shipped first level with its own script, bosses, parts and turrets.
class BuiltInLevel : public BossFixture {};

TEST_F(BuiltInLevel, FirstLevelMeetsItsMiniBossAtTheTriggerRowAndEndsWithItsMainBoss) {
  // The fixture installs no set of its own here, so zero hit points mean the game's own table is
  // empty and there is nothing to play.
  if (g.boss_[1][1][mainBoss].bossHp == 0) GTEST_SKIP() << "no boss content built in";
  loadLevel(modeNormal, 1, 1);
  int trigger = -1;
  for (std::size_t r = 0; r < g.mapData.size(); ++r)
    if (g.mapData[r].bossTrigger != 0) trigger = static_cast<int>(r);
  ASSERT_GE(trigger, 0);
  openGate();

  int miniAtRow = -1, miniDied = 0, mainCalled = 0, rowsAfterMini = 0, done = 0;
  std::size_t miniRig = 0;
  for (int t = 1; t < 30000 && g.gameLoaded; ++t) {
    g.playerHealth = g.playerHealthMax;
    for (auto& e : g.enemies) e.health = 0;
    if (g.bossMode && g.bossReady && g.bossHealth > 0) g.bossHealth -= 150;
    // Unlike the test above, this is read before the tick, so comparing it with bossMode
    // afterwards shows both the call and the death within a single tick.
    const bool miniOn = g.bossMode && !g.endBoss;
    const int row = g.currentSpawn;
    h.tick();
    if (!miniOn && g.bossMode && !g.endBoss && miniAtRow < 0) miniAtRow = g.currentSpawn - 1;
    // The parts and turrets are counted as soon as the mini boss is ready, to be compared with the
    // sizes of its tables at the end.
    if (g.bossReady && !g.endBoss && miniRig == 0) miniRig = g.parts.size() + g.turs.size();
    if (miniOn && !g.bossMode && !miniDied) miniDied = t;
    if (miniDied && !mainCalled && g.currentSpawn != row) ++rowsAfterMini;
    if (g.bossMode && g.endBoss && !mainCalled) mainCalled = t;
    if (g.levelDone && !done) done = t;
  }
  EXPECT_EQ(miniAtRow, trigger);
  EXPECT_EQ(miniRig, g.bossParts_[1][1][miniBoss].size() + g.bossTurs_[1][1][miniBoss].size());
  EXPECT_GT(miniDied, 0);
  // With the trigger in row 10 of 30, for example, 19 rows must still follow the mini boss.
  EXPECT_EQ(rowsAfterMini, static_cast<int>(g.map_[1][1].size()) - trigger - 1) << "the script resumed to its end";
  EXPECT_GT(mainCalled, miniDied);
  EXPECT_GT(done, mainCalled);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_EQ(g.currentLevel, 2);
  EXPECT_TRUE(g.menu_Shop) << "a normal game goes on to the shop";
}

}  // namespace

namespace {

// Everything random in a boss fight comes from the seeded source, drawn in a fixed order: one
// seed gives one run, and another seed another.
std::vector<double> playBossFight(std::uint64_t seed) {
  GameHarness h;
  GameRoot& g = h.game();
  // The seed is set before the level loads, so draws made during loading repeat as well.
  h.seed(seed);
  tapIntoLevel(h, 1, 4);
  std::vector<double> trace;
  // An empty trace signals that no level started, and the size check in the test below then fails.
  if (!g.player) return trace;
  h.tick(1);
  h.press(g.player->x, g.player->y);
  h.move(200, 480);
  takeOverField(g);
  g.bossMode = true;
  for (int t = 0; t < 900; ++t) {
    g.playerHealth = g.playerHealthMax;
    h.tick(1);
    const plat::ClipPtr& root = g.pf.stage.root();
    trace.insert(trace.end(), {root->x, root->y, static_cast<double>(g.bossHealth), g.player->x, g.player->y});
    if (g.theBoss) trace.insert(trace.end(), {g.theBoss->x, g.theBoss->y});
    for (const auto& b : g.eBullets)
      if (b.clip) trace.insert(trace.end(), {b.clip->x, b.clip->y});
    for (const auto& r : g.eRockets) trace.insert(trace.end(), {r.clip->x, r.clip->y, r.clip->rotation()});
    for (const auto& t2 : g.turs)
      if (t2.clip) trace.insert(trace.end(), {t2.clip->rotation(), t2.shotIndex});
    // An effect without a clip still adds two zeros, so the number of effects shows in the trace
    // as well as their places.
    for (const auto& fx : g.fx) trace.insert(trace.end(), {fx.clip ? fx.clip->x : 0, fx.clip ? fx.clip->y : 0});
  }
  return trace;
}

TEST(BossFightRun, TheSameSeedPlaysTheSameFight) {
  const std::vector<double> first = playBossFight(7);
  // The fixed figures and the boss's position give at most 7 numbers a tick, or 6300 over 900
  // ticks. More than 10000 is reached only if bullets, rockets, turrets or effects were recorded
  // too.
  ASSERT_GT(first.size(), 10000u);
  // Each run builds its own harness and the doubles are compared exactly, so one extra or
  // reordered draw that moves anything in the trace fails the test.
  EXPECT_EQ(playBossFight(7), first);
  EXPECT_NE(playBossFight(8), first) << "the trace follows the draws";
}

}  // namespace
