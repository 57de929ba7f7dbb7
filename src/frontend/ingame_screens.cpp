// Screens of a game under way or just ended: pause menu, quit confirmation, game over, game won.
#include <string>

#include "shell/game_root.hpp"

namespace {
// Attaches the new clip to the stage root at its origin and returns it; the caller keeps the
// pointer and wires the buttons.
plat::ClipPtr openScreen(GameRoot& g, const char* className, const char* fieldName) {
  auto clip = g.pf.library.create(className);
  clip->name = fieldName;
  clip->x = 0;
  clip->y = 0;
  g.pf.stage.root()->addChild(clip);
  return clip;
}

// Names without a matching child are skipped. The caller's own pointer is reset to null, which the
// remove and click methods test to tell whether the screen is open.
void closeScreen(plat::ClipPtr& clip, std::initializer_list<const char*> buttons) {
  for (const char* b : buttons)
    if (auto c = clip->find(b)) c->clearButtonHandlers();
  clip->removeFromParent();
  clip.reset();
}

// Buttons are hidden by moving them left of the screen, so their handlers stay attached and
// showing them again only needs an x.
constexpr double kShownQuitX = 356, kShownConfirmX = 355, kShownCancelX = 187, kHiddenX = -200;
}  // namespace

void GameRoot::addMenu_Pause() {
  admobad.setVisibility(true);
  // Keep the playing track's place so play resumes it where it stopped.
  if (!muteM) {
    // In an end boss fight that is neither ready nor past 400 ticks, no position is stored at all:
    // the else belongs to this outer test, so the main track's saved place stays as it was.
    if (bossMode && endBoss) {
      if ((bossTicks > 400 || bossReady) && chan_Boss) bossMusicPos = toInt(chan_Boss->position());
    } else if (chan_Main) {
      mainMusicPos = toInt(chan_Main->position());
    }
  }
  // Opening twice replaces the menu; overwriting the pointer alone would leave the old clip on the
  // stage.
  if (menu_Pause) removeMenu_Pause();
  menu_Pause = openScreen(*this, "pauseMenu", "menu_Pause");
  menu_Pause->child("quit")->onClick([this] { quit_Click(); });
  menu_Pause->child("resume")->onClick([this] { resume_Click(); });
  menu_Pause->child("confirmB")->onClick([this] { confirm_Click(); });
  menu_Pause->child("cancelB")->onClick([this] { cancel_Click(); });
}

// Safe to call with no pause menu open (the countdown's pause button, a second close).
void GameRoot::removeMenu_Pause() {
  if (!menu_Pause) return;
  closeScreen(menu_Pause, {"quit", "resume", "confirmB", "cancelB"});
}

void GameRoot::resume_Click() {
  admobad.setVisibility(false);
  removeMenu_Pause();
  hudParts.getready->gotoAndStop(2);
  // The boss warning plays on while an entrance is still early enough to show it.
  if (bossMode && !bossReady && bossTicks <= 110 && newWarn) {
    newWarn->play();
    for (const char* c : {"bg", "warn", "scroll1", "scroll2"})
      if (auto part = newWarn->find(c)) part->play();
  }
  if (addActive && addType == addStrike && addClip) {
    addClip->play();
    if (playerType == shipBlackHole) {
      addClip->child("hole")->play();
      addClip->child("part")->alpha = 0;
      addClip->child("bg")->play();
    }
  }
  // The count restarts with each resume, so a pause taken during the countdown does not shorten
  // the next one.
  pausePauseDelayTicks = 0;
  pausePauseDelay = true;
  soundsList.emplace_back("click");
}

// Only swaps the buttons for confirm and cancel; nothing of the game is given up until
// confirm_Click.
void GameRoot::quit_Click() {
  if (!menu_Pause) return;
  menu_Pause->child("confirmB")->x = kShownConfirmX;
  menu_Pause->child("cancelB")->x = kShownCancelX;
  menu_Pause->child("quit")->x = kHiddenX;
}

void GameRoot::cancel_Click() {
  if (!menu_Pause) return;
  menu_Pause->child("confirmB")->x = kHiddenX;
  menu_Pause->child("cancelB")->x = kHiddenX;
  menu_Pause->child("quit")->x = kShownQuitX;
}

