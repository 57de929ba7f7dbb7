// Pause menu, quit confirmation, game-over and game-won screens.
#include <gtest/gtest.h>

#include "support/game_harness.hpp"

namespace {
// A level in play: the HUD on stage, a ship, play running.
void play(GameHarness& h) {
  GameRoot& g = h.game();
  g.player = plat::Clip::make("ship");
  g.player->declaredBounds = {0, 0, 40, 50};
  h.platform().stage.root()->addChild(g.player);
  h.platform().stage.root()->addChild(g.hud);
  // Together these flags mean a level that runs with no menu over it, the state from which the
  // tests press the stop button to open the pause menu.
  g.gameLoaded = true;
  g.gamePaused = false;
  g.inAnyMenu = false;
}
}  // namespace

TEST(PauseMenu, ClosingWhenNoneIsOpenDoesNothing) {
  GameHarness h;
  // Counted before the calls, so a close that removed some other child of the stage would show.
  const auto children = h.platform().stage.root()->numChildren();
  h.game().removeMenu_Pause();
  h.game().removeMenu_Pause();
  EXPECT_EQ(h.game().menu_Pause, nullptr);
  EXPECT_EQ(h.platform().stage.root()->numChildren(), children);
}

TEST(PauseMenu, QuitAndCancelSwapTheControlsWithoutChangingTheGame) {
  GameHarness h;
  play(h);
  h.click("hud.stopbtn");
  auto menu = h.game().menu_Pause;
  ASSERT_NE(menu, nullptr);
  // Controls that are not on offer are parked at a negative x, off the field, rather than removed
  // from the menu. Showing or hiding one is therefore a change of x.
  EXPECT_LT(menu->find("confirmB")->x, 0);
  EXPECT_LT(menu->find("cancelB")->x, 0);
  // Taken after the menu has opened, so that only sounds from the two presses below could change
  // the size.
  const auto queued = h.game().soundsList.size();
  h.click("menu_Pause.quit");
  EXPECT_EQ(menu->find("confirmB")->x, 355);
  EXPECT_EQ(menu->find("cancelB")->x, 187);
  EXPECT_EQ(menu->find("quit")->x, -200);
  h.click("menu_Pause.cancelB");
  EXPECT_EQ(menu->find("confirmB")->x, -200);
  EXPECT_EQ(menu->find("cancelB")->x, -200);
  // The way back puts quit at 356, its own fixed place, not at the 355 that confirmB used.
  EXPECT_EQ(menu->find("quit")->x, 356);
  EXPECT_EQ(h.game().soundsList.size(), queued);  // neither queues a sound
  EXPECT_TRUE(h.game().gamePaused);
  EXPECT_TRUE(h.game().gameLoaded);
}

// The panel stands in the middle of the field like the end screens' panels, and every control
// the game moves to its fixed x is drawn on it, where a press finds it.
TEST(PauseMenu, PanelStandsCentredWithEachControlDrawnOnIt) {
  GameHarness h;
  play(h);
  ASSERT_TRUE(h.tap("hud.stopbtn"));
  const plat::ClipPtr menu = h.game().menu_Pause;
  ASSERT_NE(menu, nullptr);
  const plat::ClipPtr panel = menu->find("panel");
  ASSERT_TRUE(panel);
  const plat::Rect p = panel->graphics().bounds();
  EXPECT_NEAR(p.x + p.width / 2, 250, 3) << "the panel's middle";
  // Checks the horizontal extent only and returns the rectangle, so the two answers can also be
  // compared with each other.
  auto drawnOnPanel = [&](const char* name) {
    SCOPED_TRACE(name);
    const plat::Rect r = menu->find(name)->boundsInParent();
    EXPECT_GE(r.x, p.x);
    EXPECT_LE(r.x + r.width, p.x + p.width);
    return r;
  };
  // These three have to be measured before quit is pressed, since that press moves quit off the
  // field and brings in the two answers.
  for (const char* shown : {"resume", "quit", "quitTitle"}) drawnOnPanel(shown);
  ASSERT_TRUE(h.tap("menu_Pause.quit"));
  ASSERT_EQ(menu->find("confirmB")->x, 355);
  const plat::Rect yes = drawnOnPanel("confirmB"), no = drawnOnPanel("cancelB");
  // Compares the gap from the panel's left edge to cancelB with the gap from confirmB to the right
  // edge, allowing 6 of difference.
  EXPECT_NEAR(no.x - p.x, p.x + p.width - (yes.x + yes.width), 6) << "the answers mirror each other";
  ASSERT_TRUE(h.tap("menu_Pause.cancelB"));
  EXPECT_EQ(menu->find("quit")->x, 356);
  ASSERT_TRUE(h.tap("menu_Pause.resume"));
  EXPECT_EQ(h.game().menu_Pause, nullptr);
}

