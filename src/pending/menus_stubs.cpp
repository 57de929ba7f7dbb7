// Stand-ins for methods menus has not written yet; menus deletes each as it lands.
#include "shell/game_root.hpp"

void GameRoot::checkMedals() {}
// Until the real main menu lands: the same state changes, so start-up ends where it should.
void GameRoot::addMenu_Main() {
  playerScore = 0;
  scoreCounter = 0;
  newGame();
  checkMedals();
  menu_Main = pf.library.create("mainMenu");
  pf.stage.root()->addChild(menu_Main);
  inAnyMenu = true;
  saveSo();
}
