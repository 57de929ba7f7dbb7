// A level from its load through the tally to the way on, and the clean-up and new game around it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shell/save_record.hpp"
#include "support/game_harness.hpp"

namespace {

// Drives a game through the harness and checks how a level ends and what follows: the load behind
// its touch gate, the tally clock, the clean-up, then the shop, the next level or the game-won
// screen. Tests load with play(), raise the done flag with finishLevel() and step the clock with
// tallyUntil(); winLevel() joins the last two and runs to the end. They set fields of g between
// ticks, and the next tick works on those values. LevelFlowTables adds small scripted tables for
// the tests that need spawns and boss health.
class LevelFlow : public ::testing::Test {
 protected:
  GameHarness h;
  // Bound from h, so it must stay declared after it: members are initialised in declaration order.
  GameRoot& g = h.game();

  // Loads the level the fields name, with the Shuriken equipped, and opens the touch gate
  // with the finger on the ship. The script is held so nothing fires at the ship meanwhile.
  void play(int mode, int stage, int level) {
    // These go in before the load, which takes the banner, the backdrop and the colour set from
    // them.
    g.gameMode = mode;
    g.currentStage = stage;
    g.currentLevel = level;
    load();
  }
  // Takes stage and level as they stand, so a test can load what the previous way on chose. The
  // finger must be on the ship before the tick, because that tick opens the gate. It returns void,
  // as the ASSERT macros require.
  void load() {
    // slt1 counts from 1 and the card index from 0. A level already in the slot is kept; an empty
    // slot becomes level 1.
    if (g.cards[0][g.slt1 - 1] == 0) g.cards[0][g.slt1 - 1] = 1;
    g.loadGame();
    ASSERT_TRUE(g.player);
    h.move(g.player->x, g.player->y);
    h.tick();
    ASSERT_TRUE(g.gameLoaded) << "the touch gate did not open";
    g.pauseSpawn = true;
  }
  // The done flag as a main boss's death sets it.
  void finishLevel() {
    g.levelDone = true;
    g.levelDoneTicks = 0;
  }
  // Runs the level-end sequence until its clock shows `value` (the clock jumps at the
  // opening of the screen, so it is followed by value, not by a count of calls).
  void tallyUntil(int value) {
    // Ends when the clock gets there, when levelDone falls, or after 1000 ticks, so a stuck clock
    // fails a later check instead of hanging the run. One tick leads from 54 to 61, so asking for
    // 55 stops at 61.
    for (int guard = 0; guard < 1000 && g.levelDone && g.levelDoneTicks < value; ++guard) h.tick();
  }
  void winLevel() {
    finishLevel();
    // The clock cannot reach 10000 within 1000 ticks, so the loop ends when levelDone falls; the
    // assertion tells that apart from the guard running out.
    tallyUntil(10000);
    ASSERT_FALSE(g.levelDone);
  }
  // Needs menu_End, so it can be called between the opening of the screen and the end of the
  // tally.
  std::string tally(const char* field) { return g.menu_End->child(field)->text; }
  const plat::ClipPtr& display() { return h.platform().stage.root(); }
};

// The clock values are checkpoints: the screen opens after 54, the score shows by 80, the factor
// by 100 and the other counts by 180. Hard turns 1000 into 1300, and 12 kills on top of 100 make
// 112.
TEST_F(LevelFlow, TallyCountsTheLevelOntoItsScreenAndOpensTheShop) {
  play(modeNormal, 1, 1);
  g.playerScore = 1000;
  g.gameDifficulty = difHard;
  g.playerMoney = 77;
  g.statKillsLevel = 12;
  g.statComboLevel = 4;
  g.statKillsAll = 100;
  finishLevel();

  // The last value before the screen exists: the next tick creates it and moves the clock on to
  // 61.
  tallyUntil(54);
  EXPECT_FALSE(g.menu_End);
  h.tick();
  ASSERT_TRUE(g.menu_End);
  EXPECT_EQ(g.levelDoneTicks, 61);
  EXPECT_TRUE(g.inMenu_End);
  EXPECT_DOUBLE_EQ(g.menu_End->alpha, 0);
  EXPECT_EQ(tally("scoreText"), "");
  // The last child is the topmost, so the tally lies above the HUD and the field layers.
  EXPECT_EQ(display()->childIndex(g.menu_End), display()->numChildren() - 1);

  tallyUntil(80);
  EXPECT_EQ(tally("scoreText"), "1000");
  // Score and factor arrive in two steps: at 80 the plain 1000 stands alone, and by 100 both the
  // text and playerScore hold the product.
  EXPECT_EQ(tally("difText"), "");
  EXPECT_TRUE(g.weaponsOff);
  tallyUntil(100);
  EXPECT_EQ(tally("difText"), "x1.3");
  EXPECT_EQ(tally("scoreText"), "1300");
  EXPECT_EQ(g.playerScore, 1300u);
  tallyUntil(180);
  EXPECT_EQ(tally("coinText"), "77");
  EXPECT_EQ(tally("enemyText"), "12");
  EXPECT_EQ(tally("comboText"), "4");
  EXPECT_EQ(tally("multText"), "x" + std::to_string(g.displayMult));
  EXPECT_DOUBLE_EQ(g.menu_End->alpha, 1);

  // Money still collected under the tally shows at once.
  tallyUntil(250);
  g.playerMoney = 90;
  h.tick();
  EXPECT_EQ(tally("coinText"), "90");

  tallyUntil(10000);
  EXPECT_FALSE(g.levelDone);
  EXPECT_EQ(g.levelDoneTicks, 0);
  EXPECT_FALSE(g.inMenu_End);
  EXPECT_FALSE(g.menu_End);
  EXPECT_EQ(g.currentLevel, 2);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_FALSE(g.playerDelay) << "a normal game waits in the shop, it does not load";
  EXPECT_FALSE(g.player);
  EXPECT_EQ(g.statKillsAll, 112);
  EXPECT_EQ(g.playerScore, 1300u) << "the clean-up keeps the score";
}

TEST_F(LevelFlow, ASessionFromTheMenusThroughTwoLevels) {
  ASSERT_TRUE(h.click("menu_Main.start"));
  ASSERT_TRUE(h.click("menu_Difficulty.medium"));
  ASSERT_TRUE(h.click("menu_Ship.ship2"));
  ASSERT_TRUE(h.click("menu_Level.ep2But"));
  ASSERT_TRUE(g.player);
  EXPECT_EQ(g.player->className, "player_2");
  EXPECT_EQ(h.find("hud.delay.levelText")->text, "Episode 2\nLevel 1");
  h.tick(3);
  EXPECT_FALSE(g.gameLoaded) << "the gate waits for the finger";
  // Pressed 5 units off the ship's position, so the gate must accept a finger near it, not just
  // one exactly on it.
  h.press(g.player->x + 5, g.player->y + 5);
  h.tick();
  h.release(g.player->x, g.player->y + 50);
  ASSERT_TRUE(g.gameLoaded);
  g.pauseSpawn = true;
  // The level's tables are selected 500 ms after the load, which twenty ticks cover.
  h.tick(20);
  EXPECT_TRUE(g.levelTablesReady);
  g.playerScore = 500;
  winLevel();
  // Medium multiplies by 1.1, so 500 becomes 550.
  EXPECT_EQ(g.playerScore, 550u);
  EXPECT_EQ(g.currentLevel, 2);
  EXPECT_FALSE(g.player);
  g.continue_Click();  // the shop's next button
  ASSERT_TRUE(g.player);
  EXPECT_EQ(h.find("hud.delay.levelText")->text, "Episode 2\nLevel 2");
}

// Where each mode goes after its tally.
TEST_F(LevelFlow, WayOnByMode) {
  // With shop there is no ship until the next button is pressed; with gate the next level is
  // already loaded and waits for the finger; with won the game-won screen is up and a new game has
  // put stage and level back to 1-1.
  enum Next { shop, gate, won };
  struct Case {
    int mode, stage, level;
    Next next;
    int toStage, toLevel;
  };
  // Endurance goes through the episodes before it raises the level: 1-2 leads to 2-2, and 3-2 to
  // 1-3. Level 5 wins a Normal or Arcade game in whichever episode it is played, but an Endurance
  // game just in episode 3.
  const Case cases[] = {
      {modeNormal, 1, 1, shop, 1, 2},    {modeNormal, 3, 4, shop, 3, 5},      {modeNormal, 3, 5, won, 1, 1},
      {modeArcade, 2, 4, gate, 2, 5},    {modeArcade, 2, 5, won, 1, 1},       {modeBosses, 1, 6, won, 1, 1},
      {modeSurvival, 99, 1, shop, 99, 2}, {modeEndurance, 1, 2, shop, 2, 2},  {modeEndurance, 3, 2, shop, 1, 3},
      {modeEndurance, 2, 5, shop, 3, 5}, {modeEndurance, 3, 5, won, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.stage) + "-" + std::to_string(c.level));
    // A new harness for each row, because a ship or a game-won screen left from one row would
    // upset the checks of the next.
    GameHarness fresh;
    GameRoot& f = fresh.game();
    f.gameMode = c.mode;
    f.currentStage = c.stage;
    f.currentLevel = c.level;
    f.cards[0][0] = 1;
    f.loadGame();
    fresh.move(f.player->x, f.player->y);
    fresh.tick();
    ASSERT_TRUE(f.gameLoaded);
    f.pauseSpawn = true;
    f.levelDone = true;
    f.levelDoneTicks = 0;
    for (int i = 0; i < 400 && f.levelDone; ++i) fresh.tick();
    ASSERT_FALSE(f.levelDone);
    // The outcomes are told apart by what exists afterwards: gate has playerDelay and a ship, won
    // has its menu, and the shop has none of these.
    EXPECT_EQ(f.playerDelay, c.next == gate);
    EXPECT_EQ(static_cast<bool>(f.menu_GameWon), c.next == won);
    EXPECT_EQ(static_cast<bool>(f.player), c.next == gate);
    EXPECT_EQ(f.currentStage, c.toStage);
    EXPECT_EQ(f.currentLevel, c.toLevel);
    EXPECT_TRUE(f.gamePaused);
    EXPECT_FALSE(f.inMenu_End);
  }
}

