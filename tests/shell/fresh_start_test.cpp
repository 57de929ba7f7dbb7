// What starts afresh with each level and each game, played as a player plays: the tally, the
// shop, the next level, a quit, a second game and its game over, through the real main loop
// and real presses. Each value is spoiled just before the step that must reset it, so a reset
// dropped anywhere shows as the spoiled value carried on (and into the save record).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "shell/save_record.hpp"
#include "support/game_harness.hpp"

namespace {
using plat::Value;

struct Fresh {
  Fresh(std::string n, std::function<void(GameRoot&)> s, std::function<bool(const GameRoot&)> f)
      : name(std::move(n)), spoil(std::move(s)), isFresh(std::move(f)) {}
  std::string name;
  std::function<void(GameRoot&)> spoil;
  std::function<bool(const GameRoot&)> isFresh;
  int slot = -1;  // the record slot that mirrors it
  std::optional<Value> stored;
};

Value valueOf(int v) { return Value::ofWhole(v); }
Value valueOf(bool v) { return Value::ofBool(v); }
Value valueOf(double v) { return Value::ofReal(v); }

template <class T, class Group>
Fresh field(const char* name, T Group::*m, std::type_identity_t<T> spoiled, std::type_identity_t<T> fresh) {
  Fresh f{name, [=](GameRoot& g) { g.*m = spoiled; }, [=](const GameRoot& g) { return g.*m == fresh; }};
  for (int i = 0; i < save::kSlots; ++i)
    if (save::kSlotDefs[i].field == name) {
      f.slot = i;
      f.stored = valueOf(fresh);
    }
  return f;
}

// Set afresh by every level's clean-up.
std::vector<Fresh> perLevel() {
  return {
      field("statHitLevel", &GameRoot::statHitLevel, true, false),
      field("statAddLevel", &GameRoot::statAddLevel, 11, 0),
      field("statKillsLevel", &GameRoot::statKillsLevel, 12, 0),
      field("statPowers", &GameRoot::statPowers, 13, 0),
      field("statComboLevel", &GameRoot::statComboLevel, 14, 0),
      field("statEnemyCount", &GameRoot::statEnemyCount, 15, 0),
      field("comboCount", &GameRoot::comboCount, 16, 0),
      field("comboTimer", &GameRoot::comboTimer, 3, 40),
      // A load runs the HUD once, whose decay leaves the tension at 1 and its clock at 1.
      {"playerTension", [](GameRoot& g) { g.playerTension = g.playerTensionLast = 17; },
       [](const GameRoot& g) { return g.playerTension <= 1 && g.playerTensionLast <= 1; }},
      {"tensionLoss", [](GameRoot& g) { g.tensionLoss = 19; }, [](const GameRoot& g) { return g.tensionLoss <= 1; }},
      field("playerAdd", &GameRoot::playerAdd, 20.5, 0.0),
      field("scoreAdd", &GameRoot::scoreAdd, 21, 0),
      field("shakeTicks", &GameRoot::shakeTicks, 22, 0),
      field("hitDelay", &GameRoot::hitDelay, 23, 0),
      field("cardHeartTicks", &GameRoot::cardHeartTicks, 24, 0),
      field("slowTimer", &GameRoot::slowTimer, 25, 0),
      field("wTimer", &GameRoot::wTimer, 26, 0),
      field("bossSlowTicks", &GameRoot::bossSlowTicks, 27, 0),
      field("bossTicks", &GameRoot::bossTicks, 28, 0),
      field("bossDelayMod", &GameRoot::bossDelayMod, 2.5, 1.0),
      field("bossOnMod", &GameRoot::bossOnMod, 3.5, 1.0),
      field("bRed", &GameRoot::bRed, 29, 0),
      field("lHudFade", &GameRoot::lHudFade, 0.5, 1.0),
      field("absorbBullets", &GameRoot::absorbBullets, true, false),
      field("weaponsOff", &GameRoot::weaponsOff, true, false),
      field("playerHit", &GameRoot::playerHit, true, false),
      field("pauseSpawn", &GameRoot::pauseSpawn, true, false),
      field("addType", &GameRoot::addType, 3, static_cast<int>(addShield)),
      {"playerHealth at its maximum", [](GameRoot& g) { g.playerHealth = 1; },
       [](const GameRoot& g) { return g.playerHealth == g.playerHealthMax; }},
  };
}

// Set afresh by every new game, besides what every level's clean-up sets.
std::vector<Fresh> perGame() {
  return {
      field("statHitGame", &GameRoot::statHitGame, true, false),
      field("statAddGame", &GameRoot::statAddGame, 31, 0),
      field("statComboGame", &GameRoot::statComboGame, 32, 0),
      field("difRate", &GameRoot::difRate, 2.5, 1.0),
      field("difAmt", &GameRoot::difAmt, 0.5, 0.0),
      field("difHp", &GameRoot::difHp, 3.5, 1.0),
      field("difMoney", &GameRoot::difMoney, 4.5, 1.0),
      field("gameDifficulty", &GameRoot::gameDifficulty, 4, static_cast<int>(difEasy)),
      field("currentStage", &GameRoot::currentStage, 2, 1),
      field("currentLevel", &GameRoot::currentLevel, 3, 1),
      field("slotOff", &GameRoot::slotOff, 2, 1),
      field("controlMode", &GameRoot::controlMode, 2, 1),
      field("weaponType", &GameRoot::weaponType, 3, static_cast<int>(wepShuriken)),
      field("weaponLevel", &GameRoot::weaponLevel, 4, 1),
      field("wingType", &GameRoot::wingType, 3, static_cast<int>(wingmanLaser)),
      field("wingLevel", &GameRoot::wingLevel, 3, 1),
      field("weaponMax", &GameRoot::weaponMax, 5, 2),
      field("wRate", &GameRoot::wRate, 4, 1),
      field("wSpeed", &GameRoot::wSpeed, 3, 1),
      field("wSpread", &GameRoot::wSpread, 2, 1),
      field("slt1", &GameRoot::slt1, 3, 1),
      field("slt2", &GameRoot::slt2, 7, 6),
      field("slt3", &GameRoot::slt3, 8, 16),
      field("ranPow", &GameRoot::ranPow, 5, 0),
      field("playerHealthMax", &GameRoot::playerHealthMax, 9, 5),
      field("playerSpeed", &GameRoot::playerSpeed, 15, 12),
      field("playerMoney", &GameRoot::playerMoney, 555, 0),
      field("scoreMult", &GameRoot::scoreMult, 2.5, 1.03293),
      field("displayScore", &GameRoot::displayScore, 77, 0),
      field("displayMult", &GameRoot::displayMult, 78, 0),
      field("displayMoney", &GameRoot::displayMoney, 79, 0),
      field("gameTimeTicks", &GameRoot::gameTimeTicks, 17, 0),
      field("cardMagnet", &GameRoot::cardMagnet, true, false),
      field("cardLaser", &GameRoot::cardLaser, true, false),
      {"cards", [](GameRoot& g) { g.cards[2][3] = 2; },
       [](const GameRoot& g) {
         for (const auto& row : g.cards)
           for (int level : row)
             if (level != 0) return false;
         return true;
       }},
      {"weaponLevels", [](GameRoot& g) { g.weaponLevels[2] = {4, 4, 4}; },
       [](const GameRoot& g) { return g.weaponLevels[2].wRate == 1 && g.weaponLevels[2].wSpeed == 1 && g.weaponLevels[2].wSpread == 1; }},
  };
}

std::vector<Fresh> both() {
  auto all = perLevel();
  for (auto& f : perGame()) all.push_back(std::move(f));
  return all;
}

class FreshStart : public ::testing::Test {
 protected:
  GameHarness h{GameHarness::seeded(11)};
  GameRoot& g = h.game();

