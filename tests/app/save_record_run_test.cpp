// The save record through lumen-sim as a player meets it: a record the load can read is one
// every save of the run can write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_support.hpp"
#include "app/sim.hpp"
#include "platform/store.hpp"
#include "shell/save_record.hpp"
#include "support/files.hpp"

namespace fs = std::filesystem;
using plat::Value;

namespace {

using testfiles::slurp;

// A record of exactly the largest size the load reads: the fresh slots and a note padded to
// 1 MiB. Written back as it was read, it would be a byte or more too large for the store.
TEST(SaveRecordRun, ALevelPlayedOnARecordOfTheLargestSizeIsSaved) {
  const fs::path dir = fs::temp_directory_path() / ("ld_save_run_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / (std::string(save::kStoreName) + ".json");
  std::string slots = plat::encodeRecord({{save::kEntry, Value::ofList(save::defaultRecord())}});
  slots = slots.substr(1, slots.size() - 3);  // "saved":[...] without the braces and newline
  const std::string head = "{\"notes\":\"", tail = "\"," + slots + "}";
  const std::string original = head + std::string(plat::kMaxRecordBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(original.size(), plat::kMaxRecordBytes);
  std::ofstream(file, std::ios::binary) << original;

  std::istringstream in;
  std::ostringstream out, err;
  const int code = sim::run({"--invulnerable", "--save-dir", dir.string(), "--do",
                             "wait 40; click menu_Main.start; click menu_Difficulty.easy; click menu_Ship.ship1; "
                             "click menu_Level.ep1But; wait 30; press 250 500; sweep 40 460 500 240; "
                             "until menu_End 40000; wait 400"},
                            in, out, err);
  ASSERT_EQ(code, sim::kOk) << out.str() << err.str();

  // The level's kills are on disk, the note kept in the original beside the record, and the
  // one line said so.
  std::map<std::string, Value> onDisk;
  ASSERT_TRUE(plat::decodeRecord(slurp(file), onDisk));
  ASSERT_EQ(onDisk.count(save::kEntry), 1u);
  const auto& saved = onDisk.at(save::kEntry).list;
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(save::kSlots));
  EXPECT_GT(saved[23].whole, 0);  // statKillsAll
  EXPECT_EQ(onDisk.count("notes"), 0u);
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path() != file) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename().string().rfind(file.filename().string() + ".repaired-", 0), 0u) << copies[0];
  EXPECT_EQ(slurp(copies[0]), original);
  const std::string e = err.str();
  EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
  EXPECT_NE(e.find("dropped entry 'notes'"), std::string::npos) << e;
  EXPECT_NE(e.find(copies[0].string()), std::string::npos) << e;
  fs::remove_all(dir);
}

using apptest::runSim;
using apptest::SimRun;

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Value> slotsOnDisk(const fs::path& file) {
  std::map<std::string, Value> onDisk;
  EXPECT_TRUE(plat::decodeRecord(slurp(file), onDisk)) << file;
  return onDisk.count(save::kEntry) ? onDisk.at(save::kEntry).list : std::vector<Value>{};
}

const std::string kToTheMenu = "wait 40";

// Another copy of the game holds the folder (the desktop game, with 500 kills on its record):
// the runner is refused before it plays, says why, and leaves the record as it was. Once the
// other copy is gone it runs and saves on top of that record.
TEST(SaveRecordRun, ARunnerOnAFolderAnotherCopyHoldsIsRefusedBeforeItPlays) {
  apptest::TempDir dir;
  const fs::path file = dir / (std::string(save::kStoreName) + ".json");
  auto slots = save::defaultRecord();
  slots[23] = Value::ofWhole(500);
  auto holder = plat::makeFileStore(dir.str());
  ASSERT_TRUE(holder->open(save::kStoreName).set(save::kEntry, Value::ofList(slots)));
  const std::string before = slurp(file);

  SimRun r = runSim({"--save-dir", dir.str(), "--do", kToTheMenu});
  EXPECT_EQ(r.code, sim::kBadUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "lumen-sim: --save-dir: another copy of the game (process " + std::to_string(::getpid()) +
                       ") is using the save folder " + dir.str() + "; nothing runs\n");
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(filesIn(dir.str()), std::vector<std::string>{file.filename().string()});

  holder.reset();
  r = runSim({"--save-dir", dir.str(), "--do", kToTheMenu});
  EXPECT_EQ(r.code, sim::kOk) << r.err;
  ASSERT_EQ(slotsOnDisk(file).size(), 44u);
  EXPECT_EQ(slotsOnDisk(file)[23], Value::ofWhole(500));
}

// Saves that fail for a real reason (files may not grow: a full quota): the run goes on, the
// failure is one line on stderr and one entry in the summary's errors, and the exit is 3.
TEST(SaveRecordRun, SavesThatFailAreAnErrorOfTheRun) {
  apptest::TempDir dir;
  SimRun r;
  {
    testfiles::FileSizeLimit limit(4);
    r = runSim({"--save-dir", dir.str(), "--do", kToTheMenu + "; click menu_Main.medals; wait 10; "
                                                              "click menu_Medals.back; wait 10"});
  }

  EXPECT_EQ(r.code, sim::kScriptFailed) << r.out << r.err;
  const std::string failed = "writing record '" + std::string(save::kStoreName) + "' failed: write: File too large";
  EXPECT_EQ(r.err, "lumen-sim: store: " + failed + "\n");
  const auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["errors"], nlohmann::json::array({"save: " + failed}));
  EXPECT_EQ(filesIn(dir.str()), std::vector<std::string>{});
}

// The record the issue met: counts below zero load as none, and the original stays beside
// the record with one line that says so.
TEST(SaveRecordRun, NegativeCountsAreRepairedAndTheOriginalKept) {
  apptest::TempDir dir;
  const fs::path file = dir / (std::string(save::kStoreName) + ".json");
  auto slots = save::defaultRecord();
  slots[23] = Value::ofWhole(-1000);
  slots[27] = Value::ofWhole(INT32_MIN);
  slots[20] = Value::ofWhole(42);
  const std::string original = plat::encodeRecord({{save::kEntry, Value::ofList(slots)}});
  std::ofstream(file, std::ios::binary) << original;

  SimRun r = runSim({"--save-dir", dir.str(), "--do", kToTheMenu});
  EXPECT_EQ(r.code, sim::kOk) << r.err;
  const auto onDisk = slotsOnDisk(file);
  ASSERT_EQ(onDisk.size(), 44u);
  EXPECT_EQ(onDisk[23], Value::ofWhole(0));
  EXPECT_EQ(onDisk[27], Value::ofWhole(0));
  EXPECT_EQ(onDisk[20], Value::ofWhole(42));
  const auto names = filesIn(dir.str());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].rfind(file.filename().string() + ".repaired-", 0), 0u) << names[1];
  EXPECT_EQ(slurp(dir / names[1]), original);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("slot 23 (statKillsAll) and 1 more of another type or out of range"), std::string::npos)
      << r.err;
}

}  // namespace