TEST_F(LevelFlow, TheSurvivalBonusLevelOpensItsTallyLater) {
  play(modeSurvival, 99, 1);
  g.levelDone = true;
  // From -90 the clock needs 145 ticks to reach 55, where the screen opens; from 0 it would need
  // 55.
  g.levelDoneTicks = -90;
  int ticks = 0;
  while (!g.menu_End && ticks < 300) {
    h.tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 145);
}

// A finger on the pause button, not a direct click: the tally must not swallow the press.
TEST_F(LevelFlow, ThePauseButtonAnswersAFingerUnderTheTally) {
  play(modeNormal, 1, 1);
  finishLevel();
  tallyUntil(100);
  ASSERT_TRUE(g.inMenu_End);
  auto pause = h.find("hud.stopbtn");
  plat::Rect r = pause->localBounds();
  double x = r.x + r.width / 2, y = r.y + r.height / 2;
  // Turns the button's centre from its own coordinates into those of the display, in place,
  // because press() is given a point on the display.
  pause->localToGlobal(x, y);
  h.press(x, y);
  h.release(x, y);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_TRUE(g.menu_Pause);
  // The tally clock stands still while the game is paused, so five more ticks must leave it where
  // it was.
  const int frozen = g.levelDoneTicks;
  h.tick(5);
  EXPECT_EQ(g.levelDoneTicks, frozen);
}

