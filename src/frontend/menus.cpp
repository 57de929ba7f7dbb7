// Front-end menus: main, difficulty, guide, extras, ship and level menus, and the ways they
// lead into a game.
#include <array>
#include <utility>
#include "shell/game_root.hpp"

namespace {

using Handler = void (GameRoot::*)();
// Ties a button name to the methods run on click and on hover; leaving `over` null means the
// button gets no hover handler.
struct Wire {
  const char* button;
  Handler click;
  Handler over = nullptr;
};

// Wires the buttons of an open menu; `closeMenuClip` undoes it.
void wire(GameRoot& g, const plat::ClipPtr& menu, std::initializer_list<Wire> wires) {
  // Each handler captures the object pointer and the method pointer by value, because the list
  // behind `wires` lives only for the duration of the call while the handlers stay on the buttons.
  for (const auto& w : wires) {
    auto b = menu->child(w.button);
    GameRoot* self = &g;
    Handler click = w.click;
    b->onClick([self, click] { (self->*click)(); });
    if (w.over) {
      Handler over = w.over;
      b->onOver([self, over] { (self->*over)(); });
    }
  }
}

constexpr const char* kDiffInfoOpen = "Hover over a Difficulty for more information....";
// Order matters: the hover handlers index this by position, from 0 for easy to 4 for quorvel, so a
// text moved here would appear under another button.
constexpr const char* kDiffInfo[] = {
    "EASY MODE \n This mode is recommended if this is the first time you have played Quorvel 2.\n \n This mode is "
    "a bit easier the bosses are toned down alot and offers a nice relaxed game(kinda).",
    "MEDIUM MODE \n This mode is recommended if you have played Quorvel 2 before.\n \n This mode offers a good "
    "overall challenge.",
    "HARD MODE \n This mode is NOT recommended if this is the first time you have played Quorvel 2.\n \n This mode "
    "is very challenging.",
    "INTENSE MODE \n This mode is NOT recommended if this is the first time you have played Quorvel 2.\n \n This "
    "mode is extremely difficult.",
    "QUORVEL MODE \n This mode is just NOT recommended.\n \n ...",
};
constexpr const char* kGuideInfo =
    "BRIEF GUIDE (RECOMMENDED):\n Just a quick overview of how to play Quorvel 2. This is recomended if this is "
    "your first time playing Quorvel 2 or you just need a quick refresher.";

constexpr const char* kExtrasInfoOpen = "Hover over a mode to see more information....";
constexpr const char* kBossesInfo =
    "Bosses \n Fight all 30 bosses back to back! There will be no shop in this mode. All coin drops will be "
    "replaced with weapon powerups. Your weapons are chosen based on your ship choice.";
constexpr const char* kArcadeInfo =
    "Arcade \n This game is more like a classic arcade mode: with smoother transitions between levels and you "
    "don't have to bother buying upgrades. Your upgrades will be chosen based on your initial ship choice. You "
    "will receive a 'Purples' card at lvl 2 and a 'Dodger' card at lvl 3.";
constexpr const char* kSurvivalInfo =
    "Survival \n Fight randomly generated waves with 1 hp and no Addrenaline abilities. Includes a Bonus mode for "
    "collecting coins - you can only use the shop once. This mode contains no bosses. The heart card will not "
    "work in this mode.";
constexpr const char* kEnduranceInfo =
    "Endurance \n See if you can survive all 15 levels in a row, or at least keep your eyes open. In this mode all "
    "money dropped is reduced compared to a normal game. You only begin with 2 lives making this very "
    "challenging. Also the difficulty will scale with each episode (1 = easy, 2 = medium, 3 = hard).";
constexpr const char* kSurvivalLocked = "LOCKED. To Unlock: Complete any episode in Quorvel mode.";
constexpr const char* kEnduranceLocked = "LOCKED. To Unlock: Kill a total of 3,333 enemies.";

// Starter primary weapon by ship (WeaponType); the wingman of the same shop column goes with
// it where a ship gets one.
constexpr std::array<int, 6> kStarterWeapon = {0, wepClassic, wepWave, wepShuriken, wepClassic, wepShuriken};

void lockButton(const plat::ClipPtr& b, bool locked) {
  b->enabled = !locked;
  b->alpha = locked ? 0.3 : 1;
}

}  // namespace

// ---- shared open / close ----

plat::ClipPtr GameRoot::openMenuClip(const char* className, const char* fieldName) {
  // Creates the screen, places it at the origin and adds it to the stage root. The caller must
  // store the returned handle, as closeMenuClip needs it to take the screen down.
  auto clip = pf.library.create(className);
  clip->name = fieldName;
  clip->x = 0;
  clip->y = 0;
  pf.stage.root()->addChild(clip);
  inAnyMenu = true;
  return clip;
}

