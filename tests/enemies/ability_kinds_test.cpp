// Every kind of the ability list reaches the player: it has its body at every grade a table
// can name, and survival's roll can give it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/registry.hpp"
#include "data/ability_kinds.hpp"
#include "platform/headless/headless_platform.hpp"
#include "support/game_harness.hpp"

namespace {

using abilities::AbilityKind;
using abilities::kAbilityKinds;

// Something is drawn in the clip or below it (the laser draws its hull in a child).
bool drawsSomething(const plat::Clip& c) {
  if (!c.graphics().commands().empty()) return true;
  for (const auto& child : c.children())
    if (drawsSomething(*child)) return true;
  return false;
}

TEST(AbilityKinds, EveryKindHasItsBodyAtEveryGrade) {
  plat::HeadlessPlatform hp;
  assets::registerAllClips(hp.library);
  for (const AbilityKind& k : kAbilityKinds) {
    for (int grade = 1; grade <= 9; ++grade) {
      const std::string cls = "sEnemy_" + std::to_string(k.code) + "_" + std::to_string(grade);
      SCOPED_TRACE(std::string(k.name) + " as " + cls);
      ASSERT_TRUE(hp.library.has(cls)) << "no body drawn for this kind (assets/enemies.cpp)";
      EXPECT_TRUE(drawsSomething(*hp.library.create(cls)));
    }
  }
}

TEST(AbilityKinds, SurvivalRollsEveryKindAndNoOther) {
  GameHarness h;
  GameRoot& g = h.game();
  g.gameMode = modeSurvival;
  g.currentLevel = 1;
  std::set<int> rolled;
  for (int seed = 1; seed <= 30; ++seed) {
    h.seed(static_cast<std::uint64_t>(seed));
    g.difMoney = 1;
    g.genLevel_2();
    for (const EnemyType& t : g.enemies_99_2) {
      if (t.specialCode == 0) continue;
      const int code = t.specialCode / 10;
      EXPECT_NE(abilities::kindOf(code), nullptr) << "rolled code " << code << ", which no kind holds";
      rolled.insert(code);
    }
  }
  for (const AbilityKind& k : kAbilityKinds) EXPECT_EQ(rolled.count(k.code), 1u) << k.name << " never rolls";
}

}  // namespace
