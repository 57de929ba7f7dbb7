// Start-up: the store, the record it leaves, the first game's values, the device keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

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
  EXPECT_EQ(h.platform().memoryStore()->keptOriginals(save::kStoreName), std::vector<std::string>{});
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
  EXPECT_EQ(h.platform().memoryStore()->keptOriginals(save::kStoreName).size(), 1u);
}

// Damaged records load without a crash or a type confusion: each bad slot takes its default,
// the store is asked to keep the original once, and the next write stores a full, well-typed
// record.
struct BrokenRecord {
  const char* what;
  std::function<Value()> stored;
  std::function<void(const GameRoot&)> check;
  const char* nameAfter;
  const char* why;  // in the reason given for keeping the original
};

class BrokenRecords : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecords, LoadWithDefaultsAndAreRepairedByTheNextWrite) {
  const BrokenRecord& c = GetParam();
  GameHarness::Options opt;
  opt.prepareStore = [&](plat::Record& r) { r.set(save::kEntry, c.stored()); };
  GameHarness h(opt);
  c.check(h.game());
  const auto kept = h.platform().memoryStore()->keptOriginals(save::kStoreName);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find(c.why), std::string::npos) << kept[0];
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
                     "No Name", "not a list"},
        BrokenRecord{"empty",
                     [] { return Value::ofList({}); },
                     [](const GameRoot& g) { EXPECT_EQ(g.gameQ, 2); },
                     "No Name", "0 of 44 slots"},
        BrokenRecord{"45 slots",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[23] = Value::ofWhole(3333);
                       rec.push_back(Value::ofText("from a later version"));
                       return Value::ofList(rec);
                     },
                     [](const GameRoot& g) { EXPECT_EQ(g.statKillsAll, 3333); },
                     "No Name", "1 slot too many"},
        BrokenRecord{"43 slots",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[34] = Value::ofWhole(1);
                       rec[28] = Value::ofText("Kim");
                       rec.pop_back();  // mVol missing
                       return Value::ofList(rec);
                     },
                     [](const GameRoot& g) { EXPECT_EQ(g.gameQ, 1); EXPECT_EQ(g.mVol, 0); },
                     "Kim", "43 of 44 slots"},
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
                     "No Name", "slot 0 (statEp1) and 4 more"},
        BrokenRecord{"numbers out of the ranges play can reach",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[23] = Value::ofWhole(-1000);                  // statKillsAll
                       rec[27] = Value::ofWhole(INT32_MIN);              // statMult
                       rec[0] = Value::ofWhole(6);                       // statEp1: no such difficulty
                       rec[14] = Value::ofReal(-1);                      // statScrape
                       rec[17] = Value::ofReal(std::nan(""));            // statLaser
                       rec[1] = Value::ofWhole(5);                       // good neighbours, at their edges
                       rec[21] = Value::ofWhole(INT32_MAX);
                       rec[34] = Value::ofWhole(7);                      // the options stay as stored
                       rec[43] = Value::ofReal(-3);
                       return Value::ofList(rec);
                     },
                     [](const GameRoot& g) {
                       EXPECT_EQ(g.statKillsAll, 0);
                       EXPECT_EQ(g.statMult, 0);
                       EXPECT_EQ(g.statEp1, 0);
                       EXPECT_EQ(g.statScrape, 0);
                       EXPECT_EQ(g.statLaser, 0);
                       EXPECT_EQ(g.statEp2, 5);
                       EXPECT_EQ(g.statCloseAll, INT32_MAX);
                       EXPECT_EQ(g.gameQ, 7);
                       EXPECT_EQ(g.mVol, -3);
                     },
                     "No Name", "slot 0 (statEp1) and 4 more of another type or out of range"},
        BrokenRecord{"a name longer than any name",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[28] = Value::ofText(std::string(save::kMaxNameBytes + 1, 'n'));
                       return Value::ofList(rec);
                     },
                     [](const GameRoot&) {},
                     "No Name", "slot 28 (playerName)"},
        BrokenRecord{"a name slot that is not text",
                     [] {
                       auto rec = save::defaultRecord();
                       rec[28] = Value::ofWhole(5);
                       return Value::ofList(rec);
                     },
                     [](const GameRoot&) {},
                     "No Name", "slot 28 (playerName)"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// On disk: the game starts from a record with bad values, and afterwards the folder holds the
// repaired record with every good value, the original beside it, and nothing else.
TEST(SaveRecord, ARepairedRecordOnDiskKeepsItsOriginalBesideIt) {
  char tmpl[] = "/tmp/ld-save-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  auto rec = save::defaultRecord();
  std::string slots;
  for (int i = 0; i < 44; ++i) {
    std::string v = i == 0    ? "\"5\""                   // text in a number slot
                    : i == 3  ? "3000000000"                // above 2^31
                    : i == 12 ? "9223372036854775808"       // above 2^63
                    : i == 14 ? "{\"real\": \"lots\"}"      // a bad real tag
                    : i == 23 ? "77"
                    : i == 28 ? "\"Ada\""
                    : i == 34 ? "3"
                              : "";
    if (v.empty()) {
      std::map<std::string, Value> one{{"v", rec[i]}};
      v = plat::encodeRecord(one);
      v = v.substr(5, v.size() - 7);  // {"v":...}\n
    }
    slots += (i ? "," : "") + v;
  }
  const std::string original = "{\"saved\": [" + slots + "]}";
  std::ofstream(dir / (std::string(save::kStoreName) + ".json")) << original;
  {
    GameHarness::Options opt;
    opt.storeFolder = dir.string();
    GameHarness h(opt);
    EXPECT_EQ(h.game().statKillsAll, 77);
    EXPECT_EQ(h.game().statEp1, 0);
    EXPECT_EQ(h.game().statHitTimes, 0);
    EXPECT_EQ(h.game().statAddAll, 0);
    EXPECT_EQ(h.game().statScrape, 0);
    const std::string debug = h.platform().debugText();
    EXPECT_EQ(std::count(debug.begin(), debug.end(), '\n'), 1) << debug;
    EXPECT_NE(debug.find("repaired"), std::string::npos) << debug;
  }
  std::vector<std::string> names;
  std::string kept;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
    if (names.back().find(".repaired-") != std::string::npos) {
      std::ifstream in(e.path());
      kept.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], std::string(save::kStoreName) + ".json");
  EXPECT_EQ(names[1].rfind(std::string(save::kStoreName) + ".json.repaired-", 0), 0u) << names[1];
  EXPECT_EQ(kept, original);
  std::ifstream in(dir / names[0]);
  std::map<std::string, Value> onDisk;
  ASSERT_TRUE(plat::decodeRecord(std::string(std::istreambuf_iterator<char>(in), {}), onDisk));
  const auto& saved = onDisk.at(save::kEntry).list;
  ASSERT_EQ(saved.size(), 44u);
  EXPECT_EQ(saved[23], Value::ofWhole(77));
  EXPECT_EQ(saved[28], Value::ofText("Ada"));
  EXPECT_EQ(saved[34], Value::ofWhole(3));
  EXPECT_EQ(saved[0], Value::ofWhole(0));
  EXPECT_EQ(saved[12], Value::ofWhole(0));
  std::filesystem::remove_all(dir);
}

