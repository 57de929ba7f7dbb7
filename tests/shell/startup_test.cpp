// Start-up: the store, the record it leaves, the first game's values, the device keys.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/save_record.hpp"
#include "support/game_harness.hpp"

namespace {
using plat::Value;

// The record a fresh store holds after start-up, as the save table gives it, except that the
// first main menu's new game has already cleared the hit flags of level and game.
std::vector<Value> expectedFreshRecord() {
  auto W = Value::ofWhole;
  auto B = Value::ofBool;
  auto R = Value::ofReal;
  return {W(0), W(0), W(0), W(0), B(false), B(false), B(true), B(true), B(true), B(true),
          W(0), W(0), W(0), B(false), R(0), B(false), B(false), R(0), W(0), W(0),
          W(0), W(0), W(0), W(0), W(0), W(0), B(false), W(0), Value::ofText("No Name"), B(false),
          B(false), B(false), B(false), B(false), W(2), B(false), B(true), B(false), B(true), B(true),
          W(0), W(0), W(0), R(0)};
}

void expectWellTyped(const std::vector<Value>& rec) {
  ASSERT_EQ(rec.size(), 44u);
  for (int i = 0; i < 44; ++i)
    EXPECT_EQ(rec[i].kind, save::kSlotDefs[i].kind) << "slot " << i << " (" << save::kSlotDefs[i].field << ")";
}
}  // namespace

TEST(StartUp, EmptyStoreEndsWithTheFullRecordAfterTheMenusTwoWrites) {
  GameHarness h;
  EXPECT_EQ(h.record(), expectedFreshRecord());
  // Filled once, then written by the new game's reset and by the main menu itself.
  EXPECT_EQ(h.platform().memoryStore()->writeCount(), 3);
  // The fresh defaults were loaded before that: the options stand at theirs.
  EXPECT_EQ(h.game().gameQ, 2);
  EXPECT_TRUE(h.game().extraFx);
  EXPECT_TRUE(h.game().autoFire);
}

TEST(StartUp, StoredRecordIsLoadedNeverRefilledAndItsNameSurvivesEveryWrite) {
  GameHarness::Options opt;
  opt.prepareStore = [](plat::Record& r) {
    auto rec = save::defaultRecord();
    rec[23] = Value::ofWhole(77);           // statKillsAll
    rec[28] = Value::ofText("Ada");         // the name
    rec[34] = Value::ofWhole(3);            // gameQ high
    rec[43] = Value::ofReal(0.25);          // mVol
    r.set(save::kEntry, Value::ofList(rec));
  };
  GameHarness h(opt);
  EXPECT_EQ(h.game().statKillsAll, 77);
  EXPECT_EQ(h.game().gameQ, 3);
  EXPECT_DOUBLE_EQ(h.game().mVol, 0.25);
  EXPECT_EQ(h.platform().app.quality, plat::Quality::Low);  // whatever is stored
  auto rec = h.record();
  expectWellTyped(rec);
  EXPECT_EQ(rec[28], Value::ofText("Ada"));
  EXPECT_EQ(rec[23], Value::ofWhole(77));
  EXPECT_EQ(rec[34], Value::ofWhole(3));
  h.game().saveSo();
  EXPECT_EQ(h.record()[28], Value::ofText("Ada"));
}

TEST(StartUp, StoreWithOtherDataButNoRecordIsNotFilledYetLoadsDefaults) {
  GameHarness::Options opt;
  opt.prepareStore = [](plat::Record& r) { r.set("somethingElse", Value::ofWhole(1)); };
  GameHarness h(opt);
  // Our own write of the other entry, then no fill: only the two writes of the first menu.
  EXPECT_EQ(h.platform().memoryStore()->writeCount(), 1 + 2);
  ASSERT_NE(h.store().get("somethingElse"), nullptr);
  EXPECT_EQ(h.record(), expectedFreshRecord());
}

// Damaged records load without a crash or a type confusion: each bad slot takes its default,
// and the next write stores a full, well-typed record.
struct BrokenRecord {
  const char* what;
  std::function<Value()> stored;
  std::function<void(const GameRoot&)> check;
  const char* nameAfter;
};

class BrokenRecords : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecords, LoadWithDefaultsAndAreRepairedByTheNextWrite) {
  const BrokenRecord& c = GetParam();
  GameHarness::Options opt;
  opt.prepareStore = [&](plat::Record& r) { r.set(save::kEntry, c.stored()); };
  GameHarness h(opt);
  c.check(h.game());
  auto rec = h.record();
  expectWellTyped(rec);
  EXPECT_EQ(rec[28], Value::ofText(c.nameAfter));
}