// Takes the handle by reference so that the caller's member itself ends up null. Closing a menu
// that is not open only clears inAnyMenu, and the flag is cleared without looking at any other
// menu that may be open.
void GameRoot::closeMenuClip(plat::ClipPtr& menu) {
  inAnyMenu = false;
  if (!menu) return;
  // Every handler the game put on the screen goes with it, so no control of a closed menu acts.
  std::vector<plat::Clip*> stack{menu.get()};
  // Walks the whole clip tree with an explicit stack rather than recursion. The raw pointers stay
  // valid because `menu` holds the root until the walk is done.
  while (!stack.empty()) {
    plat::Clip* c = stack.back();
    stack.pop_back();
    if (c->buttonMode) c->clearButtonHandlers();
    for (const auto& k : c->children()) stack.push_back(k.get());
  }
  menu->removeFromParent();
  menu.reset();
}

// ---- main menu ----

void GameRoot::addMenu_Main() {
  inAnyMenu = true;
  playerScore = 0;
  scoreCounter = 0;
  newGame();
  // The extras and ship menus test medal flags without calling checkMedals themselves, so they
  // rely on this call having been made on the way in.
  checkMedals();
  menu_Main = openMenuClip("mainMenu", "menu_Main");
  wire(*this, menu_Main,
       {{"start", &GameRoot::start_Click},
        {"medals", &GameRoot::medals_Click},
        {"extras", &GameRoot::extras_Click},
        {"scores", &GameRoot::scores_Click}});
  saveSo();
}

void GameRoot::removeMenu_Main() { closeMenuClip(menu_Main); }

void GameRoot::start_Click() {
  // The mode is set before the difficulty menu opens, because that menu's back button reads it to
  // choose where to return, and gotoLevelSelected later branches on it.
  gameMode = modeNormal;
  removeMenu_Main();
  addMenu_Difficulty();
  newGame();
  soundsList.push_back("click");
}

void GameRoot::extras_Click() {
  removeMenu_Main();
  addMenu_Extras();
  soundsList.push_back("click");
}

void GameRoot::medals_Click() {
  removeMenu_Main();
  addMenu_Medals();
  soundsList.push_back("click");
}

// ---- difficulty menu and guide ----

void GameRoot::addMenu_Difficulty() {
  menu_Difficulty = openMenuClip("difficultyMenu", "menu_Difficulty");
  // All hover texts go into this one box, which starts with a prompt; the hover handlers replace
  // it, and the prompt comes back only when the menu is reopened.
  menu_Difficulty->child("infoText")->setText(kDiffInfoOpen);
  wire(*this, menu_Difficulty,
       {{"guide", &GameRoot::guide_Click, &GameRoot::guide_Over},
        {"back", &GameRoot::difficultyBack_Click},
        {"easy", &GameRoot::easy_Click, &GameRoot::easy_Over},
        {"medium", &GameRoot::medium_Click, &GameRoot::medium_Over},
        {"hard", &GameRoot::hard_Click, &GameRoot::hard_Over},
        {"crazy", &GameRoot::crazy_Click, &GameRoot::crazy_Over},
        {"quorvel", &GameRoot::quorvel_Click, &GameRoot::quorvel_Over}});
}

void GameRoot::removeMenu_Difficulty() { closeMenuClip(menu_Difficulty); }

// Copies the four settings of the chosen row into the game, records the difficulty and moves on to
// the ship menu by way of addMenu_Controls. There is no range check, so `d` must be a valid index
// into diffData; the five click handlers pass only difficulty constants.
void GameRoot::difficultyChoice(int d) {
  const DifficultyRow& row = diffData[d];
  difRate = row.difRate;
  difAmt = row.difAmt;
  difHp = row.difHp;
  playerLives = row.playerLives;
  gameDifficulty = d;
  removeMenu_Difficulty();
  addMenu_Controls();
  soundsList.push_back("click");
}

void GameRoot::easy_Click() { difficultyChoice(difEasy); }
void GameRoot::medium_Click() { difficultyChoice(difMedium); }
void GameRoot::hard_Click() { difficultyChoice(difHard); }
void GameRoot::crazy_Click() { difficultyChoice(difIntense); }
void GameRoot::quorvel_Click() { difficultyChoice(difQuorvel); }

// The hover handlers test the menu handle first, as closing the menu resets it to null.
void GameRoot::easy_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kDiffInfo[0]); }
void GameRoot::medium_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kDiffInfo[1]); }
void GameRoot::hard_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kDiffInfo[2]); }
void GameRoot::crazy_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kDiffInfo[3]); }
void GameRoot::quorvel_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kDiffInfo[4]); }
void GameRoot::guide_Over() { if (menu_Difficulty) menu_Difficulty->child("infoText")->setText(kGuideInfo); }

