// Medals from the statistics, and what the medals and statistics screens show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// Drives the medal rules from a table: a row sets one statistic just below, at or just above its
// limit, and the test runs checkMedals, reads the flag through a member pointer and then looks at
// the picture on the medals screen. The statistics screen is tested by filling the fields, opening
// it through the menus and comparing its texts. Fields are set before a screen is opened, since
// its texts are read right after. Medals stay once earned, so a row's steps cannot share a game.
struct Threshold {
  const char* medal;
  // step -1: one step below the first value that earns it, 0: that value, 1: one step above.
  std::function<void(GameRoot&, int step)> set;
  bool GameRoot::*flag;
  const char* picture;
  bool onlyAt = false;  // earned by that one value, not by those above it
};

// A limit is the first value that earns the medal, so 70 + s tries 69, 70 and 71. Yes-or-no
// statistics use s >= 0, which makes their steps 0 and 1 the same. Seconds move by 0.033 a step,
// and 909 * 0.033 is 29.997, just short of 30.
const std::vector<Threshold> kThresholds = {
    {"medCard1", [](GameRoot& g, int s) { g.statComboAll = 70 + s; }, &GameRoot::medCard1, "fade1"},
    {"medCard2", [](GameRoot& g, int s) { g.statAddAll = 15 + s; }, &GameRoot::medCard2, "fade2"},
    {"medCard3", [](GameRoot& g, int s) { g.statHitTimes = 2 + s; }, &GameRoot::medCard3, "fade3"},
    {"medCard4", [](GameRoot& g, int s) { g.statWep = s >= 0; }, &GameRoot::medCard4, "fade4"},
    {"medCard5", [](GameRoot& g, int s) { g.statCloseAll = 301 + s; }, &GameRoot::medCard5, "fade5"},
    {"medCard6", [](GameRoot& g, int s) { g.statPow = s >= 0; }, &GameRoot::medCard6, "fade6"},
    // A step is a tick of grazing a laser: 909 of them show as 30 seconds but are not 30.
    {"medCard7", [](GameRoot& g, int s) { g.statLaser = s < 0 ? 909 * 0.033 : 30 + s * 0.033; }, &GameRoot::medCard7,
     "fade7"},
    {"medCard8", [](GameRoot& g, int s) { g.statScrape = 240 + s * 0.033; }, &GameRoot::medCard8, "fade8"},
    {"medCard9", [](GameRoot& g, int s) { g.statAddNone = s >= 0; }, &GameRoot::medCard9, "fade9"},
    {"medCard10 (Easy completion)", [](GameRoot& g, int s) { g.statEp2 = 1 + s; }, &GameRoot::medCard10, "fade10"},
    {"medMode2 (only Quorvel)", [](GameRoot& g, int s) { g.statEp3 = 5 + s; }, &GameRoot::medMode2, "fade22", true},
    {"medMode4", [](GameRoot& g, int s) { g.statKillsAll = 3333 + s; }, &GameRoot::medMode4, "fade24"},
    {"medShip1", [](GameRoot& g, int s) { g.statMult = 51 + s; }, &GameRoot::medShip1, "fade31"},
    {"medShip2", [](GameRoot& g, int s) { g.statMult = 101 + s; }, &GameRoot::medShip2, "fade32"},
};

TEST(Medals, EachThresholdOneStepBelowAtAndAboveItsBoundary) {
  for (const auto& t : kThresholds) {
    for (int step : {-1, 0, 1}) {
      SCOPED_TRACE(std::string(t.medal) + " step " + std::to_string(step));
      // A new game for every step: a medal earned at step 0 would otherwise still be set for the
      // next one.
      GameHarness h;
      GameRoot& g = h.game();
      t.set(g, step);
      g.checkMedals();
      // For medMode2 only 5 earns it, so both 4 and 6 must fail; the other rows also pass one step
      // above.
      const bool earns = t.onlyAt ? step == 0 : step >= 0;
      EXPECT_EQ(g.*t.flag, earns);
      // This medal is held whatever the statistics say, at every step of every row.
      EXPECT_TRUE(g.medMode1);
      // The medals screen shows exactly this picture earned (medShip2's statistic also earns medShip1).
      ASSERT_TRUE(h.click("menu_Main.medals"));
      for (const auto& other : kThresholds) {
        // Expected pictures come from the flags, not from the row under test, because one
        // statistic can earn two medals: a multiplier of 100 misses medShip2 but still earns
        // medShip1.
        const bool earned = g.*other.flag;
        EXPECT_EQ(g.menu_Medals->child(other.picture)->currentFrame(), earned ? 2 : 1) << other.picture;
      }
    }
  }
}

TEST(Medals, FreshStatisticsEarnNothingAndEarnedMedalsStay) {
  GameHarness h;
  GameRoot& g = h.game();
  // Read before checkMedals has been called here, so these are the values a new game starts with.
  for (const auto& t : kThresholds) EXPECT_FALSE(g.*t.flag) << t.medal;
  EXPECT_TRUE(g.medMode1);
  EXPECT_FALSE(g.medMode3);
  EXPECT_FALSE(g.medMode5);

  g.statMult = 101;
  g.checkMedals();
  // Dropping the statistic and checking again shows that checkMedals only ever grants: neither
  // flag may be cleared.
  g.statMult = 0;
  g.checkMedals();
  EXPECT_TRUE(g.medShip1);
  EXPECT_TRUE(g.medShip2);
}

