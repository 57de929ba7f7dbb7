// Which field each slot of the save record holds, pinned against the record's layout: a save
// and a load that shared a crossed slot map would still round-trip, so each direction is
// checked on its own against this table.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "shell/save_record.hpp"
#include "support/game_harness.hpp"

namespace {
using plat::Value;
using Field = std::variant<std::monostate, int GameRoot::*, bool GameRoot::*, double GameRoot::*>;

// The record's layout, slot by slot, each with the field it holds.
struct Slot {
  const char* name;
  Field field;  // monostate: the name, carried over and never loaded
};

const Slot kLayout[save::kSlots] = {
    {"statEp1", &GameRoot::statEp1},
    {"statEp2", &GameRoot::statEp2},
    {"statEp3", &GameRoot::statEp3},
    {"statHitTimes", &GameRoot::statHitTimes},
    {"statHitLevel", &GameRoot::statHitLevel},
    {"statHitGame", &GameRoot::statHitGame},
    {"statHitAllEps", &GameRoot::statHitAllEps},
    {"statHitEp1", &GameRoot::statHitEp1},
    {"statHitEp2", &GameRoot::statHitEp2},
    {"statHitEp3", &GameRoot::statHitEp3},
    {"statAddLevel", &GameRoot::statAddLevel},
    {"statAddGame", &GameRoot::statAddGame},
    {"statAddAll", &GameRoot::statAddAll},
    {"statAddNone", &GameRoot::statAddNone},
    {"statScrape", &GameRoot::statScrape},
    {"statWep", &GameRoot::statWep},
    {"statWing", &GameRoot::statWing},
    {"statLaser", &GameRoot::statLaser},
    {"statComboLevel", &GameRoot::statComboLevel},
    {"statComboGame", &GameRoot::statComboGame},
    {"statComboAll", &GameRoot::statComboAll},
    {"statCloseAll", &GameRoot::statCloseAll},
    {"statKillsLevel", &GameRoot::statKillsLevel},
    {"statKillsAll", &GameRoot::statKillsAll},
    {"statEnemyCount", &GameRoot::statEnemyCount},
    {"statPowers", &GameRoot::statPowers},
    {"statPow", &GameRoot::statPow},
    {"statMult", &GameRoot::statMult},
    {"playerName", std::monostate{}},
    {"muteS", &GameRoot::muteS},
    {"muteM", &GameRoot::muteM},
    {"blackBg", &GameRoot::blackBg},
    {"screenShake", &GameRoot::screenShake},
    {"hitBox", &GameRoot::hitBox},
    {"gameQ", &GameRoot::gameQ},
    {"oneCol", &GameRoot::oneCol},
    {"extraFx", &GameRoot::extraFx},
    {"tBullets", &GameRoot::tBullets},
    {"autoFire", &GameRoot::autoFire},
    {"wingAutoFire", &GameRoot::wingAutoFire},
    {"statEp1h", &GameRoot::statEp1h},
    {"statEp2h", &GameRoot::statEp2h},
    {"statEp3h", &GameRoot::statEp3h},
    {"mVol", &GameRoot::mVol},
};

// Which of the six episode-best slots this is (-1 for any other): they hold difficulties.
int episodeRank(int slot) {
  static constexpr int kEpisodeSlots[] = {0, 1, 2, 40, 41, 42};
  for (int i = 0; i < 6; ++i)
    if (kEpisodeSlots[i] == slot) return i;
  return -1;
}

// Round `round` gives every number slot its own value, and every flag bit `round % 6` of its
// slot number (inverted in the second six rounds), so any two flag slots differ in some round.
Value valueFor(int slot, int round) {
  return std::visit(
      [&](auto f) -> Value {
        using F = decltype(f);
        // An episode's best is a difficulty, 0 to 5: the six such slots take six distinct ones.
        if constexpr (std::is_same_v<F, int GameRoot::*>)
          return Value::ofWhole(episodeRank(slot) >= 0 ? (episodeRank(slot) + round) % 6 : 1000 * (round + 1) + slot);
        else if constexpr (std::is_same_v<F, double GameRoot::*>) return Value::ofReal(round + slot + 0.25);
        else if constexpr (std::is_same_v<F, bool GameRoot::*>)
          return Value::ofBool((((slot >> (round % 6)) & 1) != 0) != (round >= 6));
        else return Value::ofText("Pilot " + std::to_string(round));
      },
      kLayout[slot].field);
}

void setField(GameRoot& g, int slot, const Value& v) {
  std::visit(
      [&](auto f) {
        using F = decltype(f);
        if constexpr (std::is_same_v<F, int GameRoot::*>) g.*f = static_cast<int>(v.whole);
        else if constexpr (std::is_same_v<F, double GameRoot::*>) g.*f = v.real;
        else if constexpr (std::is_same_v<F, bool GameRoot::*>) g.*f = v.flag;
      },
      kLayout[slot].field);
}

Value fieldValue(const GameRoot& g, int slot) {
  return std::visit(
      [&](auto f) -> Value {
        using F = decltype(f);
        if constexpr (std::is_same_v<F, int GameRoot::*>) return Value::ofWhole(g.*f);
        else if constexpr (std::is_same_v<F, double GameRoot::*>) return Value::ofReal(g.*f);
        else if constexpr (std::is_same_v<F, bool GameRoot::*>) return Value::ofBool(g.*f);
        else return Value{};
      },
      kLayout[slot].field);
}

constexpr int kRounds = 12;

TEST(SaveRecordSlots, TheRecordNamesEachSlotAsTheLayoutDoes) {
  for (int i = 0; i < save::kSlots; ++i) {
    EXPECT_EQ(save::kSlotDefs[i].field, kLayout[i].name) << "slot " << i;
    EXPECT_EQ(save::defaultSlot(i).kind, valueFor(i, 0).kind) << kLayout[i].name;
  }
}

TEST(SaveRecordSlots, EachFieldIsSavedIntoTheSlotOfItsName) {
  GameHarness h;
  GameRoot& g = h.game();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < save::kSlots; ++i) setField(g, i, valueFor(i, round));
    g.saveSo();
    const auto rec = h.record();
    ASSERT_EQ(rec.size(), static_cast<size_t>(save::kSlots));
    for (int i = 0; i < save::kSlots; ++i) {
      if (!std::holds_alternative<std::monostate>(kLayout[i].field)) {
        EXPECT_EQ(rec[i], valueFor(i, round)) << kLayout[i].name;
      }
    }
  }
}

