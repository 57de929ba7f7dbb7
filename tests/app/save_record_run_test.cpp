// The save record through lumen-sim as a player meets it: a record the load can read is one
// every save of the run can write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim.hpp"
#include "platform/store.hpp"
#include "shell/save_record.hpp"

namespace fs = std::filesystem;
using plat::Value;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

}  // namespace
