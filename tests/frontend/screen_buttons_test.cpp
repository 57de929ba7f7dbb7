// Every screen a player meets, walked by presses: each button it shows must take a press at its
// centre, whatever dims, backings, panels, banners and flashes are drawn over or around it, and
// nothing that is no button may take one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

class ScreenButtons : public ::testing::Test {
 protected:
  GameHarness h;
  GameRoot& g = h.game();

  static bool shown(const plat::Clip* c) {
    for (; c; c = c->parent())
      if (!c->visible || !(c->alpha > 0)) return false;
    return true;
  }
  static void buttonsIn(const plat::ClipPtr& c, const std::string& path, std::vector<std::string>& out) {
    for (const auto& k : c->children()) {
      if (k->name.empty()) continue;
      const std::string p = path + "." + k->name;
      if (k->hasClick()) out.push_back(p);
      buttonsIn(k, p, out);
    }
  }

  // Each button of the screen at `path` that a finger can reach (shown, its centre on the
  // field) is the one a press at its centre lands on.
  void expectButtonsAnswer(const std::string& path) {
    SCOPED_TRACE(path);
    auto screen = h.find(path);
    ASSERT_TRUE(screen) << "not on the display";
    std::vector<std::string> buttons;
    buttonsIn(screen, path, buttons);
    int reachable = 0;
    for (const auto& b : buttons) {
      auto c = h.find(b);
      double x, y;
      GameHarness::centreOf(*c, x, y);
      if (!shown(c.get()) || x < 0 || x > plat::Stage::kWidth || y < 0 || y > plat::Stage::kHeight) continue;
      ++reachable;
      auto top = h.platform().stage.buttonAt(x, y);
      EXPECT_EQ(top, c) << b << " at (" << x << ", " << y << ") gives the press to "
                        << (top ? top->name : std::string("nothing"));
    }
    EXPECT_GT(reachable, 0) << "no button to press";
  }
  // Wherever the finger lands, it reaches a button with something to do, or no button.
  void expectNothingElseTakesAPress() {
    for (double y = 2; y < plat::Stage::kHeight; y += 8)
      for (double x = 2; x < plat::Stage::kWidth; x += 8) {
        auto top = h.platform().stage.buttonAt(x, y);
        if (top) {
          EXPECT_TRUE(top->hasClick()) << "\"" << top->name << "\" takes a press at " << x << ", " << y;
        }
      }
  }

  void tapAll(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
      ASSERT_TRUE(h.tap(p));
      h.tick();
    }
  }
  // A special started as a player starts one, by a press with the adrenaline it needs; most
  // are drawn over the HUD.
  void special(double adrenaline) {
    for (int i = 0; i < 1500 && g.addActive; ++i) h.tick();  // the last one is over
    g.playerAdd = adrenaline;
    h.press(g.player->x, g.player->y);
    h.release(g.player->x, g.player->y);
    h.tick(6);
    ASSERT_TRUE(g.addActive);
    ASSERT_TRUE(g.addClip);
  }
  void winLevel() {
    g.levelDone = true;  // as a main boss's death sets it
    g.levelDoneTicks = 0;
    for (int i = 0; i < 100 && !g.menu_End; ++i) h.tick();
    ASSERT_TRUE(g.menu_End);
    h.tick(30);  // the tally has faded in
  }
};

TEST_F(ScreenButtons, EveryButtonOfEveryScreenAnswersAPressAtItsCentre) {
  struct Step {
    const char* what;
    std::function<void()> go;
    std::vector<std::string> screens;
  };
  const std::vector<Step> walk = {
      {"main menu", [] {}, {"menu_Main"}},
      {"medals", [&] { tapAll({"menu_Main.medals"}); }, {"menu_Medals"}},
      {"statistics", [&] { tapAll({"menu_Medals.stats"}); }, {"menu_Stats"}},
      {"score boards", [&] { tapAll({"menu_Stats.back", "menu_Medals.back", "menu_Main.scores"}); }, {"menu_Scores"}},
      {"extras", [&] { tapAll({"menu_Scores.back", "menu_Main.extras"}); }, {"menu_Extras"}},
      {"difficulty", [&] { tapAll({"menu_Extras.back", "menu_Main.start"}); }, {"menu_Difficulty"}},
      {"guide", [&] { tapAll({"menu_Difficulty.guide"}); }, {"menu_Guide"}},
      {"ships", [&] { tapAll({"menu_Guide.back", "menu_Difficulty.easy"}); }, {"menu_Ship"}},
      {"episodes", [&] { tapAll({"menu_Ship.ship1"}); }, {"menu_Level"}},
      {"play", [&] { tapAll({"menu_Level.ep1But"}); h.passGate(); }, {"hud"}},
      {"shield", [&] { special(200); }, {"hud"}},
      {"slow motion", [&] { special(400); }, {"hud"}},
      {"strike", [&] { special(600); }, {"hud"}},
      {"pause", [&] { tapAll({"hud.stopbtn"}); }, {"menu_Pause", "hud"}},
      {"quit asked", [&] { tapAll({"menu_Pause.quit"}); }, {"menu_Pause", "hud"}},
      {"countdown", [&] { tapAll({"menu_Pause.cancelB", "menu_Pause.resume"}); }, {"hud"}},
      {"tally", [&] { h.tick(60); winLevel(); }, {"hud"}},
      {"pause over the tally", [&] { tapAll({"hud.stopbtn"}); }, {"menu_Pause", "hud"}},
      {"shop",
       [&] {
         tapAll({"hud.stopbtn"});
         for (int i = 0; i < 600 && !g.menu_Shop; ++i) h.tick();
         ASSERT_TRUE(g.menu_Shop);
       },
       {"menu_Shop"}},
      {"game over",
       [&] {
         tapAll({"menu_Shop.next"});
         h.passGate();
         g.playerLives = 0;
         g.playerHealth = 0;
         for (int i = 0; i < 300 && !g.menu_GameOver; ++i) h.tick();
       },
       {"menu_GameOver"}},
      {"game won",
       [&] {
         tapAll({"menu_GameOver.back", "menu_Main.start", "menu_Difficulty.easy", "menu_Ship.ship1",
                 "menu_Level.ep1But"});
         h.passGate();
         g.currentLevel = 5;  // the episode's last level
         winLevel();
         for (int i = 0; i < 600 && !g.menu_GameWon; ++i) h.tick();
       },
       {"menu_GameWon"}},
  };
  for (const auto& step : walk) {
    SCOPED_TRACE(step.what);
    step.go();
    if (HasFatalFailure()) return;
    for (const auto& s : step.screens) expectButtonsAnswer(s);
    expectNothingElseTakesAPress();
  }
}

}  // namespace