// Abandons the game. The survival clock goes with it, so the next game's end screen cannot
// show a time it never ran.
void GameRoot::confirm_Click() {
  playerScore = 0;
  // Holds points the HUD pass has not yet converted; left alone, they would leak into the next
  // game's score.
  scoreCounter = 0;
  clearGame();
  gamePaused = true;
  gameLoaded = false;
  survivalMode = false;
  gameTimeSecs = 0;
  gameTimeMins = 0;
  newGame();
  removeMenu_Pause();
  addMenu_Main();
  soundsList.emplace_back("click");
}

void GameRoot::continue_Click() {
  removeMenu_Shop();
  loadGame();
  soundsList.emplace_back("click");
}

void GameRoot::addMenu_GameOver() {
  admobad.setVisibility(true);
  inAnyMenu = true;
  // The final score is copied before playerScore is cleared, and the screen's text is built from
  // the copy.
  corvantide = playerScore;
  playerScore = 0;
  scoreCounter = 0;
  if (menu_GameOver) {
    removeMenu_GameOver();
    // The removal just above cleared the flag, so it is raised again for the new screen.
    inAnyMenu = true;
  }
  menu_GameOver = openScreen(*this, "gameoverMenu", "menu_GameOver");
  menu_GameOver->child("fade")->gotoAndPlay(2);
  menu_GameOver->child("scoreText")->setText(std::to_string(corvantide));
  if (survivalMode) {
    menu_GameOver->child("timeTitleText")->setText("Time Survived: ");
    // Seconds are padded to two digits: 3 minutes 7 seconds gives 3:07, 3 minutes 12 gives 3:12.
    menu_GameOver->child("timeText")->setText(std::to_string(gameTimeMins) + (gameTimeSecs < 10 ? ":0" : ":") +
                                              std::to_string(gameTimeSecs));
  } else {
    menu_GameOver->child("timeTitleText")->setText("");
    menu_GameOver->child("timeText")->setText("");
  }
  // The clock and survivalMode are reset only here because the text above reads them.
  gameTimeSecs = 0;
  gameTimeMins = 0;
  survivalMode = false;
  menu_GameOver->child("back")->onClick([this] { overBack_Click(); });
  menu_GameOver->child("gocombtn")->onClick([this] { ongocomfun(); });
}

void GameRoot::removeMenu_GameOver() {
  // Cleared even when no screen is open, ahead of the null test.
  inAnyMenu = false;
  if (!menu_GameOver) return;
  closeScreen(menu_GameOver, {"back", "gocombtn"});
}

void GameRoot::overBack_Click() {
  removeMenu_GameOver();
  addMenu_Main();
  soundsList.emplace_back("click");
}

// Follows the same order as addMenu_GameOver, but shows no time, so the clock is simply reset.
void GameRoot::addMenu_GameWon() {
  admobad.setVisibility(true);
  inAnyMenu = true;
  corvantide = playerScore;
  playerScore = 0;
  scoreCounter = 0;
  if (menu_GameWon) {
    removeMenu_GameWon();
    inAnyMenu = true;
  }
  menu_GameWon = openScreen(*this, "gamewonMenu", "menu_GameWon");
  menu_GameWon->child("fade")->gotoAndPlay(2);
  menu_GameWon->child("scoreText")->setText(std::to_string(corvantide));
  gameTimeSecs = 0;
  gameTimeMins = 0;
  survivalMode = false;
  menu_GameWon->child("back")->onClick([this] { wonBack_Click(); });
  menu_GameWon->child("gocombtn")->onClick([this] { ongocomfun(); });
}

void GameRoot::removeMenu_GameWon() {
  inAnyMenu = false;
  if (!menu_GameWon) return;
  closeScreen(menu_GameWon, {"back", "gocombtn"});
}

void GameRoot::wonBack_Click() {
  removeMenu_GameWon();
  addMenu_Main();
  soundsList.emplace_back("click");
}

// Shared by both end screens, which stay open behind the rating request because nothing is removed
// here.
void GameRoot::ongocomfun() { rateBox.showRating(); }