TEST(SaveRecordSlots, EachFieldIsLoadedFromTheSlotOfItsName) {
  GameHarness h;
  GameRoot& g = h.game();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Value> rec(save::kSlots);
    for (int i = 0; i < save::kSlots; ++i) rec[i] = valueFor(i, round);
    ASSERT_TRUE(h.store().set(save::kEntry, Value::ofList(rec)));
    g.loadSo();
    for (int i = 0; i < save::kSlots; ++i) {
      if (std::holds_alternative<std::monostate>(kLayout[i].field)) continue;
      EXPECT_EQ(fieldValue(g, i), valueFor(i, round)) << kLayout[i].name;
    }
    // The name is carried by the next write as it was stored.
    g.saveSo();
    EXPECT_EQ(h.record()[save::kNameSlot], valueFor(save::kNameSlot, round));
  }
  EXPECT_TRUE(h.platform().memoryStore()->keptOriginals(save::kStoreName).empty());
}

}  // namespace

namespace {

// A slot takes what its field can hold and play can leave in it (counts from none, an
// episode's best up to the top difficulty), up to the last value; one past, the slot loads
// its default and the original is kept.
TEST(SaveRecordSlots, EachSlotLimitAtItsValueAndOneStepEitherSide) {
  constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
  const std::string name(save::kMaxNameBytes, 'n');
  struct Case {
    const char* what;
    int slot;
    Value stored;
    bool loads;
  };
  const Case cases[] = {
      {"a count below the top", 23, Value::ofWhole(top - 1), true},
      {"the top count", 23, Value::ofWhole(top), true},
      {"past the top", 23, Value::ofWhole(top + 1), false},
      {"a count of one", 23, Value::ofWhole(1), true},
      {"a count of none", 23, Value::ofWhole(0), true},
      {"a count below none", 23, Value::ofWhole(-1), false},
      {"an episode's best below the top difficulty", 0, Value::ofWhole(4), true},
      {"an episode's best at the top difficulty", 0, Value::ofWhole(5), true},
      {"an episode's best past it", 0, Value::ofWhole(6), false},
      {"an option above the bottom whole number", 34, Value::ofWhole(bottom + 1), true},
      {"an option at the bottom whole number", 34, Value::ofWhole(bottom), true},
      {"an option past the bottom", 34, Value::ofWhole(bottom - 1), false},
      {"a name a byte shorter than the longest", save::kNameSlot, Value::ofText(name.substr(1)), true},
      {"the longest name", save::kNameSlot, Value::ofText(name), true},
      {"a name a byte too long", save::kNameSlot, Value::ofText(name + "n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness::Options opt;
    opt.prepareStore = [&](plat::Record& r) {
      auto rec = save::defaultRecord();
      rec[c.slot] = c.stored;
      r.set(save::kEntry, Value::ofList(rec));
    };
    GameHarness h(opt);
    EXPECT_EQ(h.record()[c.slot], c.loads ? c.stored : save::defaultSlot(c.slot));
    EXPECT_EQ(h.platform().memoryStore()->keptOriginals(save::kStoreName).size(), c.loads ? 0u : 1u);
  }
}

}  // namespace