TEST_F(LevelFlow, ATapDuringTheTallyNeverStartsASpecial) {
  play(modeNormal, 1, 1);
  finishLevel();
  tallyUntil(70);
  // Set by hand in place of a tap. Checking delayAddOn after each tick also catches a rise that
  // has fallen back by the end.
  g.addOn = true;
  for (int i = 0; i < 20; ++i) {
    h.tick();
    EXPECT_LE(g.delayAddOn, 1);
  }
}

// No shop comes between levels here: winLevel() returns with the ship and the banner of level 4 in
// place. The stage stays 2, since Arcade keeps to its episode.
TEST_F(LevelFlow, ArcadeLoadsTheNextLevelAtOnce) {
  play(modeArcade, 2, 3);
  winLevel();
  EXPECT_EQ(g.currentLevel, 4);
  EXPECT_EQ(g.currentStage, 2);
  EXPECT_TRUE(g.playerDelay) << "the next level waits at its touch gate";
  ASSERT_TRUE(g.player);
  EXPECT_EQ(h.find("hud.delay.levelText")->text, "Episode 2\nLevel 4");
  EXPECT_FALSE(g.inMenu_End);
}

// The banner of the previous level faded out under the gate; the next one must be readable.
TEST_F(LevelFlow, EveryLoadShowsItsBannerAgain) {
  play(modeArcade, 1, 1);
  // Gives the first banner time to fade; without it, an alpha of 1 at the end would prove nothing.
  h.tick(40);
  h.move(250, 100);  // away from the ship: the next gate stays shut
  winLevel();
  ASSERT_TRUE(g.playerDelay);
  h.tick();
  ASSERT_TRUE(g.playerDelay);
  auto delay = h.find("hud.delay");
  auto text = h.find("hud.delay.levelText");
  EXPECT_EQ(text->text, "Episode 1\nLevel 2");
  EXPECT_DOUBLE_EQ(delay->alpha, 1);
  EXPECT_DOUBLE_EQ(text->alpha, 1);
  EXPECT_TRUE(text->visible);
}

// Uses load() and not play(), because stage, level and difficulty of each round have to come from
// the way on of the round before. That is also why they are checked ahead of the load.
TEST_F(LevelFlow, EnduranceRunsLevelByLevelAcrossTheEpisodesWithTheirDifficulty) {
  g.gameMode = modeEndurance;
  g.currentStage = 1;
  g.currentLevel = 1;
  std::uint32_t expected = 1000;
  g.playerScore = expected;
  // Indexed by episode, so entry 0 is unused: episode 1 counts as Easy, 2 as Medium and 3 as Hard.
  static constexpr std::array<double, 4> factor = {1, 1, 1.1, 1.3};
  for (int level = 1; level <= 5; ++level) {
    for (int episode = 1; episode <= 3; ++episode) {
      SCOPED_TRACE("episode " + std::to_string(episode) + " level " + std::to_string(level));
      ASSERT_EQ(g.currentStage, episode);
      ASSERT_EQ(g.currentLevel, level);
      if (level == 1 && episode == 1) {
        // The first one plays with the new game's values, not the Easy row.
        EXPECT_EQ(g.gameDifficulty, 1);
        EXPECT_DOUBLE_EQ(g.difRate, 1);
      } else {
        EXPECT_EQ(g.gameDifficulty, episode);
        EXPECT_DOUBLE_EQ(g.difRate, g.diffData[episode].difRate);
        EXPECT_DOUBLE_EQ(g.difAmt, g.diffData[episode].difAmt);
        EXPECT_DOUBLE_EQ(g.difHp, g.diffData[episode].difHp);
      }
      load();
      winLevel();
      // The score is cut to a whole number after each level, not once at the end. Level 2 starts
      // with 1430, goes to 1573 in episode 2, and in episode 3 turns 2044.9 into 2044.
      expected = static_cast<std::uint32_t>(std::floor(expected * factor[episode]));
      // The last win opens the game-won screen, so the two checks below no longer apply; its score
      // is read from corvantide after the loops.
      if (level == 5 && episode == 3) break;
      EXPECT_EQ(g.playerScore, expected);
      EXPECT_FALSE(g.menu_GameWon);
    }
  }
  ASSERT_TRUE(g.menu_GameWon);
  EXPECT_EQ(g.corvantide, expected);
  EXPECT_EQ(g.gameMode, modeNormal) << "the new game ran before the screen";
  EXPECT_EQ(g.currentLevel, 1);
}

// statEp2 keeps the highest difficulty on which episode 2 was won, and statEp2h the same for wins
// without a hit. Winning on Intense, number 4, lifts statEp2 from 2 to 4; the later win on Easy,
// number 1, lowers neither.
TEST_F(LevelFlow, TheLastLevelWinsTheGameAndKeepsTheEpisodeRecord) {
  g.statEp2 = 2;
  play(modeNormal, 2, 5);
  g.gameDifficulty = difIntense;
  g.statHitGame = false;
  g.playerScore = 5000;
  winLevel();
  EXPECT_EQ(g.statEp2, 4);
  EXPECT_EQ(g.statEp2h, 4);
  // These flags clear on success: false means the episode was won without a hit. Episode 1 is
  // still open, so statHitAllEps has to stay true.
  EXPECT_FALSE(g.statHitEp2);
  EXPECT_TRUE(g.statHitEp1);
  EXPECT_TRUE(g.statHitAllEps);
  EXPECT_EQ(g.statEp1, 0);
  ASSERT_TRUE(g.menu_GameWon);
  // Intense multiplies by 1.6, so 5000 ends as 8000.
  EXPECT_EQ(g.corvantide, 8000u);
  EXPECT_EQ(g.currentLevel, 1);

  // Won again on Easy, with hits: the record stays where it was.
  g.gameMode = modeNormal;
  g.currentStage = 2;
  g.currentLevel = 5;
  load();
  g.gameDifficulty = difEasy;
  g.statHitGame = true;
  winLevel();
  EXPECT_EQ(g.statEp2, 4);
  EXPECT_EQ(g.statEp2h, 4);
}