// Other entries that leave the slots no room are dropped in the same repair: one reason, and
// the slots' good values go on.
TEST(SaveRecord, EntriesThatLeaveTheSlotsNoRoomAreDroppedWithTheRepairs) {
  GameHarness::Options opt;
  opt.prepareStore = [](plat::Record& r) {
    auto rec = save::defaultRecord();
    rec[23] = Value::ofWhole(77);
    rec.pop_back();
    r.set("notes", Value::ofText(std::string(plat::kMaxRecordBytes, 'x')));
    r.set(save::kEntry, Value::ofList(rec));
  };
  GameHarness h(opt);
  EXPECT_EQ(h.game().statKillsAll, 77);
  const auto kept = h.platform().memoryStore()->keptOriginals(save::kStoreName);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find("more than 1048576"), std::string::npos) << kept[0];
  EXPECT_NE(kept[0].find("43 of 44 slots"), std::string::npos) << kept[0];
  EXPECT_EQ(h.store().keys(), std::vector<std::string>{save::kEntry});
  expectWellTyped(h.record());
  EXPECT_EQ(h.record()[23], Value::ofWhole(77));
}

// What the load accepts, every save can write: the load measures the record as a save writes
// it, every slot at its widest beside what else the record carries. At the edge the record
// loads whole and the widest save is written, to the byte; one byte more and only the slots go
// on, the original kept beside them, and the same save is written.
TEST(SaveRecord, ARecordLoadsWholeOnlyWhileItsWidestSaveFits) {
  std::vector<Value> widest = save::defaultRecord();
  for (int i = 0; i < save::kSlots; ++i) {
    const auto kind = save::kSlotDefs[i].kind;
    if (kind == Value::Kind::Whole) widest[i] = Value::ofWhole(std::numeric_limits<std::int32_t>::min());
    if (kind == Value::Kind::Real) widest[i] = Value::ofReal(-std::numeric_limits<double>::min());
    if (kind == Value::Kind::Bool) widest[i] = Value::ofBool(false);
  }
  const std::size_t room =
      plat::kMaxRecordBytes -
      plat::encodeRecord({{"notes", Value::ofText("")}, {save::kEntry, Value::ofList(widest)}}).size();
  struct Case { const char* what; std::size_t notes; bool whole; };
  for (const Case& c : {Case{"at the edge", room, true}, Case{"a byte past it", room + 1, false}}) {
    SCOPED_TRACE(c.what);
    char tmpl[] = "/tmp/ld-save-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const auto file = dir / (std::string(save::kStoreName) + ".json");
    // Stored values are in range (the load repairs any other); the save below is the widest.
    auto stored = save::defaultRecord();
    stored[23] = Value::ofWhole(77);
    const std::string original =
        plat::encodeRecord({{"notes", Value::ofText(std::string(c.notes, 'x'))}, {save::kEntry, Value::ofList(stored)}});
    std::ofstream(file, std::ios::binary) << original;
    std::string debug;
    {
      GameHarness::Options opt;
      opt.storeFolder = dir.string();
      GameHarness h(opt);
      GameRoot& g = h.game();
      EXPECT_EQ(g.statKillsAll, 77);
      // Every number at its widest, as a field could be set before a save.
      for (int* f : {&g.statEp1, &g.statEp2, &g.statEp3, &g.statHitTimes, &g.statAddLevel, &g.statAddGame,
                     &g.statAddAll, &g.statComboLevel, &g.statComboGame, &g.statComboAll, &g.statCloseAll,
                     &g.statKillsLevel, &g.statKillsAll, &g.statEnemyCount, &g.statPowers, &g.statMult, &g.gameQ,
                     &g.statEp1h, &g.statEp2h, &g.statEp3h})
        *f = std::numeric_limits<std::int32_t>::min();
      for (double* f : {&g.statScrape, &g.statLaser, &g.mVol}) *f = -std::numeric_limits<double>::min();
      g.statHitLevel = g.statHitGame = false;
      g.statHitAllEps = g.statHitEp1 = g.statHitEp2 = g.statHitEp3 = false;
      g.extraFx = g.autoFire = g.wingAutoFire = false;
      g.saveSo();
      debug = h.platform().debugText();
    }
    std::map<std::string, Value> onDisk;
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(plat::decodeRecord(text, onDisk));
    EXPECT_EQ(onDisk.at(save::kEntry), Value::ofList(widest));
    std::vector<std::filesystem::path> copies;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path() != file) copies.push_back(e.path());
    if (c.whole) {
      EXPECT_EQ(debug, "");
      EXPECT_EQ(text.size(), plat::kMaxRecordBytes);
      EXPECT_EQ(onDisk.at("notes").text.size(), c.notes);
      EXPECT_EQ(copies.size(), 0u);
    } else {
      EXPECT_EQ(std::count(debug.begin(), debug.end(), '\n'), 1) << debug;
      EXPECT_NE(debug.find("could never be written again"), std::string::npos) << debug;
      EXPECT_NE(debug.find("dropped entry 'notes'"), std::string::npos) << debug;
      EXPECT_EQ(onDisk.count("notes"), 0u);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_NE(debug.find(copies[0].string()), std::string::npos) << debug;
      std::ifstream kept(copies[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), original);
    }
    std::filesystem::remove_all(dir);
  }
}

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
  h.game().saveSo();
  // Told once while it lasts, not at every save.
  const std::string failing = "store: writing record '" + std::string(save::kStoreName) + "' failed: write failed\n";
  EXPECT_EQ(h.platform().debugText(), failing);
  EXPECT_EQ(h.platform().store->saveFailure(), "write failed");
  EXPECT_EQ(mem->persisted(save::kStoreName).at(save::kEntry).list[23], plat::Value::ofWhole(0));
  mem->setFailWrites(false);
  h.game().saveSo();
  EXPECT_EQ(h.platform().store->saveFailure(), "");
  EXPECT_EQ(h.platform().debugText(),
            failing + "store: record '" + std::string(save::kStoreName) + "' is written again\n");
  const auto stored = mem->persisted(save::kStoreName).at(save::kEntry).list;
  ASSERT_EQ(stored.size(), 44u);
  EXPECT_EQ(stored[23], plat::Value::ofWhole(5));
}