INSTANTIATE_TEST_SUITE_P(
    SaveRecord, BrokenRecords,
    ::testing::Values(
        BrokenRecord{"not a list",
                     [] { return Value::ofText("garbage"); },
                     [](const GameRoot& g) { EXPECT_EQ(g.gameQ, 2); EXPECT_TRUE(g.statHitEp1); },
                     "No Name"},
        BrokenRecord{"43 slots",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[34] = Value::ofWhole(1);
                       rec[28] = Value::ofText("Kim");
                       rec.pop_back();  // mVol missing
                       return Value::ofList(rec);
                     },
                     [](const GameRoot& g) { EXPECT_EQ(g.gameQ, 1); EXPECT_EQ(g.mVol, 0); },
                     "Kim"},
        BrokenRecord{"slots of other types",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[0] = Value::ofText("5");            // int slot holding text
                       rec[7] = Value::ofWhole(0);             // bool slot holding a number
                       rec[14] = Value::ofBool(true);          // real slot holding a bool
                       rec[23] = Value::ofReal(12.5);          // int slot holding a fraction
                       rec[27] = Value::ofWhole(1LL << 40);    // int slot out of range
                       rec[21] = Value::ofWhole(9);            // a good neighbour
                       rec[17] = Value::ofWhole(3);            // a whole number is a fine real
                       return Value::ofList(rec);
                     },
                     [](const GameRoot& g) {
                       EXPECT_EQ(g.statEp1, 0);
                       EXPECT_TRUE(g.statHitEp1);
                       EXPECT_EQ(g.statScrape, 0);
                       EXPECT_EQ(g.statKillsAll, 0);
                       EXPECT_EQ(g.statMult, 0);
                       EXPECT_EQ(g.statCloseAll, 9);
                       EXPECT_DOUBLE_EQ(g.statLaser, 3);
                     },
                     "No Name"},
        BrokenRecord{"a name slot that is not text",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[28] = Value::ofWhole(5);
                       return Value::ofList(rec);
                     },
                     [](const GameRoot&) {},
                     "No Name"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(StartUp, FirstGameSeesTheNewGameValues) {
  GameHarness h;
  for (const auto& row : h.game().cards)
    for (int level : row) EXPECT_EQ(level, 0);
  EXPECT_DOUBLE_EQ(h.game().scoreMult, 1.03293);
}

TEST(StartUp, WaitsOneDisplayFrameAndSetsUpTheDisplayAndTables) {
  GameHarness::Options opt;
  opt.startUp = false;
  GameHarness h(opt);
  EXPECT_FALSE(h.game().startedUp);
  EXPECT_EQ(h.record().size(), 0u);  // nothing touched the store yet
  h.platform().time.advanceFrame();
  ASSERT_TRUE(h.game().startedUp);
  const GameRoot& g = h.game();
  EXPECT_TRUE(h.platform().app.exactFit);
  EXPECT_EQ(h.platform().app.quality, plat::Quality::Low);
  EXPECT_EQ(g.enemyShots.size(), 4320u);
  EXPECT_EQ(g.bossTurret_Rad, g.lBullet_Rad_3_1);
  EXPECT_EQ(g.closeKill_Rad, 45000);
  ASSERT_TRUE(g.hud && g.blackBack && g.fxClip);
  // Layers and HUD are made but stay off the display until a level stacks them.
  EXPECT_FALSE(g.hud->onStage());
  EXPECT_FALSE(g.fxClip->onStage());
  EXPECT_NE(g.hud->find("stopbtn"), nullptr);
  ASSERT_TRUE(g.mainTimer);
  EXPECT_TRUE(g.mainTimer->running());
  // Every loop channel holds a stopped channel.
  for (const auto& ch : {g.chan_Beam, g.chan_Main, g.chan_Menu, g.chan_Boss}) {
    ASSERT_TRUE(ch);
    EXPECT_FALSE(ch->playing());
  }
}

TEST(StartUp, TheMainTimerRestartsWithoutLosingOrDoublingATick) {
  GameHarness h;
  auto& t = *h.game().mainTimer;
  const double start = h.platform().now();
  h.platform().advance(99999 * 33.3333333 + 1);
  EXPECT_EQ(t.currentCount(), 99999);
  h.platform().advance(33.3333333);  // the 100000th event completes the timer
  EXPECT_TRUE(t.running());
  EXPECT_EQ(t.currentCount(), 0);
  h.platform().advance(33.3333333 - 2);
  EXPECT_EQ(t.currentCount(), 0);
  h.platform().advance(2);  // one interval after the 100000th
  EXPECT_EQ(t.currentCount(), 1);
  EXPECT_NEAR(h.platform().now() - start, 100001 * 33.3333333, 2);
}

// Home and Back leave at once with code 0 and write nothing; other keys are swallowed.
TEST(ExitGame, HomeAndBackExitWithZeroOtherKeysChangeNothing) {
  struct Case { plat::Key key; bool exits; };
  for (Case c : {Case{plat::Key::Home, true}, Case{plat::Key::Back, true}, Case{plat::Key::Other, false}}) {
    GameHarness h;
    const int writes = h.platform().memoryStore()->writeCount();
    const auto before = h.record();
    const bool paused = h.game().gamePaused;
    ASSERT_TRUE(h.platform().app.onKey);
    EXPECT_TRUE(h.platform().app.onKey(c.key));  // the default action never runs
    EXPECT_EQ(h.platform().app.exitCode.has_value(), c.exits);
    if (c.exits) {
      EXPECT_EQ(*h.platform().app.exitCode, 0);
      EXPECT_EQ(h.platform().app.exits, 1);
    }
    EXPECT_EQ(h.platform().memoryStore()->writeCount(), writes);
    EXPECT_EQ(h.record(), before);
    EXPECT_EQ(h.game().gamePaused, paused);
  }
}

TEST(SaveRecord, AFailedWriteIsReportedAndTheNextGoodWriteStoresTheWholeRecord) {
  GameHarness h;
  auto* mem = h.platform().memoryStore();
  h.game().statKillsAll = 5;
  mem->setFailWrites(true);
  h.game().saveSo();
  EXPECT_NE(h.platform().debugText().find("save: write failed"), std::string::npos);
  EXPECT_EQ(mem->persisted(save::kStoreName).at(save::kEntry).list[23], plat::Value::ofWhole(0));
  mem->setFailWrites(false);
  h.game().saveSo();
  const auto stored = mem->persisted(save::kStoreName).at(save::kEntry).list;
  ASSERT_EQ(stored.size(), 44u);
  EXPECT_EQ(stored[23], plat::Value::ofWhole(5));
}
