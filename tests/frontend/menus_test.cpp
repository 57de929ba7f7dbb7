// Front-end menus driven by clicking their buttons: every way into a game, locks, hover texts,
// back buttons and the handlers a closed menu leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

using Earn = std::function<void(GameRoot&)>;

// Medals come from the statistics, which the main menu reads as it opens: earn, then pass
// through the main menu again.
void earnAndReopenMain(GameHarness& h, const Earn& earn) {
  // A null `earn` means the case needs no medals. Calling an empty `std::function` would throw, so
  // it has to be caught first.
  if (!earn) return;
  earn(h.game());
  ASSERT_TRUE(h.click("menu_Main.extras"));
  ASSERT_TRUE(h.click("menu_Extras.back"));
  // The callers' click paths start at the main menu, so it has to be open again here.
  ASSERT_TRUE(h.game().menu_Main);
}

// Clicks in order and stops at the first path that fails, as later paths rely on the menus opened
// by earlier ones. A failed ASSERT returns from this helper only, not from the test that called
// it, and it requires the helper to return void.
void clickAll(GameHarness& h, const std::vector<std::string>& paths) {
  for (const auto& p : paths) ASSERT_TRUE(h.click(p)) << p;
}

// Looks at the stage itself and not at the `GameRoot` pointers, so a menu whose pointer was
// cleared but whose clip stayed behind is still counted. `rfind` with position 0 matches only
// names that begin with "menu_".
int menusOnStage(GameHarness& h) {
  int n = 0;
  for (const auto& c : h.platform().stage.root()->children())
    if (c->name.rfind("menu_", 0) == 0) ++n;
  return n;
}

// Counts queued entries that are exactly "click" and passes over other sounds.
int clicksQueued(const GameRoot& g) {
  int n = 0;
  for (const auto& s : g.soundsList) n += s == "click";
  return n;
}

// Sums the stored values, so two of the same card count as 2.
int cardsOwned(const GameRoot& g) {
  int n = 0;
  for (const auto& row : g.cards)
    for (int v : row) n += v;
  return n;
}

// One way from the main menu into a game: the medals to earn, the buttons to press, then the state
// expected once the level has loaded. The rows are filled by position, so a new field must go in
// at the same place in each of them.
struct StartCase {
  // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
  // underscores.
  const char* name;
  Earn earn;
  std::vector<std::string> clicks;
  int mode, difficulty;
  double difRate, difAmt, difHp;
  int lives, ship, slt1, slt2, stage;
};

// 51 is the lowest `statMult` that earns medShip1 and with it ship 4; 101 earns ship 5 as well.
// These four are defined ahead of the table because its rows copy them while it is being
// initialised.
const Earn kShip4 = [](GameRoot& g) { g.statMult = 51; };
const Earn kShip5 = [](GameRoot& g) { g.statMult = 101; };
// Any episode finished on difficulty 5 opens survival; the lock test further down does it with
// `statEp2` instead.
const Earn kSurvival = [](GameRoot& g) { g.statEp1 = 5; };
const Earn kEndurance = [](GameRoot& g) { g.statKillsAll = 3333; };

