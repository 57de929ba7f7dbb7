#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include "platform/store.hpp"

namespace fs = std::filesystem;
using plat::Value;

namespace {
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/ld-store-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(FileStore, EveryValueTypeSurvivesAReopen) {
  TempDir dir;
  const std::vector<std::pair<std::string, Value>> values = {
      {"whole", Value::ofWhole(-9007199254740993)},  // beyond a double's exact range
      {"wholeZero", Value::ofWhole(0)},
      {"realWhole", Value::ofReal(3.0)},  // must stay a real, not become 3
      {"realTenth", Value::ofReal(0.1)},
      {"realTiny", Value::ofReal(5e-324)},
      {"realHuge", Value::ofReal(1.7976931348623157e308)},
      {"realInf", Value::ofReal(-std::numeric_limits<double>::infinity())},
      {"flag", Value::ofBool(true)},
      {"text", Value::ofText("No Name \"quoted\" \xC3\xA9\n")},
      {"empty", Value::ofText("")},
      {"slots", Value::ofList({Value::ofWhole(1), Value::ofReal(2.5), Value::ofBool(false), Value::ofText("x")})},
  };
  {
    auto store = plat::makeFileStore(dir.path.string());
    auto& rec = store->open("q2hWmKpZ7Ls");
    EXPECT_TRUE(rec.empty());
    for (const auto& [k, v] : values) EXPECT_TRUE(rec.set(k, v)) << k;
    EXPECT_EQ(&store->open("q2hWmKpZ7Ls"), &rec);
  }
  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  auto& rec = store->open("q2hWmKpZ7Ls");
  for (const auto& [k, v] : values) {
    const Value* got = rec.get(k);
    ASSERT_NE(got, nullptr) << k;
    EXPECT_EQ(got->kind, v.kind) << k;
    EXPECT_EQ(*got, v) << k;
  }
  EXPECT_EQ(rec.keys().size(), values.size());
  EXPECT_EQ(report.str(), "");
  // Only the record itself is left: no temporary files.
  EXPECT_EQ(filesIn(dir.path), std::vector<fs::path>{dir.path / "q2hWmKpZ7Ls.json"});
}

TEST(FileStore, TextThatIsNotUtf8IsStillSaved) {
  TempDir dir;
  auto store = plat::makeFileStore(dir.path.string());
  EXPECT_TRUE(store->open("r").set("name", Value::ofText("ab\xff\xfe")));
  auto again = plat::makeFileStore(dir.path.string());
  ASSERT_NE(again->open("r").get("name"), nullptr);
  EXPECT_EQ(again->open("r").get("name")->text.substr(0, 2), "ab");
}

TEST(FileStore, NaNComesBackAsARealNaN) {
  TempDir dir;
  plat::makeFileStore(dir.path.string())->open("r").set("n", Value::ofReal(std::nan("")));
  auto store = plat::makeFileStore(dir.path.string());
  const Value* v = store->open("r").get("n");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, Value::Kind::Real);
  EXPECT_TRUE(std::isnan(v->real));
}

TEST(FileStore, FailedWriteLeavesTheOldFileIntactAndSaysSo) {
  TempDir dir;
  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  auto& rec = store->open("save");
  ASSERT_TRUE(rec.set("score", Value::ofWhole(1)));
  const std::string before = slurp(dir.path / "save.json");

  // Files may not grow past a few bytes: the write of the new content fails half way.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  bool ok = rec.set("name", Value::ofText(std::string(200, 'x')));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_NE(rec.lastError(), "");
  EXPECT_NE(report.str().find("failed"), std::string::npos);
  EXPECT_EQ(slurp(dir.path / "save.json"), before);
  EXPECT_EQ(filesIn(dir.path).size(), 1u);  // the temporary file is gone
  ASSERT_NE(rec.get("name"), nullptr);       // kept in memory for the next write
  EXPECT_TRUE(rec.set("score", Value::ofWhole(2)));
  auto again = plat::makeFileStore(dir.path.string());
  ASSERT_NE(again->open("save").get("name"), nullptr);
  EXPECT_EQ(again->open("save").get("name")->text.size(), 200u);
}

TEST(FileStore, UnreadableRecordIsKeptAsideReportedOnceAndOpensEmpty) {
  struct Case { const char* what; std::string content; };
  const Case cases[] = {
      {"torn", "{\"score\": 12, \"na"},
      {"not an object", "[1, 2, 3]"},
      {"unknown type", "{\"a\": {\"b\": 1}}"},
      {"binary", std::string("\0\xff\xfe", 3)},
  };
  for (const auto& c : cases) {
    TempDir dir;
    { std::ofstream(dir.path / "save.json", std::ios::binary) << c.content; }
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    store->open("save");
    EXPECT_TRUE(rec.empty()) << c.what;
    std::string r = report.str();
    EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), 1) << c.what << ": " << r;
    auto files = filesIn(dir.path);
    ASSERT_EQ(files.size(), 1u) << c.what;
    EXPECT_NE(files[0].filename().string().find("save.json.unreadable-"), std::string::npos);
    EXPECT_EQ(slurp(files[0]), c.content) << c.what;

    EXPECT_TRUE(rec.set("score", Value::ofWhole(5))) << c.what;
    EXPECT_EQ(filesIn(dir.path).size(), 2u) << c.what;  // new record beside the kept one
  }
}

TEST(FileStore, CreatesItsFolderAndRefusesPathLikeNames) {
  TempDir dir;
  std::ostringstream report;
  auto store = plat::makeFileStore((dir.path / "a/b").string(), &report);
  EXPECT_TRUE(store->open("rec").set("k", Value::ofBool(true)));
  EXPECT_TRUE(fs::exists(dir.path / "a/b/rec.json"));
  auto& bad = store->open("../escape");
  EXPECT_FALSE(bad.set("k", Value::ofWhole(1)));
  EXPECT_FALSE(fs::exists(dir.path / "a/escape.json"));
  EXPECT_NE(report.str().find("not allowed"), std::string::npos);
}

TEST(MemoryStore, FailedWritesKeepThePersistedCopy) {
  plat::MemoryStore store;
  auto& rec = store.open("save");
  EXPECT_TRUE(rec.set("a", Value::ofWhole(1)));
  store.setFailWrites(true);
  EXPECT_FALSE(rec.set("a", Value::ofWhole(2)));
  EXPECT_EQ(rec.get("a")->whole, 2);
  EXPECT_EQ(store.persisted("save").at("a").whole, 1);
  EXPECT_EQ(store.writeCount(), 1);
}

TEST(StoreFolder, FollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(plat::defaultStoreFolder(), "/data/x/lumen-drift");
  setenv("XDG_DATA_HOME", "relative", 1);  // only absolute paths count
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(plat::defaultStoreFolder(), std::string(std::getenv("HOME")) + "/.local/share/lumen-drift");
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}