void GameRoot::guide_Click() {
  removeMenu_Difficulty();
  addMenu_Guide();
  soundsList.push_back("click");
}

void GameRoot::difficultyBack_Click() {
  removeMenu_Difficulty();
  // Boss and arcade games are chosen in the extras menu, so going back returns there; a normal
  // game came from the main menu.
  if (gameMode == modeNormal)
    addMenu_Main();
  else
    addMenu_Extras();
  soundsList.push_back("click");
}

void GameRoot::addMenu_Guide() {
  menu_Guide = openMenuClip("guideMenu", "menu_Guide");
  playerScore = 0;
  scoreCounter = 0;
  wire(*this, menu_Guide, {{"back", &GameRoot::guideBack_Click}});
}

void GameRoot::removeMenu_Guide() { closeMenuClip(menu_Guide); }

void GameRoot::guideBack_Click() {
  removeMenu_Guide();
  addMenu_Difficulty();
  soundsList.push_back("click");
}

// ---- extras menu ----

void GameRoot::addMenu_Extras() {
  menu_Extras = openMenuClip("extrasMenu", "menu_Extras");
  menu_Extras->child("infoText")->setText(kExtrasInfoOpen);
  // Survival opens with medMode2, earned by finishing an episode at difficulty 5, and endurance
  // with medMode4, earned at 3333 kills. Both flags are tested again in the click handlers.
  lockButton(menu_Extras->child("survival"), !medMode2);
  lockButton(menu_Extras->child("endurance"), !medMode4);
  wire(*this, menu_Extras,
       {{"back", &GameRoot::extrasBack_Click},
        {"bosses", &GameRoot::bosses_Click, &GameRoot::bosses_Over},
        {"survival", &GameRoot::survival_Click, &GameRoot::survival_Over},
        {"noshop", &GameRoot::noshop_Click, &GameRoot::noshop_Over},
        {"endurance", &GameRoot::endurance_Click, &GameRoot::endurance_Over}});
}

void GameRoot::removeMenu_Extras() { closeMenuClip(menu_Extras); }

void GameRoot::bosses_Click() {
  gameMode = modeBosses;
  removeMenu_Extras();
  addMenu_Difficulty();
  soundsList.push_back("click");
}

void GameRoot::noshop_Click() {
  gameMode = modeArcade;
  removeMenu_Extras();
  addMenu_Difficulty();
  soundsList.push_back("click");
}

// Survival and endurance skip the difficulty menu and go straight to the controls step;
// gotoLevelSelected fills in survival's difficulty values later.
void GameRoot::survival_Click() {
  if (!medMode2) return;
  gameMode = modeSurvival;
  genLevel_1();
  removeMenu_Extras();
  addMenu_Controls();
  soundsList.push_back("click");
}

void GameRoot::endurance_Click() {
  if (!medMode4) return;
  gameMode = modeEndurance;
  removeMenu_Extras();
  addMenu_Controls();
  soundsList.push_back("click");
}

namespace {
// Shared by the extras hovers: the lock line and the description have separate boxes, and passing
// an empty lock line clears what an earlier hover left there.
void extrasHover(const plat::ClipPtr& menu, const char* unlock, const char* info) {
  if (!menu) return;
  menu->child("unlock")->setText(unlock);
  menu->child("infoText")->setText(info);
}
}  // namespace

void GameRoot::bosses_Over() { extrasHover(menu_Extras, "", kBossesInfo); }
void GameRoot::noshop_Over() { extrasHover(menu_Extras, "", kArcadeInfo); }
void GameRoot::survival_Over() { extrasHover(menu_Extras, medMode2 ? "" : kSurvivalLocked, kSurvivalInfo); }
void GameRoot::endurance_Over() { extrasHover(menu_Extras, medMode4 ? "" : kEnduranceLocked, kEnduranceInfo); }

void GameRoot::extrasBack_Click() {
  removeMenu_Extras();
  addMenu_Main();
  soundsList.push_back("click");
}

// ---- control step, ship and level menus ----

void GameRoot::addMenu_Controls() { mouse_Click(); }

// addMenu_Controls calls this directly, so there is no screen for the step: control mode 1 is set
// and the ship menu opens at once.
void GameRoot::mouse_Click() {
  controlMode = 1;
  addMenu_Ship();
  soundsList.push_back("click");
}