// After the clicks a row reads mode, difficulty, three factors, lives, ship, two slots, stage. The
// first row expects mode 1 on Easy with factors 1.3, 0 and 1, four lives, ship 1, slots 2 and 6,
// and stage 1. Survival keeps difficulty 1, 0 lives and stage 99 even after Hard was picked.
// Endurance has two lives either way, but its factors depend on the path: 1, 0, 1 straight from
// extras, and Hard's 0.8, 0, 1.1 through the difficulty menu.
const std::vector<StartCase> kStartCases = {
    {"NormalEasyShip1Ep1", nullptr,
     {"menu_Main.start", "menu_Difficulty.easy", "menu_Ship.ship1", "menu_Level.ep1But"},
     1, 1, 1.3, 0, 1, 4, 1, 2, 6, 1},
    {"NormalMediumShip2Ep2", nullptr,
     {"menu_Main.start", "menu_Difficulty.medium", "menu_Ship.ship2", "menu_Level.ep2But"},
     1, 2, 1, 0, 1, 3, 2, 3, 6, 2},
    {"NormalHardShip3Ep3", nullptr,
     {"menu_Main.start", "menu_Difficulty.hard", "menu_Ship.ship3", "menu_Level.ep3But"},
     1, 3, 0.8, 0, 1.1, 3, 3, 1, 6, 3},
    {"NormalIntenseShip4", kShip4,
     {"menu_Main.start", "menu_Difficulty.crazy", "menu_Ship.ship4", "menu_Level.ep1But"},
     1, 4, 0.5, -1, 1.2, 2, 4, 2, 6, 1},
    {"NormalQuorvelShip5HasItsLaserWingman", kShip5,
     {"menu_Main.start", "menu_Difficulty.quorvel", "menu_Ship.ship5", "menu_Level.ep2But"},
     1, 5, 0.3, -1, 1.4, 1, 5, 1, 1, 2},
    {"ArcadeGoesThroughDifficultyAndLevelMenus", nullptr,
     {"menu_Main.extras", "menu_Extras.noshop", "menu_Difficulty.crazy", "menu_Ship.ship2", "menu_Level.ep3But"},
     4, 4, 0.5, -1, 1.2, 2, 2, 3, 6, 3},
    {"BossesShip1ClassicAndRocket", nullptr,
     {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.hard", "menu_Ship.ship1"},
     2, 3, 0.8, 0, 1.1, 3, 1, 2, 2, 1},
    {"BossesShip2WaveAndShower", nullptr,
     {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.easy", "menu_Ship.ship2"},
     2, 1, 1.3, 0, 1, 4, 2, 3, 3, 1},
    {"BossesShip3ShurikenAndLaser", nullptr,
     {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.medium", "menu_Ship.ship3"},
     2, 2, 1, 0, 1, 3, 3, 1, 1, 1},
    {"BossesShip4ClassicAndRocket", kShip4,
     {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.quorvel", "menu_Ship.ship4"},
     2, 5, 0.3, -1, 1.4, 1, 4, 2, 2, 1},
    {"BossesShip5ShurikenAndLaser", kShip5,
     {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.crazy", "menu_Ship.ship5"},
     2, 4, 0.5, -1, 1.2, 2, 5, 1, 1, 1},
    {"SurvivalReplacesDifficultyAndLives", kSurvival,
     {"menu_Main.extras", "menu_Extras.survival", "menu_Ship.ship3"},
     3, 1, 1, 0, 1, 0, 3, 1, 6, 99},
    {"SurvivalAfterAHardChoiceStillEasy", kSurvival,
     {"menu_Main.extras", "menu_Extras.survival", "menu_Ship.back", "menu_Difficulty.hard", "menu_Ship.ship1"},
     3, 1, 1, 0, 1, 0, 1, 2, 6, 99},
    {"EnduranceStraightFromExtrasKeepsFreshFactors", kEndurance,
     {"menu_Main.extras", "menu_Extras.endurance", "menu_Ship.ship1"},
     5, 1, 1, 0, 1, 2, 1, 2, 6, 1},
    {"EnduranceViaDifficultyTakesItsRowButTwoLives", kEndurance,
     {"menu_Main.extras", "menu_Extras.endurance", "menu_Ship.back", "menu_Difficulty.hard", "menu_Ship.ship2"},
     5, 3, 0.8, 0, 1.1, 2, 2, 3, 6, 1},
};

// Empty because each case builds its own harness; it exists to give the test `GetParam()`.
class StartPaths : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartPaths, ReachALoadedLevelWithTheChosenValues) {
  const StartCase& c = GetParam();
  GameHarness h;
  // Has to come before the clicks, or the locked ships and modes would ignore them.
  earnAndReopenMain(h, c.earn);
  clickAll(h, c.clicks);
  GameRoot& g = h.game();

  EXPECT_EQ(menusOnStage(h), 0);
  EXPECT_FALSE(g.inAnyMenu);
  EXPECT_TRUE(g.player) << "the level was not loaded";
  // A loaded level starts held: the delay and the pause are both on before play begins.
  EXPECT_TRUE(g.playerDelay);
  EXPECT_TRUE(g.gamePaused);

  EXPECT_EQ(g.gameMode, c.mode);
  EXPECT_EQ(g.gameDifficulty, c.difficulty);
  EXPECT_DOUBLE_EQ(g.difRate, c.difRate);
  EXPECT_DOUBLE_EQ(g.difAmt, c.difAmt);
  EXPECT_DOUBLE_EQ(g.difHp, c.difHp);
  EXPECT_EQ(g.playerLives, c.lives);
  // The same for every path, as is `slt3` below, so neither has a column in the table.
  EXPECT_EQ(g.controlMode, 1);
  EXPECT_EQ(g.playerType, c.ship);
  EXPECT_EQ(g.slt1, c.slt1);
  EXPECT_EQ(g.slt2, c.slt2);
  EXPECT_EQ(g.slt3, 16);
  // Slot numbers start at 1 and the card columns at 0: `slt1` of 2 means `cards[0][1]`.
  EXPECT_EQ(g.cards[0][c.slt1 - 1], 1);
  // A second slot of 6 brings no card. A bosses row with slots 2 and 3 owns `cards[0][1]` and
  // `cards[1][2]`, two in all, while a normal row with 2 and 6 owns just the first.
  if (c.slt2 != 6) {
    EXPECT_EQ(g.cards[1][c.slt2 - 1], 1);
  }
  // The total catches stray cards that the two lookups above would miss.
  EXPECT_EQ(cardsOwned(g), c.slt2 != 6 ? 2 : 1) << "only the starter equipment is owned";
  EXPECT_EQ(g.currentStage, c.stage);
  EXPECT_EQ(g.currentLevel, 1);
  if (c.mode == modeSurvival) {
    EXPECT_DOUBLE_EQ(g.difMoney, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, StartPaths, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through the locks twice in one game: first with no medals, where the buttons are dimmed and
// clicks do nothing, then with all four medals earned.
TEST(MenuLocks, LockedModesAndShipsDoNothingUntilTheirMedalsAreEarned) {
  GameHarness h;
  GameRoot& g = h.game();

  ASSERT_TRUE(h.click("menu_Main.extras"));
  // Kept so that the later comparison proves the very same clip is still open, not a menu that was
  // closed and opened again.
  const plat::ClipPtr extras = g.menu_Extras;
  for (const char* b : {"survival", "endurance"}) {
    auto btn = extras->child(b);
    EXPECT_FALSE(btn->enabled) << b;
    EXPECT_DOUBLE_EQ(btn->alpha, 0.3) << b;
  }
  // These two modes have no lock and are usable from the start.
  for (const char* b : {"bosses", "noshop"}) EXPECT_TRUE(extras->child(b)->enabled) << b;

  g.soundsList.clear();
  // The click is expected to report true even on a disabled button, so it is the checks after it
  // that show nothing happened.
  ASSERT_TRUE(h.click("menu_Extras.survival"));
  ASSERT_TRUE(h.click("menu_Extras.endurance"));
  EXPECT_EQ(g.menu_Extras, extras) << "a locked mode must leave the menu open";
  EXPECT_EQ(g.gameMode, modeNormal);
  EXPECT_TRUE(g.soundsList.empty());

  clickAll(h, {"menu_Extras.back", "menu_Main.start", "menu_Difficulty.easy"});
  const plat::ClipPtr ships = g.menu_Ship;
  // These two pictures belong to ships 4 and 5: fully opaque while the ship is locked, and moved
  // away to y -2500 once it is earned.
  EXPECT_DOUBLE_EQ(ships->child("fade1")->alpha, 1);
  EXPECT_DOUBLE_EQ(ships->child("fade2")->alpha, 1);
  EXPECT_FALSE(ships->child("ship4")->enabled);
  EXPECT_FALSE(ships->child("ship5")->enabled);
  g.soundsList.clear();
  ASSERT_TRUE(h.click("menu_Ship.ship4"));
  ASSERT_TRUE(h.click("menu_Ship.ship5"));
  EXPECT_EQ(g.menu_Ship, ships);
  // Still the values from before any ship was chosen. Ship 4 would have set type 4 and `slt1` 2.
  EXPECT_EQ(g.playerType, 1);
  EXPECT_EQ(g.slt1, 1);
  EXPECT_TRUE(g.soundsList.empty());

  // Earn all four, then come back through the main menu.
  clickAll(h, {"menu_Ship.back", "menu_Difficulty.back"});
  // One value opens both ships, since 101 passes the boundaries of medShip1 and medShip2.
  g.statMult = 101;
  g.statEp2 = 5;
  g.statKillsAll = 3333;
  // The main menu was already open when the statistics changed, so the first visit to extras still
  // has the old medals. Going back reopens the main menu, which reads them, and the second visit
  // shows the modes unlocked.
  clickAll(h, {"menu_Main.extras", "menu_Extras.back", "menu_Main.extras"});
  for (const char* b : {"survival", "endurance"}) {
    EXPECT_TRUE(g.menu_Extras->child(b)->enabled) << b;
    EXPECT_DOUBLE_EQ(g.menu_Extras->child(b)->alpha, 1) << b;
  }
  clickAll(h, {"menu_Extras.back", "menu_Main.start", "menu_Difficulty.easy"});
  EXPECT_DOUBLE_EQ(g.menu_Ship->child("fade1")->y, -2500);
  EXPECT_DOUBLE_EQ(g.menu_Ship->child("fade2")->y, -2500);
  EXPECT_TRUE(g.menu_Ship->child("ship4")->enabled);
  // The same click that was ignored before now picks the ship and moves on to the level menu.
  ASSERT_TRUE(h.click("menu_Ship.ship4"));
  EXPECT_EQ(g.playerType, 4);
  EXPECT_TRUE(g.menu_Level);
}

TEST(MenuTexts, HoverTextsOnDifficultyAndExtras) {
  GameHarness h;
  GameRoot& g = h.game();
  ASSERT_TRUE(h.click("menu_Main.start"));
  // Looks the menu up on every call, so it always reads the current text, but it may be used only
  // while the difficulty menu is open.
  auto info = [&] { return g.menu_Difficulty->child("infoText")->text; };
  EXPECT_EQ(info(), "Hover over a Difficulty for more information....");
  const std::vector<std::pair<const char*, std::string>> diff = {
      {"easy", "EASY MODE \n This mode is recommended if this is the first time you have played Quorvel 2.\n \n "
               "This mode is a bit easier the bosses are toned down alot and offers a nice relaxed game(kinda)."},
      {"medium", "MEDIUM MODE \n This mode is recommended if you have played Quorvel 2 before.\n \n This mode "
                 "offers a good overall challenge."},
      {"hard", "HARD MODE \n This mode is NOT recommended if this is the first time you have played Quorvel 2.\n "
               "\n This mode is very challenging."},
      {"crazy", "INTENSE MODE \n This mode is NOT recommended if this is the first time you have played Quorvel "
                "2.\n \n This mode is extremely difficult."},
      {"quorvel", "QUORVEL MODE \n This mode is just NOT recommended.\n \n ..."},
      {"guide", "BRIEF GUIDE (RECOMMENDED):\n Just a quick overview of how to play Quorvel 2. This is recomended "
                "if this is your first time playing Quorvel 2 or you just need a quick refresher."},
  };
  // The pointer-over event is fired straight on the button, with no click, so the menu stays open
  // through the whole loop.
  for (const auto& [button, text] : diff) {
    g.menu_Difficulty->child(button)->fireOver();
    EXPECT_EQ(info(), text) << button;
  }

  clickAll(h, {"menu_Difficulty.back", "menu_Main.extras"});
  auto extrasInfo = [&] { return g.menu_Extras->child("infoText")->text; };
  auto unlock = [&] { return g.menu_Extras->child("unlock")->text; };
  EXPECT_EQ(extrasInfo(), "Hover over a mode to see more information....");
  const std::string survivalLocked = "LOCKED. To Unlock: Complete any episode in Quorvel mode.";
  const std::string enduranceLocked = "LOCKED. To Unlock: Kill a total of 3,333 enemies.";
  // `unlock` is compared whole, `infoStart` only as the beginning of the text.
  struct Hover { const char* button; std::string unlock; std::string infoStart; };
  // The order matters: a locked mode comes before each open one, so the empty line expected for
  // bosses and noshop also proves that the previous lock message was cleared.
  const std::vector<Hover> locked = {
      {"survival", survivalLocked, "Survival \n Fight randomly generated waves with 1 hp"},
      {"bosses", "", "Bosses \n Fight all 30 bosses back to back!"},
      {"endurance", enduranceLocked, "Endurance \n See if you can survive all 15 levels in a row"},
      {"noshop", "", "Arcade \n This game is more like a classic arcade mode"},
  };
  for (const auto& c : locked) {
    g.menu_Extras->child(c.button)->fireOver();
    EXPECT_EQ(unlock(), c.unlock) << c.button;
    EXPECT_EQ(extrasInfo().rfind(c.infoStart, 0), 0u) << c.button << ": " << extrasInfo();
  }
  // The loop ended on noshop, so its text is still showing and can be compared in full.
  EXPECT_EQ(extrasInfo(),
            "Arcade \n This game is more like a classic arcade mode: with smoother transitions between levels and "
            "you don't have to bother buying upgrades. Your upgrades will be chosen based on your initial ship "
            "choice. You will receive a 'Purples' card at lvl 2 and a 'Dodger' card at lvl 3.");

  // Unlocked, the same hovers clear the lock line.
  g.menu_Extras->child("survival")->fireOver();
  // The flags are set directly while the menu stays open: the hover has to read them at that
  // moment, not remember what they were when the menu opened. The hover just before put the lock
  // message up, so there is something to clear.
  g.medMode2 = true;
  g.medMode4 = true;
  g.menu_Extras->child("survival")->fireOver();
  EXPECT_EQ(unlock(), "");
  g.menu_Extras->child("endurance")->fireOver();
  EXPECT_EQ(unlock(), "");
}

// A click path and the one menu that must be open at its end, given as a pointer to the `GameRoot`
// member that holds it.
struct BackCase {
  const char* name;
  std::vector<std::string> clicks;
  plat::ClipPtr GameRoot::*opens;
  int sounds;  // "click"s queued; a difficulty choice queues two
};

TEST(MenuTransitions, BackButtonsLeadWhereTheyShould) {
  // The back button of the difficulty menu depends on the mode: normal returns to the main menu,
  // bosses and arcade to extras. For the sounds, "level back" adds up to 5: one for start, two for
  // hard, one for the ship and one for back.
  const std::vector<BackCase> cases = {
      {"difficulty back in normal mode", {"menu_Main.start", "menu_Difficulty.back"}, &GameRoot::menu_Main, 2},
      {"difficulty back in bosses", {"menu_Main.extras", "menu_Extras.bosses", "menu_Difficulty.back"},
       &GameRoot::menu_Extras, 3},
      {"difficulty back in arcade", {"menu_Main.extras", "menu_Extras.noshop", "menu_Difficulty.back"},
       &GameRoot::menu_Extras, 3},
      {"guide and its back", {"menu_Main.start", "menu_Difficulty.guide", "menu_Guide.back"},
       &GameRoot::menu_Difficulty, 3},
      {"guide", {"menu_Main.start", "menu_Difficulty.guide"}, &GameRoot::menu_Guide, 2},
      {"ship back", {"menu_Main.start", "menu_Difficulty.hard", "menu_Ship.back"}, &GameRoot::menu_Difficulty, 4},
      {"level back", {"menu_Main.start", "menu_Difficulty.hard", "menu_Ship.ship1", "menu_Level.back"},
       &GameRoot::menu_Ship, 5},
      {"extras back", {"menu_Main.extras", "menu_Extras.back"}, &GameRoot::menu_Main, 2},
      {"medals", {"menu_Main.medals"}, &GameRoot::menu_Medals, 1},
      {"scores", {"menu_Main.scores"}, &GameRoot::menu_Scores, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    clickAll(h, c.clicks);
    GameRoot& g = h.game();
    EXPECT_TRUE(g.*c.opens);
    EXPECT_TRUE(g.inAnyMenu);
    // Together with the pointer check this shows that the menus left behind were also taken off
    // the stage.
    EXPECT_EQ(menusOnStage(h), 1) << "exactly one menu open";
    EXPECT_EQ(clicksQueued(g), c.sounds);
    EXPECT_FALSE(g.player);
  }
}

TEST(MenuTransitions, ADifficultyChoiceQueuesTheClickTwice) {
  GameHarness h;
  ASSERT_TRUE(h.click("menu_Main.start"));
  // Drops the sound of the start button so that only the difficulty choice is counted.
  h.game().soundsList.clear();
  ASSERT_TRUE(h.click("menu_Difficulty.medium"));
  EXPECT_EQ(h.game().soundsList, (std::vector<std::string>{"click", "click"}));
}

TEST(MenuTransitions, ScoreIsZeroedByTheMenusThatSaySo) {
  struct Case { const char* name; std::vector<std::string> clicks; bool zeroes; };
  const std::vector<Case> cases = {
      {"difficulty keeps", {"menu_Main.start"}, false},
      {"extras keeps", {"menu_Main.extras"}, false},
      {"guide zeroes", {"menu_Main.start", "menu_Difficulty.guide"}, true},
      {"ship zeroes", {"menu_Main.start", "menu_Difficulty.easy"}, true},
      {"level zeroes", {"menu_Main.start", "menu_Difficulty.easy", "menu_Ship.ship1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    // All clicks but the last run first, and the score is planted after them. The menus on the way
    // can zero it too, so a score set at the start would not show which menu did it. For a single
    // click this list is empty.
    std::vector<std::string> first(c.clicks.begin(), c.clicks.end() - 1);
    clickAll(h, first);
    h.game().playerScore = 1234;
    h.game().scoreCounter = 56;
    ASSERT_TRUE(h.click(c.clicks.back()));
    EXPECT_EQ(h.game().playerScore, c.zeroes ? 0u : 1234u);
    EXPECT_EQ(h.game().scoreCounter, c.zeroes ? 0 : 56);
  }
}

TEST(MenuHandlers, AClosedMenuLeavesNoLiveControls) {
  GameHarness h;
  GameRoot& g = h.game();
  ASSERT_TRUE(h.click("menu_Main.start"));
  // Held so that the old clip and its buttons can still be reached after the game has cleared its
  // own pointer.
  const plat::ClipPtr difficulty = g.menu_Difficulty;
  ASSERT_TRUE(h.click("menu_Difficulty.easy"));
  ASSERT_FALSE(g.menu_Difficulty);
  EXPECT_FALSE(difficulty->onStage());
  // Tries every button, including the one that closed the menu. Easy is followed by four other
  // difficulties, so a click handler still alive on one of those would change `gameDifficulty` and
  // fail the last check.
  for (const char* b : {"guide", "back", "easy", "medium", "hard", "crazy", "quorvel"}) {
    auto btn = difficulty->child(b);
    EXPECT_FALSE(btn->hasClick()) << b;
    // Read before the hover, since a handler still in place would overwrite the text.
    const std::string before = difficulty->child("infoText")->text;
    btn->fireOver();
    btn->fireClick();
    EXPECT_EQ(difficulty->child("infoText")->text, before) << b << ": pointer-over still wired";
  }
  // The stale difficulty buttons changed nothing: still on the ship menu with Easy.
  EXPECT_TRUE(g.menu_Ship);
  EXPECT_EQ(g.gameDifficulty, difEasy);
}

}  // namespace

namespace {

// The title animation plays its own explosion once per opening of the main menu.
TEST(MainMenu, TitleExplosionIsSilentWhileSoundEffectsAreOff) {
  for (bool mute : {false, true}) {
    SCOPED_TRACE(mute ? "muted" : "sound on");
    GameHarness h;
    // Set before the main menu is reopened, so the new title animation runs under this setting
    // from its first frame.
    h.game().muteS = mute;
    ASSERT_TRUE(h.click("menu_Main.extras"));
    ASSERT_TRUE(h.click("menu_Extras.back"));  // a fresh title animation
    // Forgets the sounds made on the way here, leaving only what the next 60 ticks play.
    h.platform().sound.clearCalls();
    h.tick(60);
    int booms = 0;
    // Other sounds may play in either case; only the explosion is counted, and it must come
    // exactly once with sound on.
    for (const auto& s : h.sounds()) booms += s == "s_Boom";
    EXPECT_EQ(booms, mute ? 0 : 1);
  }
}

}  // namespace

namespace {

// The pages are children of a single guide menu and are switched by their visibility, so turning
// them must neither close the menu nor open another.
TEST(GuideMenu, TurnsItsOwnPagesAndOnlyBackLeaves) {
  GameHarness h;
  GameRoot& g = h.game();
  ASSERT_TRUE(h.click("menu_Main.start"));
  ASSERT_TRUE(h.click("menu_Difficulty.guide"));
  // Fetches the page through `menu_Guide` each time, so the guide has to be open whenever it is
  // called.
  auto page = [&](const char* p) { return g.menu_Guide->child(p)->visible; };
  EXPECT_TRUE(page("page1"));
  EXPECT_FALSE(page("page2"));
  ASSERT_TRUE(h.click("menu_Guide.next"));
  EXPECT_FALSE(page("page1"));
  EXPECT_TRUE(page("page2"));
  ASSERT_TRUE(h.click("menu_Guide.prev"));
  EXPECT_TRUE(page("page1"));
  EXPECT_TRUE(g.menu_Guide) << "turning pages stays on the guide";
}

}  // namespace