TEST_F(LevelFlow, AllThreeEpisodesWithoutAHitClearTheAllEpisodesFlag) {
  // Marks episodes 1 and 3 as already won without a hit, which leaves episode 2 as the last one
  // missing.
  g.statHitEp1 = false;
  g.statHitEp3 = false;
  play(modeNormal, 2, 5);
  g.statHitGame = false;
  winLevel();
  EXPECT_FALSE(g.statHitAllEps);
}

// Levels 1 to 4 add to the lifetime totals; the fifth does not (its game total is reset by the
// new game that follows it); other modes change no lifetime statistic.
TEST_F(LevelFlow, WhichTalliesCountLifetimeStatistics) {
  struct Case {
    int mode, level, addLevel;
    bool hitLevel;
    int addGame, addAll, hitTimes;
    bool addNone;
  };
  // The fifth Normal level still has two effects: with a statAddLevel of 0 it raises statAddNone,
  // and its 5 kills count, as the last check of the loop expects. The Arcade row has a
  // statAddLevel of 0 too, yet there the flag must stay false.
  const Case cases[] = {
      {modeNormal, 1, 30, false, 30, 30, 1, false},
      {modeNormal, 4, 0, true, 0, 0, 0, true},
      {modeNormal, 5, 30, false, 0, 0, 0, false},
      {modeNormal, 5, 0, false, 0, 0, 0, true},
      {modeArcade, 2, 0, false, 0, 0, 0, false},
      {modeEndurance, 3, 30, false, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    // The expected totals are absolute, so each row needs a game whose counters start at 0.
    GameHarness fresh;
    GameRoot& f = fresh.game();
    f.gameMode = c.mode;
    f.currentLevel = c.level;
    f.cards[0][0] = 1;
    f.loadGame();
    fresh.move(f.player->x, f.player->y);
    fresh.tick();
    f.pauseSpawn = true;
    // The level's counters go in after the gate has opened, so nothing done during the load can
    // alter them.
    f.statAddLevel = c.addLevel;
    f.statHitLevel = c.hitLevel;
    f.statKillsLevel = 5;
    f.levelDone = true;
    f.levelDoneTicks = 0;
    for (int i = 0; i < 400 && f.levelDone; ++i) fresh.tick();
    EXPECT_EQ(f.statAddGame, c.addGame);
    EXPECT_EQ(f.statAddAll, c.addAll);
    EXPECT_EQ(f.statHitTimes, c.hitTimes);
    EXPECT_EQ(f.statAddNone, c.addNone);
    EXPECT_EQ(f.statKillsAll, c.mode == modeNormal ? 5 : 0);
  }
}

// A stored count may already sit at the top of the range the loader accepts: the tally holds
// it there, and the record written back holds it too, never a wrapped negative number.
TEST(LifetimeCounters, AtTheTopOfTheirRangeHoldThereThroughATallyAndTheWrite) {
  constexpr int kTop = std::numeric_limits<int>::max();
  GameHarness::Options opt;
  opt.prepareStore = [](plat::Record& r) {
    // Starts from a full default record and changes three slots, so the loader gets a record of
    // the usual shape.
    auto rec = save::defaultRecord();
    rec[3] = plat::Value::ofWhole(kTop);  // hit-free levels
    for (int slot : {12, 23}) rec[slot] = plat::Value::ofWhole(kTop - 1);  // specials, kills
    r.set(save::kEntry, plat::Value::ofList(rec));
  };
  GameHarness h(opt);
  GameRoot& g = h.game();
  // Shows that the loader took the prepared record; from the default counts, the sums below would
  // stay far from the top.
  ASSERT_EQ(g.statKillsAll, kTop - 1);
  g.gameMode = modeNormal;
  g.currentLevel = 1;
  g.cards[0][0] = 1;
  g.loadGame();
  h.move(g.player->x, g.player->y);
  h.tick();
  g.pauseSpawn = true;
  // Each count is set to overshoot: 30 on top of kTop - 10 and of kTop - 1, 5 kills on top of kTop
  // - 1, one more hit-free level on kTop, and a multiplier of 1e12, which no int can hold.
  g.statAddLevel = 30;
  g.statAddGame = kTop - 10;
  g.statHitLevel = false;
  g.statKillsLevel = 5;
  g.scoreMult = 1e12;
  g.levelDone = true;
  g.levelDoneTicks = 0;
  for (int i = 0; i < 400 && g.levelDone; ++i) h.tick();
  ASSERT_FALSE(g.levelDone);
  EXPECT_EQ(g.statKillsAll, kTop);
  EXPECT_EQ(g.statAddAll, kTop);
  EXPECT_EQ(g.statAddGame, kTop);
  EXPECT_EQ(g.statHitTimes, kTop);
  EXPECT_EQ(g.statMult, kTop);
  const auto rec = h.record();
  ASSERT_EQ(rec.size(), 44u);
  // Slot 27 is not among those raised before the start, so it shows that a value reached during
  // play is held in the record as well.
  for (int slot : {3, 12, 23, 27}) EXPECT_EQ(rec[slot], plat::Value::ofWhole(kTop)) << "slot " << slot;
}

// applyDifficultyFactor() needs no loaded level: it multiplies playerScore in place and returns
// the label for the tally. Fractions are cut, so 1234 gives 1357 from 1357.4 on Medium and 1974
// from 1974.4 on Intense. A number that is no difficulty, such as 0 or 7, counts as x1.0.
TEST_F(LevelFlow, DifficultyFactorByDifficultyHeldToTheScoreRange) {
  struct Case {
    int difficulty;
    std::uint32_t score;
    const char* text;
    std::uint32_t after;
  };
  // Equals 4,294,967,295. Doubling 4,000,000,000 would give 8,000,000,000, so the score is held
  // here while the label still reads x2.0.
  constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  const Case cases[] = {
      {difEasy, 1234, "x1.0", 1234},
      {difMedium, 1234, "x1.1", 1357},
      {difHard, 10, "x1.3", 13},
      {difIntense, 1234, "x1.6", 1974},
      {difQuorvel, 1234, "x2.0", 2468},
      {0, 1234, "x1.0", 1234},
      {7, 1234, "x1.0", 1234},
      // Past 32 bits the score stays at the top instead of wrapping to a small number.
      {difQuorvel, 4'000'000'000u, "x2.0", top},
      {difMedium, top, "x1.1", top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    g.gameDifficulty = c.difficulty;
    g.playerScore = c.score;
    EXPECT_EQ(g.applyDifficultyFactor(), c.text);
    EXPECT_EQ(g.playerScore, c.after);
  }
}

// Each win starts from the cut result of the one before: 2197 gives 2856 from 2856.1, and that
// gives 3712 from 3712.8.
TEST_F(LevelFlow, TheFactorCompoundsOverAGameAndTheFinalScoreIsUnsigned) {
  g.playerScore = 1000;
  const std::uint32_t afterEach[] = {1300, 1690, 2197, 2856, 3712};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    g.gameMode = modeNormal;
    g.currentStage = 1;
    g.currentLevel = level;
    load();
    g.gameDifficulty = difHard;
    winLevel();
    // The fifth win leads to the new game, so its result is checked in corvantide after the loop.
    if (level < 5) { EXPECT_EQ(g.playerScore, afterEach[level - 1]); }
  }
  EXPECT_EQ(g.corvantide, 3712u);

  // A score beyond the signed range reaches the game-won screen whole.
  g.gameMode = modeNormal;
  g.currentStage = 1;
  g.currentLevel = 5;
  load();
  // Larger than 2,147,483,647, the top of a signed 32-bit number. The difficulty is left as the
  // new game set it, with a factor of 1, so the score must come out unchanged.
  g.playerScore = 3'000'000'000u;
  winLevel();
  EXPECT_EQ(g.corvantide, 3'000'000'000u);
  EXPECT_EQ(g.menu_GameWon->child("scoreText")->text, "3000000000");
}

// ongamestop() opens the pause menu, and confirm_Click() quits from there. Level and money go back
// to their starting values, while the lifetime kill count has to survive and reach the stored
// record.
TEST_F(LevelFlow, QuitCleansUpStartsANewGameAndWritesTheRecord) {
  play(modeNormal, 1, 3);
  g.statKillsAll = 4242;
  g.playerMoney = 300;
  g.ongamestop();
  ASSERT_TRUE(g.menu_Pause);
  g.confirm_Click();
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.player);
  EXPECT_EQ(g.currentLevel, 1);
  EXPECT_EQ(g.playerMoney, 0);
  // The clean-up alone keeps the multiplier, so its starting value here shows that the new game
  // ran as well.
  EXPECT_DOUBLE_EQ(g.scoreMult, 1.03293);
  for (const auto& layer : {g.enemyClip, g.pBulletClip, g.bonusClip, g.eBulletClip, g.fxClip, g.wingClip, g.hud})
    EXPECT_FALSE(layer->parent()) << layer->name << " is still on the display";
  const auto rec = h.record();
  ASSERT_EQ(rec.size(), static_cast<std::size_t>(save::kSlots));
  int slot = -1;
  // Finds the slot by its field name, so the check still holds if the slots are reordered. Without
  // a match slot stays -1, and the assertion below stops the test before the record is indexed
  // with it.
  for (int i = 0; i < save::kSlots; ++i)
    if (save::kSlotDefs[i].field == "statKillsAll") slot = i;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(rec[slot].number(), 4242);
  // Nothing is left to clean a second time.
  g.clearGame();
  EXPECT_EQ(g.currentLevel, 1);
}

// The loads follow one another with no clean-up between them, so each row also shows that a load
// replaces the banner before it. Stage 7 in a Normal game reads as Episode 3.
TEST_F(LevelFlow, BannerTextByModeAndLevel) {
  struct Case {
    int mode, stage, level;
    const char* text;
  };
  const Case cases[] = {
      {modeBosses, 1, 1, "EXTRA MODE\nBOSSES"},
      {modeSurvival, 99, 1, "BONUS LEVEL"},
      {modeSurvival, 99, 2, "EXTRA MODE\nSURVIVAL"},
      {modeNormal, 1, 3, "Episode 1\nLevel 3"},
      {modeArcade, 2, 5, "Episode 2\nLevel 5"},
      {modeEndurance, 3, 1, "Episode 3\nLevel 1"},
      {modeNormal, 7, 2, "Episode 3\nLevel 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    g.gameMode = c.mode;
    g.currentStage = c.stage;
    g.currentLevel = c.level;
    g.cards[0][0] = 1;
    g.loadGame();
    EXPECT_EQ(h.find("hud.delay.levelText")->text, c.text);
    EXPECT_EQ(h.find("hud.delay")->currentFrame(), 2);
  }
}

TEST_F(LevelFlow, LoadStacksTheLayersAndArmsTheGate) {
  // The options set here bring in the clips that a plain load leaves out, so the order checked
  // below covers them too.
  g.blackBg = true;
  // hitBox is the option; hitbox, checked below, is the clip it brings in.
  g.hitBox = true;
  // slt2 counts from 1 and the card index from 0, so choice 3 needs the card at index 2. It loads
  // wingMen3.
  g.slt2 = 3;
  g.cards[1][2] = 1;
  g.cards[0][0] = 1;
  g.playerLives = 2;
  g.loadGame();
  // Listed from back to front. The indices have to rise but may leave gaps, and the last clip must
  // be the topmost child.
  const std::vector<plat::ClipPtr> order = {g.blackBack, g.enemyClip,   g.theBoss, g.pBulletClip,
                                            g.player,    g.wings,       g.bonusClip, g.eBulletClip,
                                            g.fxClip,    g.wingClip,    g.hud,       g.hitbox};
  const auto& root = display();
  int last = -1;
  for (const auto& c : order) {
    ASSERT_TRUE(c);
    const int at = root->childIndex(c);
    EXPECT_GT(at, last) << c->name;
    last = at;
  }
  EXPECT_EQ(last, root->numChildren() - 1);
  EXPECT_EQ(g.theBoss->className, "mini_1");
  // The boss clip is on the display from the load on but cannot be seen: it is fully transparent
  // and far above the field.
  EXPECT_DOUBLE_EQ(g.theBoss->alpha, 0);
  EXPECT_DOUBLE_EQ(g.theBoss->y, -600);
  EXPECT_DOUBLE_EQ(g.player->x, 250);
  EXPECT_DOUBLE_EQ(g.player->y, 480);
  EXPECT_EQ(g.wings->className, "wingMen3");
  EXPECT_DOUBLE_EQ(g.hitbox->alpha, 0.8);
  EXPECT_DOUBLE_EQ(g.hud->alpha, 0);
  // The frame is one above the count, so two lives show frame 3.
  EXPECT_EQ(h.find("hud.lives")->currentFrame(), 3);
  EXPECT_TRUE(g.playerDelay);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_TRUE(g.pWep.refersTo(g.weaponLarge));
}

// The black background and the episode's backdrop take the same place under the enemies,
// one or the other, and neither outlives its level.
TEST_F(LevelFlow, FieldBackdropByEpisodeOrBlackBackground) {
  struct Case {
    int mode, stage;
    bool black;
    const char* backdrop;  // nullptr: the black background instead
  };
  const Case cases[] = {
      {modeNormal, 1, false, "fieldBackdrop1"}, {modeArcade, 2, false, "fieldBackdrop2"},
      {modeNormal, 3, false, "fieldBackdrop3"}, {modeSurvival, 99, false, "fieldBackdrop4"},
      {modeBosses, 1, false, "fieldBackdrop1"}, {modeNormal, 2, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.stage) + (c.black ? " black" : ""));
    g.blackBg = c.black;
    play(c.mode, c.stage, 1);
    const auto& root = display();
    // The backdrop has to lie directly below the enemy layer. An index of 0 would mean nothing is
    // there, and childAt(enemies - 1) would be asked for -1.
    const int enemies = root->childIndex(g.enemyClip);
    ASSERT_GT(enemies, 0);
    const auto& under = root->childAt(enemies - 1);
    if (c.backdrop) {
      ASSERT_TRUE(g.fieldBack);
      EXPECT_EQ(under, g.fieldBack);
      EXPECT_EQ(g.fieldBack->className, c.backdrop);
      EXPECT_FALSE(g.blackBack->parent());
    } else {
      EXPECT_EQ(under, g.blackBack);
      EXPECT_FALSE(g.fieldBack);
    }
    // A copy and not a reference, because clearGame() empties g.fieldBack and the old clip is
    // still needed to check that it left the display.
    const plat::ClipPtr shown = g.fieldBack;
    g.clearGame();
    EXPECT_FALSE(g.blackBack->parent());
    EXPECT_FALSE(g.fieldBack);
    if (shown) {
      EXPECT_FALSE(shown->parent());
    }
  }
}

TEST_F(LevelFlow, LayerAlphasByWeaponAndOption) {
  struct Case {
    bool transparent;
    int weapon, level;
    double bullets, wing;
  };
  // The transparent option overrides the weapon's own alpha: Beams bullets go from 0.8 to 0.3, and
  // the wing layer, 1 in the other rows, goes to 0.3 with them.
  const Case cases[] = {
      {false, wepShuriken, 1, 1, 1}, {false, wepClassic, 5, 0.7, 1}, {false, wepBeams, 1, 0.8, 1},
      {false, wepBeams, 5, 0.8, 1},  {true, wepBeams, 5, 0.3, 0.3},  {true, wepWave, 2, 0.3, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.weapon) + "/" + std::to_string(c.level) + (c.transparent ? " transparent" : ""));
    g.tBullets = c.transparent;
    g.slt1 = c.weapon;
    g.cards[0][c.weapon - 1] = c.level;
    g.loadGame();
    EXPECT_DOUBLE_EQ(g.pBulletClip->alpha, c.bullets);
    EXPECT_DOUBLE_EQ(g.wingClip->alpha, c.wing);
  }
}

TEST_F(LevelFlow, EachWeaponLoadsWithItsOwnStatTable) {
  struct Case {
    int weapon;
    // A pointer to member lets a row name a table without a game at hand; g.*c.table finds that
    // table in the game under test.
    const WeaponStats TableState::*table;
  };
  // Two tables are named unlike their weapon: Shuriken loads weaponLarge and Beams loads
  // weaponFlame.
  const Case cases[] = {
      {wepShuriken, &TableState::weaponLarge}, {wepClassic, &TableState::weaponClassic},
      {wepWave, &TableState::weaponWave},      {wepCurved, &TableState::weaponCurved},
      {wepBeams, &TableState::weaponFlame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weapon);
    g.slt1 = c.weapon;
    g.cards[0][c.weapon - 1] = 1;
    g.loadGame();
    EXPECT_EQ(g.weaponType, c.weapon);
    EXPECT_TRUE(g.pWep.refersTo(g.*c.table));
  }
}

TEST_F(LevelFlow, ColourSetFollowsTheLevel) {
  // Indexed by level. Levels 0 and 6 lie outside 1 to 5 and get set 2, the same as level 1.
  const int sets[] = {2, 2, 5, 1, 3, 4, 2};
  for (int level = 0; level <= 6; ++level) {
    g.currentLevel = level;
    g.cards[0][0] = 1;
    g.loadGame();
    EXPECT_EQ(g.blackGfx, sets[level]) << level;
  }
}

// clearGame() stores the live weapon stats in weaponLevels, and loadGame() reads them back, so
// upgrades last from level to level. Money and ranPow are kept too, while tension, combo timer and
// boss health go back to rest. A quit also starts a new game, which drops the carried stats.
TEST_F(LevelFlow, CleanUpCarriesTheWeaponStatsAndResetsTheLevel) {
  play(modeNormal, 1, 2);
  g.wRate = 2;
  g.wSpeed = 3;
  g.wSpread = 1;
  g.playerTension = 500;
  g.scoreAdd = 99;
  g.comboTimer = 3;
  g.bossHealth = 321;
  g.playerMoney = 55;
  g.ranPow = 17;
  g.fxSpawn.push_back({});
  g.bonusSpawn.push_back({});
  g.confirm_Click();
  EXPECT_EQ(g.weaponLevels[1].wRate, 1) << "the new game after a quit resets the carried stats";

  // Clean up alone, as the way on of a tally does.
  play(modeNormal, 1, 2);
  g.wRate = 2;
  g.wSpeed = 1;
  g.wSpread = 2;
  g.playerMoney = 55;
  g.ranPow = 17;
  g.playerTension = 500;
  g.bossHealth = 321;
  g.comboTimer = 3;
  g.clearGame();
  // Entry 1 belongs to the Shuriken, the weapon play() loaded.
  EXPECT_EQ(g.weaponLevels[1].wRate, 2);
  EXPECT_EQ(g.weaponLevels[1].wSpeed, 1);
  EXPECT_EQ(g.weaponLevels[1].wSpread, 2);
  EXPECT_EQ(g.playerTension, 0);
  // The combo timer rests at 40 and the boss health at 1000, so a clean-up that simply zeroed the
  // fields would fail here.
  EXPECT_EQ(g.comboTimer, 40);
  EXPECT_EQ(g.bossHealth, 1000);
  EXPECT_TRUE(g.fxSpawn.empty());
  EXPECT_EQ(g.playerMoney, 55);
  EXPECT_EQ(g.ranPow, 17);
  // The next level reads the carried stats back.
  g.loadGame();
  EXPECT_EQ(g.wRate, 2);
  EXPECT_EQ(g.wSpread, 2);
}

// Creates the screen straight from the library, with no level behind it. The tally writes to these
// fields by name, so each must exist, and each stays blank until its step comes, so text already
// in it would show too early.
TEST_F(LevelFlow, TheTallyScreenHasItsSixEmptyFields) {
  auto menu = h.platform().library.create("endMenu");
  for (const char* f : {"scoreText", "difText", "coinText", "enemyText", "comboText", "multText"}) {
    auto c = menu->find(f);
    ASSERT_TRUE(c) << f;
    EXPECT_TRUE(c->isText) << f;
    EXPECT_EQ(c->text, "") << f;
  }
}

// --- Faults the flow guards against ------------------------------------------------------

// A straight path down the middle for the scripts below, whose rows fire one tick apart.
const PathPoint kPath[] = {{250, -40, 180, 0, 1, 700}, {250, 660, 180, 0, 1, 0}};

// SetUp() runs once the harness is built and before a test loads anything, so these rows are in
// place when a level selects its tables. Levels 1 and 2 share script and enemies but differ in
// mini-boss health, 4321 against 1234, which tells a test whose tables were chosen.
class LevelFlowTables : public LevelFlow {
 protected:
  void SetUp() override {
    for (int level : {1, 2}) {
      g.map_[1][level] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
      EnemyType t;
      t.enemyGfx = 1;
      t.pathSpeed = 5;
      t.enemyHp = 100;
      EnemyType shield = t;
      shield.specialCode = 11;
      // Row 0 is the plain enemy and row 1 its copy with the shield's code; an enemy's typeRow
      // picks between them.
      g.enemies_[1][level] = {t, shield};
      g.paths_[1][level] = {Path(kPath)};
    }
    g.boss_[1][1][miniBoss].bossHp = 4321;
    g.boss_[1][2][miniBoss].bossHp = 1234;
  }
};

TEST_F(LevelFlowTables, NothingSpawnsBeforeTheLevelsTablesAreChosen) {
  // A finished level leaves its tables selected.
  play(modeNormal, 1, 1);
  h.tick(20);
  ASSERT_TRUE(g.levelTablesReady);
  g.clearGame();

  g.currentLevel = 2;
  g.cards[0][0] = 1;
  // Called directly, because load() would set pauseSpawn and the script could then not be seen to
  // run.
  g.loadGame();
  EXPECT_FALSE(g.levelTablesReady);
  EXPECT_TRUE(g.mapData.empty());
  h.move(g.player->x, g.player->y);
  int ticks = 0;
  // The first tick opens the gate, so the level is already being played while its tables are still
  // empty. No enemy may appear until they are chosen.
  while (!g.levelTablesReady && ticks < 30) {
    EXPECT_TRUE(g.enemies.empty()) << "tick " << ticks;
    h.tick();
    ++ticks;
  }
  ASSERT_TRUE(g.levelTablesReady);
  EXPECT_TRUE(g.mapData.refersTo(g.map_[1][2]));
  EXPECT_EQ(g.bossHealth, 1234);
  h.tick(2);
  EXPECT_FALSE(g.enemies.empty()) << "the chosen script runs from its first row";
}

// Both selections wait 500 ms, a time that ends between 12 and 17 ticks. Six ticks have passed for
// the first load when the second begins, so the old selection comes due within the next twelve and
// has to notice that a newer load replaced its own.
TEST_F(LevelFlowTables, ADelayedSelectionLeftFromAnEarlierLoadDoesNothing) {
  play(modeNormal, 1, 1);  // selection due 500 ms after this load
  g.clearGame();
  h.tick(5);
  g.currentLevel = 2;
  g.cards[0][0] = 1;
  g.loadGame();  // its own selection comes 500 ms from now
  // A marker: a selection would overwrite it with the mini boss's health.
  g.bossHealth = 777;
  h.tick(12);    // past the first load's 500 ms, short of the second's
  EXPECT_FALSE(g.levelTablesReady);
  EXPECT_EQ(g.bossHealth, 777);
  EXPECT_TRUE(g.mapData.empty());
  h.tick(5);
  EXPECT_TRUE(g.levelTablesReady);
  EXPECT_TRUE(g.mapData.refersTo(g.map_[1][2]));
  EXPECT_EQ(g.bossHealth, 1234);
}

// play() has used one tick, so 16 more pass the 500 ms. The Survival load selects its tables as
// well but sets no boss, so the health stays at its resting value of 1000.
TEST_F(LevelFlowTables, TheFirstBossTakesItsOwnHealthButSurvivalKeepsIt) {
  play(modeNormal, 1, 1);
  h.tick(16);
  EXPECT_EQ(g.bossHealth, 4321);
  EXPECT_EQ(g.bossHealthMax, 4321);
  g.clearGame();

  play(modeSurvival, 99, 1);
  h.tick(16);
  ASSERT_TRUE(g.levelTablesReady);
  EXPECT_EQ(g.bossHealth, 1000);
  EXPECT_EQ(g.bossHealthMax, 1000);
}

TEST_F(LevelFlowTables, CleanUpKillsEvenAGuardedShieldEnemyAsAKill) {
  play(modeNormal, 1, 1);
  h.tick(16);
  // The enemies placed below name their type by row number, so the level's tables must be selected
  // first.
  ASSERT_TRUE(g.levelTablesReady);
  // Builds an enemy by hand and puts it in both places that the clean-up must empty, the list and
  // the layer. play() holds the script, so the two placed here are the only kills.
  auto place = [this](int typeRow, AbilityState state, double health) {
    Enemy e;
    e.clip = plat::Clip::make("enemy");
    e.clip->x = 250;
    e.clip->y = 200;
    g.enemyClip->addChild(e.clip);
    e.typeRow = typeRow;
    e.segmentLength = 100;
    e.health = health;
    e.specialState = std::move(state);
    g.enemies.push_back(std::move(e));
  };
  ShieldState guard;
  guard.guardHp = 800;
  guard.guardUp = true;
  guard.holdTicks = 0;
  place(0, NoAbility{}, 100);
  place(1, guard, 800);
  // Read just before the clean-up, so the check measures the gain alone: 0.122938 for each kill,
  // 0.245876 for both.
  const double mult = g.scoreMult;
  g.clearGame();
  // Both died as kills: each raised the multiplier, which the clean-up keeps.
  EXPECT_NEAR(g.scoreMult, mult + 2 * 0.122938, 1e-9);
  EXPECT_TRUE(g.enemies.empty());
  EXPECT_EQ(g.enemyClip->numChildren(), 0);
}

// A shot is held in two places, as an entry in bombBullets and as a clip in the wing layer, and
// both have to be emptied. The check after loadGame() catches a clip that would come back with the
// layer.
TEST_F(LevelFlow, NoStrikeShotOutlivesItsLevel) {
  play(modeNormal, 1, 1);
  for (int i = 0; i < 3; ++i) {
    StrikeShot shot;
    shot.clip = plat::Clip::make("strike");
    g.wingClip->addChild(shot.clip);
    g.bombBullets.push_back(shot);
  }
  g.clearGame();  // the special that fired them has already ended
  EXPECT_TRUE(g.bombBullets.empty());
  EXPECT_EQ(g.wingClip->numChildren(), 0);
  g.loadGame();
  EXPECT_EQ(g.wingClip->numChildren(), 0);
}

// Tally and death run side by side, and the one that finishes first decides. Death starts at 195
// here, late enough for the tally to close before the game-over screen opens; in the next test it
// starts at 70 and wins.
TEST_F(LevelFlow, CleanUpAfterATallyThatOutranTheDeathRestoresTheDisplay) {
  play(modeNormal, 1, 1);
  finishLevel();
  tallyUntil(195);
  // The ship dies with no life left under the tally, as the HUD declares it.
  g.playerDead = true;
  g.playerDeadTicks = 0;
  g.playerLives = -1;
  tallyUntil(290);
  EXPECT_LT(display()->alpha, 1);
  // The display is already fading; this shift gives the clean-up a second change to undo.
  display()->x = 3;
  tallyUntil(10000);
  EXPECT_EQ(g.currentLevel, 2) << "the tally won: on to the shop";
  EXPECT_FALSE(g.menu_GameOver);
  EXPECT_DOUBLE_EQ(display()->alpha, 1);
  EXPECT_DOUBLE_EQ(display()->x, 0);
  EXPECT_DOUBLE_EQ(display()->y, 0);
  // The -1 that marked the last life as lost must not reach the next level, so the count comes
  // back as 0.
  EXPECT_EQ(g.playerLives, 0);
  EXPECT_FALSE(g.playerDead);
}

// Closing the tally has to clear levelDone too, or its way on could still follow the game-over
// screen. Death starts at 70, before the clock reaches the step that applies the factor.
TEST_F(LevelFlow, DeathUnderTheTallyClosesItAndEndsTheGame) {
  play(modeNormal, 1, 1);
  g.playerScore = 2000;
  finishLevel();
  tallyUntil(70);
  g.playerDead = true;
  g.playerDeadTicks = 0;
  for (int i = 0; i < 200 && !g.menu_GameOver; ++i) h.tick();
  ASSERT_TRUE(g.menu_GameOver);
  EXPECT_FALSE(g.inMenu_End);
  EXPECT_FALSE(g.menu_End);
  EXPECT_FALSE(g.levelDone);
  EXPECT_EQ(g.corvantide, 2000u) << "no factor for the level in progress";
}

// Sets up a running slow-motion special by hand. Ending it is not enough: the 800 in playerAdd
// must go as well, or it would be carried into the next level.
TEST_F(LevelFlow, AdrenalineOfARunningSpecialDoesNotSurviveTheCleanUp) {
  play(modeNormal, 1, 1);
  g.addActive = true;
  g.addType = addSlowMo;
  g.playerAdd = 800;
  g.clearGame();
  EXPECT_FALSE(g.addActive);
  EXPECT_DOUBLE_EQ(g.playerAdd, 0);
}

}  // namespace
