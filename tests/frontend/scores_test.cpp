// The scores screen's board selection and the identifier it works out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// Opens the scores screen from the main menu, presses its board buttons and checks the three
// numbers the choice leaves in the game: sbMode, sbEp and sbDiff. This helper reads the difficulty
// column by its position, 264 when shown and 600 when hidden, and records a failure if the buttons
// disagree. The later tests set the three numbers directly and check the identifier
// displayTheScore works out from them.
bool difficultiesShown(GameRoot& g) {
  bool all = true, none = true;
  for (const char* b : {"easy", "medium", "hard", "intense", "quorvel"}) {
    const double x = g.menu_Scores->child(b)->x;
    all = all && x == 264;
    none = none && x == 600;
  }
  EXPECT_TRUE(all || none) << "difficulty buttons half shown";
  return all;
}

struct Sequence {
  const char* name;
  std::vector<std::string> buttons;  // on the scores screen
  // The values expected after the last press; 0 means nothing has been picked for that number yet.
  int mode, ep, diff;
  bool shown;
};

TEST(ScoresScreen, SelectionAfterEachButtonSequence) {
  const std::vector<Sequence> cases = {
      {"opening", {}, 0, 0, 0, false},
      {"episode shows the difficulties", {"normal2"}, 1, 2, 0, true},
      {"episode then difficulty picks and hides", {"normal2", "hard"}, 1, 2, 3, false},
      {"bosses keeps the episode", {"normal3", "bosses", "medium"}, 2, 3, 2, false},
      {"bosses alone shows the difficulties", {"bosses"}, 2, 0, 0, true},
      {"survival at once, whatever came before", {"normal1", "quorvel", "survival"}, 3, 1, 1, false},
      {"endurance at once", {"bosses", "intense", "endurance"}, 5, 0, 1, false},
      {"episode one easy", {"normal1", "easy"}, 1, 1, 1, false},
      {"an episode after a pick gives the column back", {"normal2", "hard", "normal1"}, 1, 1, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, because the selection survives closing the screen and would leak
    // into the next one.
    GameHarness h;
    GameRoot& g = h.game();
    // Starts above zero so that the check below proves opening the screen clears it.
    g.playerScore = 500;
    ASSERT_TRUE(h.click("menu_Main.scores"));
    EXPECT_EQ(g.playerScore, 0u);
    EXPECT_FALSE(g.menu_Main);
    // Drops the sound of the main menu press, so the final comparison counts only presses on this
    // screen.
    g.soundsList.clear();
    for (const auto& b : c.buttons) ASSERT_TRUE(h.tap("menu_Scores." + b)) << b;
    ASSERT_TRUE(g.menu_Scores) << "a board choice stays on the screen";
    EXPECT_TRUE(g.inAnyMenu);
    EXPECT_EQ(g.sbMode, c.mode);
    EXPECT_EQ(g.sbEp, c.ep);
    EXPECT_EQ(g.sbDiff, c.diff);
    EXPECT_EQ(difficultiesShown(g), c.shown);
    // Where the column is hidden the screen says why no scores show, the same words
    // whichever board was picked.
    const plat::ClipPtr notKept = g.menu_Scores->find("notKept");
    ASSERT_TRUE(notKept);
    EXPECT_EQ(notKept->visible, !c.shown);
    EXPECT_EQ(notKept->find("note")->text, "Scores are not kept\non this device.");
    EXPECT_TRUE(h.find("menu_Scores.back")->hasClick()) << "the way out stays";
    EXPECT_EQ(g.soundsList, std::vector<std::string>(c.buttons.size(), "click"));
  }
}

TEST(ScoresScreen, SelectionOutlivesTheScreenAndBackLeadsToTheMainMenu) {
  GameHarness h;
  GameRoot& g = h.game();
  ASSERT_TRUE(h.click("menu_Main.scores"));
  const plat::ClipPtr first = g.menu_Scores;
  ASSERT_TRUE(h.click("menu_Scores.normal3"));
  ASSERT_TRUE(h.click("menu_Scores.easy"));
  EXPECT_NE(g.menu_Scores, first) << "a board choice reopens the screen";
  EXPECT_FALSE(first->onStage());
  EXPECT_FALSE(first->child("easy")->hasClick());
  ASSERT_TRUE(h.click("menu_Scores.back"));
  EXPECT_FALSE(g.menu_Scores);
  EXPECT_TRUE(g.menu_Main);
  ASSERT_TRUE(h.click("menu_Main.scores"));
  EXPECT_FALSE(difficultiesShown(g));
  EXPECT_EQ(g.sbMode, 1);
  EXPECT_EQ(g.sbEp, 3);
  EXPECT_EQ(g.sbDiff, 1);
}

TEST(ScoreBoards, IdentifierOfThePickedBoard) {
  GameHarness::Options opt;
  opt.prepare = [](plat::HeadlessPlatform& hp) {
    // Slots 0 to 14 are the episode boards, (ep - 1) * 5 + diff - 1, so episode 2 hard is 7.
    // Bosses follow at 15 to 19, survival is 20 and endurance 21.
    for (int i = 0; i < 22; ++i) {
      // Sixteen characters and the terminator. The digits go in as capitals and are expected back
      // in lower case.
      char buf[17];
      std::snprintf(buf, sizeof buf, "00C0FFEE0000%04X", i);
      hp.settings.scoreBoardIds[i] = buf;
    }
    // Also sixteen characters long, so it is the characters and not the length that rule it out.
    // Slot 9 is episode 2, quorvel.
    hp.settings.scoreBoardIds[9] = "not-hex-at-all!!";
  };
  GameHarness h(opt);
  GameRoot& g = h.game();
  struct Case { int mode, ep, diff; std::string id; };
  const std::vector<Case> cases = {
      {1, 1, 1, "00c0ffee00000000"},  // episode boards: episode by episode, easy to quorvel
      {1, 2, 3, "00c0ffee00000007"},
      {4, 3, 5, "00c0ffee0000000e"},  // arcade shares the episode boards
      {2, 3, 2, "00c0ffee00000010"},  // bosses ignore the episode
      {2, 0, 5, "00c0ffee00000013"},
      {3, 2, 4, "00c0ffee00000014"},  // survival and endurance read neither
      {5, 0, 0, "00c0ffee00000015"},
      {0, 0, 0, ""},                  // no board
      {1, 0, 3, ""},
      {1, 2, 0, ""},
      {2, 1, 6, ""},
      {1, 2, 5, ""},                  // configured, but not an identifier
  };
  for (const auto& c : cases) {
    g.sbMode = c.mode;
    g.sbEp = c.ep;
    g.sbDiff = c.diff;
    EXPECT_EQ(g.displayTheScore(), c.id) << c.mode << "/" << c.ep << "/" << c.diff;
  }
  EXPECT_NE(h.platform().debugText().find("score board"), std::string::npos);
}

TEST(ScoreBoards, UnconfiguredBoardsPickNothingQuietly) {
  GameHarness h;
  GameRoot& g = h.game();
  const std::string before = h.platform().debugText();
  g.sbMode = 1;
  g.sbEp = 2;
  g.sbDiff = 3;
  EXPECT_EQ(g.displayTheScore(), "");
  // Compared with the log taken before the call, so even one added line fails.
  EXPECT_EQ(h.platform().debugText(), before);
}

}  // namespace