TEST(PauseMenu, ConfirmAbandonsTheGameAndForgetsTheSurvivalClock) {
  GameHarness h;
  play(h);
  GameRoot& g = h.game();
  g.playerScore = 12345;
  // A leftover of points not yet moved to the score. It has to go with the score, or the next game
  // would begin with part of this one's points.
  g.scoreCounter = 77;
  g.survivalMode = true;
  g.gameTimeMins = 4;
  g.gameTimeSecs = 9;
  h.click("hud.stopbtn");
  h.click("menu_Pause.quit");
  ASSERT_TRUE(h.click("menu_Pause.confirmB"));
  EXPECT_EQ(g.menu_Pause, nullptr);
  EXPECT_EQ(h.find("menu_Pause"), nullptr);
  EXPECT_EQ(g.playerScore, 0u);
  EXPECT_EQ(g.scoreCounter, 0);
  EXPECT_TRUE(g.gamePaused);
  EXPECT_FALSE(g.gameLoaded);
  EXPECT_FALSE(g.pausePauseDelay);
  EXPECT_FALSE(g.survivalMode);
  EXPECT_EQ(g.gameTimeMins, 0);
  EXPECT_EQ(g.gameTimeSecs, 0);
  EXPECT_NE(g.menu_Main, nullptr);
  EXPECT_EQ(g.soundsList.back(), "click");
  // The next game's end screen shows no time.
  g.addMenu_GameOver();
  // The end screen is opened without another game in between: an empty title proves that the
  // survival flag itself was dropped, not just the minutes and seconds.
  EXPECT_EQ(g.menu_GameOver->find("timeTitleText")->text, "");
}

TEST(PauseMenu, KeepsTheMusicPositionOfTheTrackThatPlays) {
  GameHarness h;
  play(h);
  GameRoot& g = h.game();
  // Both tracks play from positions other than 0, so a saved position can be told from one left at
  // 0. Outside a boss fight only the main track's is kept, although the boss channel is running
  // too.
  g.chan_Main = h.platform().sound.play(g.snd_Main, 1234, 999, 0.6);
  g.chan_Boss = h.platform().sound.play(g.snd_Boss, 555, 999, 0.6);
  g.mainMusicPos = g.bossMusicPos = 0;
  g.addMenu_Pause();
  EXPECT_GT(g.mainMusicPos, 0);
  EXPECT_EQ(g.bossMusicPos, 0);
  g.removeMenu_Pause();
  // A main-boss fight whose music has not begun keeps neither.
  g.mainMusicPos = 0;
  g.bossMode = g.endBoss = true;
  g.bossTicks = 400;
  g.addMenu_Pause();
  EXPECT_EQ(g.mainMusicPos, 0);
  EXPECT_EQ(g.bossMusicPos, 0);
  g.removeMenu_Pause();
  // bossReady is the one thing changed since the pause before, which kept neither position, so it
  // alone decides that the boss track's is now saved.
  g.bossReady = true;
  g.addMenu_Pause();
  EXPECT_GT(g.bossMusicPos, 0);
  g.removeMenu_Pause();
  // Music off: nothing kept.
  g.bossMusicPos = 0;
  g.muteM = true;
  g.addMenu_Pause();
  EXPECT_EQ(g.bossMusicPos, 0);
}

// The clock as minutes and seconds with the text expected for it: seconds are padded to two digits
// and minutes are not, so 3 and 7 give 3:07.
struct TimeCase { int mins, secs; const char* shown; };