void GameRoot::addMenu_Ship() {
  menu_Ship = openMenuClip("shipMenu", "menu_Ship");
  playerScore = 0;
  scoreCounter = 0;
  // A locked ship stays clickable under its cover; its handler checks the medal itself.
  auto cover = [this](const char* fade, const char* ship, bool unlocked) {
    auto f = menu_Ship->child(fade);
    if (unlocked) {
      // An unlocked ship's cover is moved far above the screen instead of being removed.
      f->y = -2500;
    } else {
      f->alpha = 1;
      menu_Ship->child(ship)->enabled = false;
    }
  };
  cover("fade1", "ship4", medShip1);
  cover("fade2", "ship5", medShip2);
  wire(*this, menu_Ship,
       {{"back", &GameRoot::shipBack_Click},
        {"ship1", &GameRoot::ship1_Click},
        {"ship2", &GameRoot::ship2_Click},
        {"ship3", &GameRoot::ship3_Click},
        {"ship4", &GameRoot::ship4_Click},
        {"ship5", &GameRoot::ship5_Click}});
}

void GameRoot::removeMenu_Ship() { closeMenuClip(menu_Ship); }

// Turns a ship number into a starting loadout. `n` must be 1 to 5: index 0 of the weapon table
// holds 0, which would give column -1 below.
void GameRoot::shipChoice(int n) {
  playerType = n;
  const int weapon = kStarterWeapon[n];
  // The whole card grid is cleared first, so going back and choosing another ship leaves no weapon
  // from the earlier choice.
  for (auto& row : cards) row.fill(0);
  // Weapon numbers start at 1 and columns at 0, so weapon 3 sets cards[0][2]; the value 1 means
  // owned at level 1.
  cards[0][weapon - 1] = 1;
  slt1 = weapon;
  // Boss games have no shop to buy a wingman in, so every ship gets the one of the same column;
  // shipBlackHole gets it in any mode.
  if (gameMode == modeBosses || n == shipBlackHole) {
    slt2 = slt1;
    cards[1][slt2 - 1] = 1;
  }
  removeMenu_Ship();
  gotoLevelSelected();
  soundsList.push_back("click");
}

void GameRoot::ship1_Click() { shipChoice(shipBeam); }
void GameRoot::ship2_Click() { shipChoice(shipAllies); }
void GameRoot::ship3_Click() { shipChoice(shipRockets); }
void GameRoot::ship4_Click() { if (medShip1) shipChoice(shipComet); }
void GameRoot::ship5_Click() { if (medShip2) shipChoice(shipBlackHole); }

void GameRoot::shipBack_Click() {
  removeMenu_Ship();
  addMenu_Difficulty();
  soundsList.push_back("click");
}

// Decides what follows the ship menu. Endurance, survival and boss games have no episode to choose
// and load at once; normal and arcade games fall to the default and open the level menu, where
// episodeChoice does the loading.
void GameRoot::gotoLevelSelected() {
  switch (gameMode) {
    case modeEndurance:
      currentStage = 1;
      currentLevel = 1;
      playerLives = 2;
      loadGame();
      break;
    case modeSurvival:
      currentStage = 99;
      currentLevel = 1;
      playerLives = 0;
      // Survival never passes through difficultyChoice, so its difficulty values are set by hand
      // here, ahead of loadGame.
      gameDifficulty = difEasy;
      difRate = 1;
      difAmt = 0;
      difHp = 1;
      difMoney = 1;
      loadGame();
      break;
    case modeBosses:
      loadGame();
      break;
    default:
      addMenu_Level();
      break;
  }
}

void GameRoot::addMenu_Level() {
  menu_Level = openMenuClip("levelMenu", "menu_Level");
  playerScore = 0;
  scoreCounter = 0;
  wire(*this, menu_Level,
       {{"back", &GameRoot::levelBack_Click},
        {"ep1But", &GameRoot::levelA_Click},
        {"ep2But", &GameRoot::levelB_Click},
        {"ep3But", &GameRoot::levelC_Click}});
}

void GameRoot::removeMenu_Level() { closeMenuClip(menu_Level); }

// Starts episode `e` at its first level. The stage and level are set before loadGame, and closing
// the menu afterwards leaves inAnyMenu false.
void GameRoot::episodeChoice(int e) {
  currentStage = e;
  currentLevel = 1;
  loadGame();
  removeMenu_Level();
  soundsList.push_back("click");
}

void GameRoot::levelA_Click() { episodeChoice(1); }
void GameRoot::levelB_Click() { episodeChoice(2); }
void GameRoot::levelC_Click() { episodeChoice(3); }

void GameRoot::levelBack_Click() {
  removeMenu_Level();
  addMenu_Ship();
  soundsList.push_back("click");
}