  void spoil(const std::vector<Fresh>& rows) {
    for (const auto& f : rows) f.spoil(g);
  }
  void expectFresh(const std::vector<Fresh>& rows, const char* where) {
    SCOPED_TRACE(where);
    const auto rec = h.record();
    ASSERT_EQ(rec.size(), static_cast<size_t>(save::kSlots));
    for (const auto& f : rows) {
      EXPECT_TRUE(f.isFresh(g)) << f.name << " carried on";
      if (f.slot >= 0) {
        EXPECT_EQ(rec[f.slot], *f.stored) << f.name << " in the record";
      }
    }
  }
  template <class Pred>
  void tickUntil(Pred done, int limit, const char* what) {
    for (int i = 0; i < limit && !done(); ++i) h.tick();
    ASSERT_TRUE(done()) << what;
  }
  void startGame() {
    h.chooseFirstLevel();
    h.tick();
  }
  // Enemies gone and the script held, so nothing dies in the clean-up to count again.
  void emptyField() {
    for (const Enemy& e : g.enemies)
      if (e.clip) e.clip->removeFromParent();
    g.enemies.clear();
  }
};

TEST_F(FreshStart, PerLevelAndPerGameValuesAcrossTallyShopQuitAndGameOver) {
  startGame();
  h.passGate();

  // Level 1 won: the values are spoiled on the tally's last tick before it goes on.
  g.levelDone = true;
  g.levelDoneTicks = 0;
  tickUntil([&] { return g.levelDoneTicks >= 290; }, 400, "the tally did not run to its end");
  ASSERT_TRUE(g.inMenu_End);
  emptyField();
  spoil(perLevel());
  tickUntil([&] { return g.menu_Shop != nullptr; }, 20, "the shop did not open after the tally");
  expectFresh(perLevel(), "the shop after level 1");
  ASSERT_TRUE(h.tap("menu_Shop.next"));
  ASSERT_EQ(g.currentLevel, 2);
  expectFresh(perLevel(), "level 2 loaded");
  h.passGate();

  // A quit from level 2 back to the main menu.
  ASSERT_TRUE(h.tap("hud.stopbtn"));
  ASSERT_TRUE(h.tap("menu_Pause.quit"));
  emptyField();
  spoil(both());
  ASSERT_TRUE(h.tap("menu_Pause.confirmB"));
  h.tick(5);
  ASSERT_TRUE(g.menu_Main);
  expectFresh(both(), "the main menu after a quit");

  // A second game, lost: the spoiled values go through the death sequence's own clean-up.
  startGame();
  expectFresh(perLevel(), "the second game's first level loaded");
  h.passGate();
  g.playerLives = 0;
  g.playerHealth = 0;
  tickUntil([&] { return g.playerDead && g.playerDeadTicks >= 120; }, 400, "the ship did not die");
  emptyField();
  spoil(both());
  g.playerLives = 0;
  g.playerHealth = 0;
  tickUntil([&] { return g.menu_GameOver != nullptr; }, 20, "no game over");
  expectFresh(both(), "the game over screen");
  ASSERT_TRUE(h.tap("menu_GameOver.back"));
  h.tick(5);
  expectFresh(both(), "the main menu after a game over");
}

}  // namespace