TEST(GameOver, ShowsTheFinalScoreAndTheSurvivalTime) {
  for (TimeCase c : {TimeCase{3, 7, "3:07"}, TimeCase{12, 45, "12:45"}, TimeCase{0, 0, "0:00"}, TimeCase{1, 10, "1:10"}}) {
    // A new game for each case, because opening the end screen clears the score, the clock and the
    // survival flag.
    GameHarness h;
    GameRoot& g = h.game();
    g.playerScore = 3000000000u;  // beyond a signed int: still shown as scored
    g.scoreCounter = 9;
    g.survivalMode = true;
    g.gameTimeMins = c.mins;
    g.gameTimeSecs = c.secs;
    g.addMenu_GameOver();
    ASSERT_NE(h.find("menu_GameOver"), nullptr);
    // The final score is copied here before playerScore is zeroed, so it outlives the reset and
    // matches what the screen shows.
    EXPECT_EQ(g.corvantide, 3000000000u);
    EXPECT_EQ(g.menu_GameOver->find("scoreText")->text, "3000000000");
    EXPECT_EQ(g.menu_GameOver->find("timeTitleText")->text, "Time Survived: ");
    EXPECT_EQ(g.menu_GameOver->find("timeText")->text, c.shown);
    EXPECT_EQ(g.playerScore, 0u);
    EXPECT_EQ(g.scoreCounter, 0);
    EXPECT_EQ(g.gameTimeMins, 0);
    EXPECT_EQ(g.gameTimeSecs, 0);
    EXPECT_FALSE(g.survivalMode);
    EXPECT_TRUE(g.inAnyMenu);
  }
}

TEST(GameOver, OutsideSurvivalShowsNoTimeAndBackLeadsToTheMainMenu) {
  GameHarness h;
  GameRoot& g = h.game();
  g.playerScore = 42;
  g.addMenu_GameOver();
  EXPECT_EQ(g.menu_GameOver->find("timeTitleText")->text, "");
  EXPECT_EQ(g.menu_GameOver->find("timeText")->text, "");
  EXPECT_TRUE(h.click("menu_GameOver.gocombtn"));
  EXPECT_TRUE(h.click("menu_GameOver.gocombtn"));  // any number of times
  // Each press asks for the rating once and leaves the end screen open; only back closes it.
  EXPECT_EQ(h.platform().rating.shows, 2);
  EXPECT_NE(g.menu_GameOver, nullptr);
  ASSERT_TRUE(h.click("menu_GameOver.back"));
  EXPECT_EQ(g.menu_GameOver, nullptr);
  EXPECT_EQ(h.find("menu_GameOver"), nullptr);
  EXPECT_EQ(g.soundsList.back(), "click");
  EXPECT_NE(g.menu_Main, nullptr);
}

// The won screen hands the score over and resets the game in the same way as the game-over screen,
// so a change to one reset usually has to be made in the other.
TEST(GameWon, ShowsTheFinalScoreClearsTheClockAndReturns) {
  GameHarness h;
  GameRoot& g = h.game();
  g.playerScore = 98765;
  g.survivalMode = true;
  g.gameTimeMins = 2;
  g.addMenu_GameWon();
  EXPECT_EQ(g.menu_GameWon->find("scoreText")->text, "98765");
  EXPECT_EQ(g.corvantide, 98765u);
  EXPECT_EQ(g.playerScore, 0u);
  EXPECT_FALSE(g.survivalMode);
  EXPECT_EQ(g.gameTimeMins, 0);
  EXPECT_EQ(g.menu_GameWon->find("fade")->currentFrame(), 2);
  h.click("menu_GameWon.gocombtn");
  EXPECT_EQ(h.platform().rating.shows, 1);
  h.click("menu_GameWon.back");
  EXPECT_EQ(g.menu_GameWon, nullptr);
  EXPECT_NE(g.menu_Main, nullptr);
}

TEST(Banner, ShownByThePauseMenuAndTheEndScreensHiddenByBothWaysOfResuming) {
  GameHarness::Options opt;
  // Passed in with the options, so the publisher id is in the settings by the time the harness is
  // ready for use.
  opt.prepare = [](plat::HeadlessPlatform& hp) { hp.settings.advertPublisherId = "pub-000000000000"; };
  GameHarness h(opt);
  play(h);
  auto& advert = h.platform().advert;
  // Reads the latest call, so it must come after a step that made one: back() on an empty list is
  // undefined.
  auto last = [&] { return advert.calls.back(); };
  h.click("hud.stopbtn");
  EXPECT_EQ(last(), "visible 1");
  // The same button closes the menu it opened, and this way of resuming has to hide the banner
  // just as the resume control does.
  h.click("hud.stopbtn");
  EXPECT_EQ(last(), "visible 0");
  // Lets the game run on between resuming with the button and the next press, which is expected to
  // open the menu again.
  h.tick(51);
  h.click("hud.stopbtn");
  EXPECT_EQ(last(), "visible 1");
  h.click("menu_Pause.resume");
  EXPECT_EQ(last(), "visible 0");
  // The end screen opens right after a resume hid the banner, so the last call has to be a new
  // request to show it.
  h.game().addMenu_GameOver();
  EXPECT_EQ(last(), "visible 1");
}