// Reads from the open statistics screen, so menu_Stats has to exist when it is called.
std::string text(GameRoot& g, const char* name) { return g.menu_Stats->child(name)->text; }

TEST(StatsScreen, FreshStatistics) {
  GameHarness h;
  ASSERT_TRUE(h.click("menu_Main.medals"));
  ASSERT_TRUE(h.click("menu_Medals.stats"));
  GameRoot& g = h.game();
  ASSERT_TRUE(g.menu_Stats);
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"kills", "0"},        {"combo", "0"},           {"mult", "x0"},
      {"scrape", "0secs"},   {"laser", "0secs"},       {"power", "0"},
      {"closekills", "0"},   {"ep1", "Not Complete"},  {"ep2", "Not Complete"},
      {"ep3", "Not Complete"}, {"ep1h", "Not Acheived"}, {"ep2h", "Not Acheived"},
      {"ep3h", "Not Acheived"},
  };
  for (const auto& [name, want] : expected) EXPECT_EQ(text(g, name), want) << name;
}

TEST(StatsScreen, FilledStatistics) {
  GameHarness h;
  GameRoot& g = h.game();
  g.statKillsAll = 3333;
  g.statComboAll = 71;
  g.statMult = 51;
  g.statScrape = 239.97;     // rounded up
  // 29.997 seconds is rounded up and shown as 30secs, although the same value does not earn the
  // medal for 30.
  g.statLaser = 909 * 0.033;
  g.statAddAll = 15;
  g.statCloseAll = 301;
  // The difficulty number picks the name: 2 is Medium, 4 is Intense and 5 is Quorvel. A number
  // without a name, such as 7, reads as not complete here.
  g.statEp1 = 5;
  g.statEp2 = 2;
  g.statEp3 = 7;             // no such difficulty
  g.statHitEp1 = false;
  g.statEp1h = 4;
  g.statHitEp2 = true;       // still hit: wins over any best
  g.statEp2h = 3;
  g.statHitEp3 = false;
  g.statEp3h = 0;            // no name: the screen keeps its own text
  ASSERT_TRUE(h.click("menu_Main.medals"));
  ASSERT_TRUE(h.click("menu_Medals.stats"));
  // Taken from a fresh copy of the clip, so the expectation follows whatever text the library's
  // screen carries.
  const std::string ownText = h.platform().library.create("statsMenu")->child("ep3h")->text;
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"kills", "3333"},       {"combo", "71"},       {"mult", "x51"},   {"scrape", "240secs"},
      {"laser", "30secs"},     {"power", "15"},       {"closekills", "301"},
      {"ep1", "Quorvel"},      {"ep2", "Medium"},     {"ep3", "Not Complete"},
      {"ep1h", "Intense"},     {"ep2h", "Not Acheived"}, {"ep3h", ownText},
  };
  for (const auto& [name, want] : expected) EXPECT_EQ(text(g, name), want) << name;
}

// Stored times the game itself never reaches still show as a number of seconds in the box.
TEST(StatsScreen, SecondsOutsideWhatPlayReachesAreHeldInRange) {
  const double inf = std::numeric_limits<double>::infinity();
  // Seconds are rounded up and then held between 0 and the largest 32-bit signed integer: 0.033
  // gives 1, -0.5 gives 0 and 2147483646.2 just reaches the top. Infinities go to the nearer end
  // and a value that is not a number shows as 0; converting these to int directly would be
  // undefined.
  const std::pair<double, const char*> cases[] = {
      {0.033, "1secs"},           {-0.5, "0secs"},           {-3, "0secs"},
      {2147483646.2, "2147483647secs"}, {1e300, "2147483647secs"}, {inf, "2147483647secs"},
      {-inf, "0secs"},            {std::nan(""), "0secs"},
  };
  GameHarness h;
  GameRoot& g = h.game();
  ASSERT_TRUE(h.click("menu_Main.medals"));
  for (auto [value, want] : cases) {
    g.statScrape = value;
    g.statLaser = value;
    ASSERT_TRUE(h.click("menu_Medals.stats"));
    EXPECT_EQ(text(g, "scrape"), want) << value;
    EXPECT_EQ(text(g, "laser"), want) << value;
    // Back to the medals screen, from which the next case opens the statistics anew with its own
    // value.
    ASSERT_TRUE(h.click("menu_Stats.back"));
  }
}

TEST(MedalScreens, NavigateBetweenMedalsStatsAndMain) {
  GameHarness h;
  GameRoot& g = h.game();
  g.soundsList.clear();
  ASSERT_TRUE(h.click("menu_Main.medals"));
  EXPECT_FALSE(g.menu_Main);
  ASSERT_TRUE(h.click("menu_Medals.stats"));
  EXPECT_FALSE(g.menu_Medals);
  ASSERT_TRUE(h.click("menu_Stats.back"));
  EXPECT_FALSE(g.menu_Stats);
  ASSERT_TRUE(g.menu_Medals);
  // A score left over from play, set here to show that returning to the main menu clears it.
  g.playerScore = 99;
  ASSERT_TRUE(h.click("menu_Medals.back"));
  EXPECT_FALSE(g.menu_Medals);
  EXPECT_TRUE(g.menu_Main);
  EXPECT_TRUE(g.inAnyMenu);
  EXPECT_EQ(g.playerScore, 0u);
  // The list was emptied at the start, so the four presses must have queued one click each and no
  // other sound.
  EXPECT_EQ(g.soundsList, std::vector<std::string>(4, "click"));
}

}  // namespace
