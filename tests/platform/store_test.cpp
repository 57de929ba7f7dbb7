/*
 * Drives the file store and the memory store through their public calls and compares what a record
 * returns, what the report stream says and which files are left in a scratch folder. Most tests
 * prepare a folder, make a store on it, open a record, write to it and read the result back
 * through a second store or straight from disk. A record that is damaged, only partly usable or
 * changed by others must end up beside the new one under a name that tells why. Later tests let
 * two stores meet on one folder, break the way to the folder, and check how the save folder and
 * home are chosen. A store holds its folder while it lives, so the order in which stores end
 * matters throughout.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <limits>
#include <sstream>
#include "platform/store.hpp"
#include "support/files.hpp"

namespace fs = std::filesystem;
using plat::Value;

namespace {
using TempDir = testfiles::ScratchDir;
using testfiles::FileSizeLimit;
using testfiles::slurp;
using testfiles::writeFile;

// Makes a file look as if it was last written a long time ago.
void age(const fs::path& p) {
  // Access and modification time both become one billion seconds after the epoch, in 2001. With
  // AT_SYMLINK_NOFOLLOW a link would be dated itself, not the file it names.
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Lists names that begin with a dot as well, so leftover temporaries show up. The directory
// iterator has no fixed order; sorting lets tests compare the result with a written-out list.
std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(FileStore, EveryValueTypeSurvivesAReopen) {
  TempDir dir;
  // The reals sit at the ends of a double's range: 5e-324 is the smallest above zero, 1.797e308
  // the largest finite one. Any text form that rounds would lose them. JSON has no literal for
  // infinity, so that one needs a form of its own on disk.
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
    // This store ends with the block. The next one then has the folder to itself and can know the
    // values from disk alone.
    auto store = plat::makeFileStore(dir.path.string());
    auto& rec = store->open("q2hWmKpZ7Ls");
    EXPECT_TRUE(rec.empty());
    for (const auto& [k, v] : values) EXPECT_TRUE(rec.set(k, v)) << k;
    // Opening a name twice gives the same object, so two users of a record cannot drift apart.
    EXPECT_EQ(&store->open("q2hWmKpZ7Ls"), &rec);
  }
  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  auto& rec = store->open("q2hWmKpZ7Ls");
  for (const auto& [k, v] : values) {
    const Value* got = rec.get(k);
    ASSERT_NE(got, nullptr) << k;
    // The kind is checked by itself, so a real 3.0 that came back as the whole number 3 is
    // reported as just that.
    EXPECT_EQ(got->kind, v.kind) << k;
    EXPECT_EQ(*got, v) << k;
  }
  // With each key found above, an equal count means that no extra entry was read.
  EXPECT_EQ(rec.keys().size(), values.size());
  EXPECT_EQ(report.str(), "");
  // Only the record itself is left: no temporary files.
  EXPECT_EQ(filesIn(dir.path), std::vector<fs::path>{dir.path / "q2hWmKpZ7Ls.json"});
}

TEST(FileStore, TextThatIsNotUtf8IsStillSaved) {
  TempDir dir;
  auto store = plat::makeFileStore(dir.path.string());
  // \xff and \xfe can never occur in UTF-8, and JSON text must be valid Unicode. The test leaves
  // open what stands in for them: only the two letters before them must survive.
  EXPECT_TRUE(store->open("r").set("name", Value::ofText("ab\xff\xfe")));
  auto again = plat::makeFileStore(dir.path.string());
  ASSERT_NE(again->open("r").get("name"), nullptr);
  EXPECT_EQ(again->open("r").get("name")->text.substr(0, 2), "ab");
}

TEST(FileStore, NaNComesBackAsARealNaN) {
  TempDir dir;
  // The store is a temporary and gives up the folder at the end of the statement, before the next
  // one is made.
  plat::makeFileStore(dir.path.string())->open("r").set("n", Value::ofReal(std::nan("")));
  auto store = plat::makeFileStore(dir.path.string());
  const Value* v = store->open("r").get("n");
  ASSERT_NE(v, nullptr);
  // NaN is unequal to itself, so kind and isnan are checked instead of comparing whole values.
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
  bool ok;
  {
    // Eight bytes cannot hold the 200 letters. The limit lasts only for this block, because a
    // later write in the same test has to succeed.
    FileSizeLimit limit(8);
    ok = rec.set("name", Value::ofText(std::string(200, 'x')));
  }

  EXPECT_FALSE(ok);
  EXPECT_NE(rec.lastError(), "");
  EXPECT_NE(report.str().find("failed"), std::string::npos);
  // Holds only if new content goes to another file first and takes the record's name once it is
  // complete; writing in place would have cut the old text short.
  EXPECT_EQ(slurp(dir.path / "save.json"), before);
  EXPECT_EQ(filesIn(dir.path).size(), 1u);  // the temporary file is gone
  ASSERT_NE(rec.get("name"), nullptr);       // kept in memory for the next write
  // Only "score" is set here, yet the write carries the whole record. That is how "name", refused
  // on disk before, gets there now, as the second store confirms.
  EXPECT_TRUE(rec.set("score", Value::ofWhole(2)));
  auto again = plat::makeFileStore(dir.path.string());
  ASSERT_NE(again->open("save").get("name"), nullptr);
  EXPECT_EQ(again->open("save").get("name")->text.size(), 200u);
}

TEST(FileStore, UnreadableRecordIsKeptAsideReportedOnceAndOpensEmpty) {
  struct Case { const char* what; std::string content; };
  // Valid JSON is not enough: a list or a bare number at the top is refused like torn text. The
  // strings holding a NUL are built with an explicit length or by adding the character, since a
  // plain literal would end at it.
  const Case cases[] = {
      {"torn", "{\"score\": 12, \"na"},
      {"not an object", "[1, 2, 3]"},
      {"nested too deep", "{\"saved\":" + std::string(50000, '[') + std::string(50000, ']') + "}"},
      {"binary", std::string("\0\xff\xfe", 3)},
      {"a number beyond 64 bits and no record", "9999999999999999999"},
      // Nothing may follow the record but white space: the parser would stop at a NUL byte
      // and the next write lose what comes after it.
      {"a NUL byte and more after the record", std::string("{\"saved\":[1,2]}") + '\0' + "{\"notes\":\"mine\"}"},
      {"a NUL byte after the record", std::string("{\"saved\":[1,2]}\n") + '\0'},
      {"a second record after the first", "{\"saved\":[1]} {\"saved\":[2]}"},
      {"a word after the record", "{\"saved\":[1]}\nmore"},
      {"a stray bracket after the record", "{\"saved\":[1]}]"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    { std::ofstream(dir.path / "save.json", std::ios::binary) << c.content; }
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    // A second open of the same name must neither look for the file again nor add another line to
    // the report.
    store->open("save");
    EXPECT_TRUE(rec.empty()) << c.what;
    std::string r = report.str();
    EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), 1) << c.what << ": " << r;
    auto files = filesIn(dir.path);
    // The original was moved, not copied: its old name is free and nothing stands there until the
    // first write.
    ASSERT_EQ(files.size(), 1u) << c.what;
    EXPECT_NE(files[0].filename().string().find("save.json.unreadable-"), std::string::npos);
    EXPECT_EQ(slurp(files[0]), c.content) << c.what;

    // The write makes a fresh save.json, so now there are two files. Being unreadable once must
    // not block later saves.
    EXPECT_TRUE(rec.set("score", Value::ofWhole(5))) << c.what;
    EXPECT_EQ(filesIn(dir.path).size(), 2u) << c.what;  // new record beside the kept one
  }
}

// What is in the record's place at start-up, and what must be on disk after the store opened
// it and wrote once: the player's values, the original kept beside it when the load could not
// use it whole, and no temporary file of a finished or killed write.
struct LoadCase {
  const char* what;
  std::function<void(const fs::path& dir)> make;  // the record is dir/save.json
  // Whole: each value was understood. Repaired: a value that could not be used became an empty
  // Value, the rest loaded, and a copy of the original was made. Unreadable: nothing loaded and
  // the original was moved aside.
  enum Outcome { Whole, Repaired, Unreadable } outcome;
  // For a repaired record this includes the empty Values put in place of what could not be used.
  std::map<std::string, Value> loads;             // the entries read back
  // Must be in sorted order, as it is compared with names that come from filesIn. Empty by
  // default, so most cases can leave it out.
  std::vector<std::string> othersKept = {};       // files that are no business of the load
};

// GoogleTest finds this by name and prints the case's title in failures instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

class FileStoreLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(FileStoreLoad, KeepsEveryValueAndTheOriginalAndNoTemporaries) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const fs::path rec = dir.path / "save.json";
  c.make(dir.path);
  // What was there, to compare with what the store keeps.
  const fs::file_status before = fs::symlink_status(rec);
  // Only a regular file is read. symlink_status does not follow links, so a link to /dev/zero
  // stays out, which would never end, and so does a pipe, whose opening would wait for a writer.
  const std::string original = fs::is_regular_file(before) ? slurp(rec) : "";

  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  auto& r = store->open("save");
  std::map<std::string, Value> got;
  for (const auto& k : r.keys()) got[k] = *r.get(k);
  EXPECT_EQ(got, c.loads);
  // For an unreadable record there is no longer a file to copy, and a repaired one has its copy
  // since the load, so this call must change nothing. The file counts below would show it.
  if (c.outcome != LoadCase::Whole) r.keepOriginal("again");  // never a second copy, nor one of nothing
  // The first write after the load is the dangerous one, since it replaces what stands under the
  // record's name. All checks on the folder come after it.
  ASSERT_TRUE(r.set("written", Value::ofBool(true))) << r.lastError();

  const std::string rep = report.str();
  // A whole load gets the "unreadable" prefix too. Should a repaired copy appear there, it lands
  // among the others and fails the comparison with othersKept.
  const char* keptAs = c.outcome == LoadCase::Repaired ? "save.json.repaired-" : "save.json.unreadable-";
  // Each file but the record falls into one of three groups. A temporary is a dot, the record's
  // file name, a dot and exactly six letters or digits, such as .save.json.Ab12Cd.
  std::vector<fs::path> kept, temporaries, others;
  for (const auto& f : filesIn(dir.path)) {
    const std::string n = f.filename().string();
    if (n == "save.json") continue;
    if (n.rfind(keptAs, 0) == 0) kept.push_back(f);
    else if (std::regex_match(n, std::regex(R"(\.save\.json\.[A-Za-z0-9]{6})"))) temporaries.push_back(f);
    else others.push_back(f);
  }
  EXPECT_EQ(temporaries, std::vector<fs::path>{});
  std::vector<std::string> otherNames;
  for (const auto& f : others) otherNames.push_back(f.filename().string());
  EXPECT_EQ(otherNames, c.othersKept);
  if (c.outcome == LoadCase::Whole) {
    EXPECT_EQ(kept.size(), 0u);
    EXPECT_EQ(rep.find("could not be read"), std::string::npos) << rep;
    EXPECT_EQ(rep.find("repaired"), std::string::npos) << rep;
  } else {
    ASSERT_EQ(kept.size(), 1u) << rep;
    const fs::file_status k = fs::symlink_status(kept[0]);
    // A link must be kept as a link, a pipe as a pipe and a folder as a folder, not as a file made
    // from their content.
    EXPECT_EQ(k.type(), before.type());
    if (fs::is_regular_file(k)) {
      EXPECT_EQ(slurp(kept[0]), original);
    }
    if (fs::is_symlink(k)) {
      // save.json is a regular file by now, so the expected target comes from the second link that
      // the case laid down beside it.
      EXPECT_EQ(fs::read_symlink(kept[0]), fs::read_symlink(rec.string() + ".link"));
    }
    EXPECT_NE(rep.find(kept[0].string()), std::string::npos) << rep;
    // One newline means one line: the keeping is told once, even after the extra keepOriginal and
    // the write.
    EXPECT_EQ(std::count(rep.begin(), rep.end(), '\n'), 1) << rep;
  }
  // The record now on disk is the loaded one plus the write.
  std::map<std::string, Value> onDisk;
  // Decodes the file directly, without a store, so the result cannot come from a record held in
  // memory.
  ASSERT_TRUE(plat::decodeRecord(slurp(rec), onDisk));
  auto expected = c.loads;
  expected["written"] = Value::ofBool(true);
  EXPECT_EQ(onDisk, expected);
}

const std::string kGood = R"({"score": 12, "name": "Ada"})";
const std::map<std::string, Value> kGoodEntries = {{"name", Value::ofText("Ada")}, {"score", Value::ofWhole(12)}};

// The text form of nestedValue: nested(3) is {"saved":[[[]]]}. The object counts as a level of its
// own, so kMaxRecordDepth - 1 lists reach the limit and kMaxRecordDepth lists pass it.
std::string nested(int lists) {
  return "{\"saved\":" + std::string(static_cast<size_t>(lists), '[') + std::string(static_cast<size_t>(lists), ']') + "}";
}
// Must count lists as nested does, since a case pairs the two: the text goes to disk, and this
// value is what should load from it.
Value nestedValue(int lists) {
  Value v = Value::ofList({});
  for (int i = 1; i < lists; ++i) v = Value::ofList({v});
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    FileStore, FileStoreLoad,
    ::testing::Values(
        LoadCase{"sound", [](const fs::path& d) { writeFile(d / "save.json", kGood); }, LoadCase::Whole, kGoodEntries},
        LoadCase{"white space after the record",
                 [](const fs::path& d) { writeFile(d / "save.json", kGood + " \r\n\t\n\n"); }, LoadCase::Whole,
                 kGoodEntries},
        LoadCase{"nested as deep as a record may be",
                 [](const fs::path& d) { writeFile(d / "save.json", nested(plat::kMaxRecordDepth - 1)); },
                 LoadCase::Whole, {{"saved", nestedValue(plat::kMaxRecordDepth - 1)}}},
        LoadCase{"nested one level deeper",
                 [](const fs::path& d) { writeFile(d / "save.json", nested(plat::kMaxRecordDepth)); },
                 LoadCase::Unreadable, {}},
        LoadCase{"nested 50000 deep", [](const fs::path& d) { writeFile(d / "save.json", nested(50000)); },
                 LoadCase::Unreadable, {}},
        LoadCase{"larger than a record may be",
                 [](const fs::path& d) {
                   // The text alone is as long as a whole record may be; the key, quotes and
                   // braces around it take the file 12 bytes past the limit.
                   writeFile(d / "save.json", "{\"name\": \"" + std::string(plat::kMaxRecordBytes, 'x') + "\"}");
                 },
                 LoadCase::Unreadable, {}},
        LoadCase{"a link to an endless device",
                 [](const fs::path& d) {
                   // Reading this to its end would never finish, and its content gives no size to
                   // go by. The load has to refuse it by other means than reading all of it.
                   fs::create_symlink("/dev/zero", d / "save.json");
                   fs::create_symlink("/dev/zero", d / "save.json.link");  // what the kept link must name
                 },
                 LoadCase::Unreadable, {}, {"save.json.link"}},
        LoadCase{"a pipe", [](const fs::path& d) { mkfifo((d / "save.json").c_str(), 0600); }, LoadCase::Unreadable, {}},
        LoadCase{"a folder", [](const fs::path& d) { fs::create_directory(d / "save.json"); }, LoadCase::Unreadable, {}},
        LoadCase{"a value of no known type",
                 [](const fs::path& d) { writeFile(d / "save.json", R"({"score": 12, "name": "Ada", "odd": {"b": 1}})"); },
                 LoadCase::Repaired, {{"name", Value::ofText("Ada")}, {"score", Value::ofWhole(12)}, {"odd", Value{}}}},
        LoadCase{"whole numbers beyond 64 bits and a bad real tag, inside a list",
                 [](const fs::path& d) {
                   // 9223372036854775808 is one more than the largest signed 64-bit number, and
                   // the tagged real holds a word. Each becomes an empty Value in its own place,
                   // so the list keeps four elements and 2.5 stays the fourth.
                   writeFile(d / "save.json",
                             R"({"score": 12, "name": "Ada", "saved": [1, 9223372036854775808, {"real": "lots"}, 2.5]})");
                 },
                 LoadCase::Repaired,
                 {{"name", Value::ofText("Ada")},
                  {"score", Value::ofWhole(12)},
                  {"saved", Value::ofList({Value::ofWhole(1), Value{}, Value{}, Value::ofReal(2.5)})}}},
        LoadCase{"a write killed before its rename",
                 [](const fs::path& d) {
                   writeFile(d / "save.json", kGood);
                   // Both names have the form of the store's temporaries, and both are made old,
                   // because a fresh one is left alone. The load must remove them and still read
                   // the record as whole.
                   for (const char* t : {".save.json.Ab12Cd", ".save.json.zzzzzz"}) {
                     writeFile(d / t, "{\"score\": 1");
                     age(d / t);
                   }
                 },
                 LoadCase::Whole, kGoodEntries},
        LoadCase{"files that only look like temporaries",
                 [](const fs::path& d) {
                   writeFile(d / "save.json", kGood);
                   // Each name misses by one thing: "notes" has five characters instead of six,
                   // ".other" belongs to another record, and "Ab-2Cd" has a hyphen. They are aged
                   // as well, so only the name can be what spares them.
                   for (const char* t : {".save.json.notes", ".other.json.Ab12Cd", ".save.json.Ab-2Cd"}) {
                     writeFile(d / t, "mine");
                     age(d / t);
                   }
                 },
                 LoadCase::Whole, kGoodEntries, {".other.json.Ab12Cd", ".save.json.Ab-2Cd", ".save.json.notes"}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants them
      // unique, so two titles must not differ in punctuation alone. The cast is needed because
      // isalnum is undefined for negative characters.
      std::string n = info.param.what;
      for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Without its copy a repaired record is never replaced: this run writes nothing.
TEST(FileStore, ARepairedRecordWhoseCopyCannotBeMadeIsNotWritten) {
  TempDir dir;
  // The object under "odd" makes the load a repair, which calls for a copy; the padding makes the
  // file far longer than the limit set below.
  const std::string original = R"({"score": 12, "odd": {"b": 1}, "pad": ")" + std::string(100, 'x') + "\"}";
  writeFile(dir.path / "save.json", original);
  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  // Files may not grow past a few bytes: the copy fails half way.
  auto& rec = [&]() -> plat::Record& {
    // The limit covers the open alone, as the copy is made there. It is gone when set is called,
    // so the refusal further down comes from the missing copy and not from a write that was cut
    // short.
    const FileSizeLimit limit(8);
    return store->open("save");
  }();

  ASSERT_NE(rec.get("score"), nullptr);
  // The usable values are still there to play with, although nothing can be saved.
  EXPECT_EQ(rec.get("score")->whole, 12);
  EXPECT_FALSE(rec.set("score", Value::ofWhole(13)));
  EXPECT_EQ(slurp(dir.path / "save.json"), original);
  // The half-written copy must be gone too, or it could pass for a full one.
  EXPECT_EQ(filesIn(dir.path), std::vector<fs::path>{dir.path / "save.json"});
  EXPECT_NE(report.str().find("could not be kept"), std::string::npos) << report.str();
}

TEST(FileStore, AFreshTemporaryMayBeAnotherGamesWriteAndStays) {
  TempDir dir;
  writeFile(dir.path / "save.json", kGood);
  // Has the name of a temporary but the time of now. This is the difference from the killed write
  // above, whose files are aged and removed.
  writeFile(dir.path / ".save.json.Ab12Cd", "{\"sco");
  auto store = plat::makeFileStore(dir.path.string());
  store->open("save");
  EXPECT_TRUE(fs::exists(dir.path / ".save.json.Ab12Cd"));
}

// The writer never leaves what the next start would refuse: the old file stays instead.
TEST(FileStore, RefusesToWriteWhatCouldNotBeReadBack) {
  struct Case { const char* what; Value v; };
  const Case cases[] = {
      {"too large", Value::ofText(std::string(plat::kMaxRecordBytes, 'x'))},
      {"too deep", nestedValue(plat::kMaxRecordDepth)},
      {"too deep by a real's tag", [] { Value v = nestedValue(plat::kMaxRecordDepth - 1);
                                        // Walks down the first elements to the innermost list, the
                                        // one that is empty, and puts the real there.
                                        Value* p = &v;
                                        while (!p->list.empty()) p = &p->list[0];
                                        p->list.push_back(Value::ofReal(INFINITY));
                                        return v; }()},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    // Puts a good file in place first, so there is something a refused write could damage.
    ASSERT_TRUE(rec.set("score", Value::ofWhole(1)));
    const std::string before = slurp(dir.path / "save.json");
    EXPECT_FALSE(rec.set("big", c.v)) << c.what;
    EXPECT_NE(rec.lastError(), "") << c.what;
    EXPECT_EQ(slurp(dir.path / "save.json"), before) << c.what;
    // The refusal leaves no temporary behind either.
    EXPECT_EQ(filesIn(dir.path).size(), 1u) << c.what;
  }
}

TEST(FileStore, WritesCompactly) {
  TempDir dir;
  auto store = plat::makeFileStore(dir.path.string());
  store->open("save").set("saved", Value::ofList({Value::ofWhole(1), Value::ofReal(0.5), Value::ofText("a b")}));
  // No spaces between the parts, one newline at the end, and the space inside the text untouched.
  // 0.5 needs no tag, as its fraction already marks it as a real.
  EXPECT_EQ(slurp(dir.path / "save.json"), "{\"saved\":[1,0.5,\"a b\"]}\n");
}

TEST(FileStore, CreatesItsFolderAndRefusesPathLikeNames) {
  TempDir dir;
  std::ostringstream report;
  // Neither "a" nor "b" exists yet, so the store has to make both levels.
  auto store = plat::makeFileStore((dir.path / "a/b").string(), &report);
  EXPECT_TRUE(store->open("rec").set("k", Value::ofBool(true)));
  EXPECT_TRUE(fs::exists(dir.path / "a/b/rec.json"));
  // open still returns a record for a refused name, so callers need no null check; its writes
  // fail. From a/b the name would lead to a/escape.json, which must not appear.
  auto& bad = store->open("../escape");
  EXPECT_FALSE(bad.set("k", Value::ofWhole(1)));
  EXPECT_FALSE(fs::exists(dir.path / "a/escape.json"));
  EXPECT_NE(report.str().find("not allowed"), std::string::npos);
}

// However many copies this second has kept already, the next takes a name of its own: none is
// ever replaced, a link by a taken name included.
TEST(FileStore, KeptCopiesNeverReplaceOneAnother) {
  struct Case { const char* kind; std::string content; };
  const Case cases[] = {
      {"unreadable", "{\"score\": 1"},
      {"repaired", R"({"score": 1, "odd": {"b": 1}})"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.path / "save.json", c.content);
    // Every name the copy could take this second and the next, to past the thousandth.
    std::map<fs::path, std::string> taken;
    std::vector<fs::path> links;
    const std::time_t now = std::time(nullptr);
    // The clock may tick between this line and the store's own look at it, so the names of the
    // next second are taken as well.
    for (std::time_t t : {now, now + 1}) {
      char stamp[32];
      // The stamp is in UTC and must have the same form as the store's, or the names taken here
      // would not stand in its way.
      std::tm tm{};
      gmtime_r(&t, &tm);
      std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
      const std::string base = "save.json." + std::string(c.kind) + "-" + stamp;
      // The first name has no number, then come -1 to -1000. A search that gave up after a
      // thousand tries would find no free name.
      for (int i = 0; i <= 1000; ++i) {
        const fs::path p = dir.path / (i == 0 ? base : base + "-" + std::to_string(i));
        // The link leads nowhere, so a check that follows links would call this name free, and a
        // copy written through it would land elsewhere. The name must count as taken.
        if (i == 7) {
          fs::create_symlink(dir.path / "nowhere", p);
          links.push_back(p);
          continue;
        }
        taken[p] = "kept before, " + std::to_string(i);
        writeFile(p, taken[p]);
      }
    }
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    // Each older copy still has its own text; the number in it would show if one had been replaced
    // by a neighbour.
    for (const auto& [p, text] : taken) EXPECT_EQ(slurp(p), text) << p;
    for (const auto& p : links) EXPECT_EQ(fs::read_symlink(p), dir.path / "nowhere") << p;
    std::vector<fs::path> fresh;
    // Whatever is neither the record, nor one of the files laid down, nor a link is the store's
    // new copy. There must be exactly one.
    for (const auto& f : filesIn(dir.path))
      if (f.filename() != "save.json" && !taken.count(f) && !fs::is_symlink(f)) fresh.push_back(f);
    ASSERT_EQ(fresh.size(), 1u) << c.kind << ": " << report.str();
    EXPECT_EQ(slurp(fresh[0]), c.content) << c.kind;
    EXPECT_NE(report.str().find(fresh[0].string()), std::string::npos) << report.str();
    EXPECT_TRUE(rec.set("score", Value::ofWhole(2))) << c.kind;
  }
}

// The reader found the record too large to be written again with its own values: only those
// go on, the original is kept beside it once, the drop is reported once, and writes work.
TEST(FileStore, KeepOnlyForgetsTheOtherEntriesAndKeepsTheOriginalOnce) {
  // `lines` is how many report lines are due in all. A record repaired on load has told of its
  // repair already, so the drop makes two.
  struct Case { const char* what; std::string content; int lines; const char* dropped; };
  // The message names the first dropped entry and counts the others. Keys are in sorted order, so
  // with "more" and "notes" it names 'more' and adds "and 1 more".
  const Case cases[] = {
      {"read whole", R"({"saved": [1], "notes": "long", "more": 2})", 1, "dropped entries 'more' and 1 more"},
      {"repaired on load already", R"({"saved": [1], "notes": {"b": 1}})", 2, "dropped entry 'notes'"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.path / "save.json", c.content);
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    rec.keepOnly({"saved"}, "too large");
    // Nothing is left to drop, so neither this call nor the next may add a line or a second copy.
    rec.keepOnly({"saved"}, "again");
    rec.keepOriginal("and again");
    EXPECT_EQ(rec.keys(), std::vector<std::string>{"saved"}) << c.what;
    std::vector<fs::path> kept;
    for (const auto& f : filesIn(dir.path))
      if (f.filename().string().rfind("save.json.repaired-", 0) == 0) kept.push_back(f);
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_EQ(slurp(kept[0]), c.content);
    const std::string r = report.str();
    EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), c.lines) << r;
    // The report ends in a newline, so the search starts just before it and finds the end of the
    // line before. With a single line rfind returns npos, npos + 1 wraps to 0, and the whole
    // report is taken.
    const std::string last = r.substr(r.rfind('\n', r.size() - 2) + 1);
    EXPECT_NE(last.find("could never be written again (too large)"), std::string::npos) << last;
    EXPECT_NE(last.find(c.dropped), std::string::npos) << last;
    EXPECT_NE(last.find(kept[0].string()), std::string::npos) << last;

    // Keeping the original must not bar later writes. Afterwards the file holds the kept entry and
    // the new one, and nothing of what was dropped.
    ASSERT_TRUE(rec.set("written", Value::ofBool(true))) << rec.lastError();
    std::map<std::string, Value> onDisk;
    ASSERT_TRUE(plat::decodeRecord(slurp(dir.path / "save.json"), onDisk));
    EXPECT_EQ(onDisk, (std::map<std::string, Value>{{"saved", Value::ofList({Value::ofWhole(1)})},
                                                    {"written", Value::ofBool(true)}}));
  }
}

TEST(MemoryStore, FailedWritesKeepThePersistedCopy) {
  plat::MemoryStore store;
  auto& rec = store.open("save");
  EXPECT_TRUE(rec.set("a", Value::ofWhole(1)));
  // From here on the record in memory and the persisted copy part ways: the record takes the 2,
  // the copy stays at 1, and a failed write is not counted.
  store.setFailWrites(true);
  EXPECT_FALSE(rec.set("a", Value::ofWhole(2)));
  EXPECT_EQ(rec.get("a")->whole, 2);
  EXPECT_EQ(store.persisted("save").at("a").whole, 1);
  EXPECT_EQ(store.writeCount(), 1);
}

TEST(StoreFolder, FollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(plat::defaultStoreFolder(), "/data/x/lumen-drift");
  setenv("XDG_DATA_HOME", "relative", 1);  // only absolute paths count
  // Makes sure HOME is set, since the next line builds a string from it and a null pointer would
  // be undefined behaviour.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(plat::defaultStoreFolder(), std::string(std::getenv("HOME")) + "/.local/share/lumen-drift");
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

// ---- One writer a folder, and no write over a record it did not read --------------------

namespace {
// A picture of the folder, name to content, so that one comparison shows a file added, removed,
// renamed or rewritten. What is not a regular file is only marked, not read.
std::map<std::string, std::string> folderContents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& f : filesIn(dir)) out[f.filename().string()] = fs::is_regular_file(f) ? slurp(f) : "<other>";
  return out;
}

// The copies whose names begin with `prefix`; rfind from position 0 matches only at the very
// start.
std::vector<fs::path> keptAs(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& f : filesIn(dir))
    if (f.filename().string().rfind(prefix, 0) == 0) out.push_back(f);
  return out;
}

size_t lineCount(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }
}  // namespace

// A second store on a folder another holds reads it but changes nothing there: no write, no
// record moved aside, no temporary tidied, no repaired copy. It says so once, by the holder.
TEST(FileStoreFolder, ASecondStoreOnAHeldFolderReadsButNeverWrites) {
  TempDir dir;
  std::ostringstream firstReport;
  // Lives until it is reset near the end and holds the folder all that time.
  auto first = plat::makeFileStore(dir.path.string(), &firstReport);
  ASSERT_TRUE(first->open("save").set("kills", Value::ofWhole(500)));
  // Three baits, each of which would make a store that holds the folder change it: a torn record
  // to move aside, one to repair and copy, and an old temporary to remove. The picture is taken
  // after them, with all three in place.
  writeFile(dir.path / "torn.json", "{\"kills\": 1");
  writeFile(dir.path / "odd.json", R"({"kills": 3, "odd": {"b": 1}})");
  writeFile(dir.path / ".save.json.Ab12Cd", "{\"sco");
  age(dir.path / ".save.json.Ab12Cd");
  const auto before = folderContents(dir.path);

  // `run` opens a second store in its own way, puts what that store reported into `said` and
  // returns whether its reads worked and its writes were refused.
  struct Opener { const char* what; std::function<bool(std::string& said)> run; };
  const Opener openers[] = {
      {"in this process",
       [&](std::string& said) {
         std::ostringstream report;
         auto second = plat::makeFileStore(dir.path.string(), &report);
         auto& rec = second->open("save");
         second->open("torn");
         second->open("odd").keepOriginal("repair");
         // The value is readable, both writes fail, and the store gives the same reason through
         // neverSaves and saveFailure. Two refused writes and three opened records still make one
         // report line.
         const bool ok = rec.get("kills") && rec.get("kills")->whole == 500 && !rec.set("kills", Value::ofWhole(662)) &&
                         !rec.set("kills", Value::ofWhole(663)) && second->neverSaves() != "" &&
                         second->saveFailure() == second->neverSaves();
         said = report.str();
         return ok;
       }},
      {"in another process",
       [&](std::string& said) {
         int fds[2];
         if (::pipe(fds) != 0) return false;
         // The child is a copy of this process with another id, so it stands for a second game. It
         // inherits `first`, but makes its own store and sends what that one reported through the
         // pipe.
         const pid_t child = ::fork();
         if (child == 0) {
           ::close(fds[0]);
           std::ostringstream report;
           auto second = plat::makeFileStore(dir.path.string(), &report);
           auto& rec = second->open("save");
           second->open("torn");
           const bool ok = rec.get("kills") && rec.get("kills")->whole == 500 && !rec.set("kills", Value::ofWhole(662));
           const std::string r = report.str();
           // _exit ends the child without running destructors or the rest of the tests, which the
           // parent still has to run. Code 2 is a failed pipe, 1 a failed check, 0 success.
           if (::write(fds[1], r.data(), r.size()) < 0) ::_exit(2);
           ::_exit(ok ? 0 : 1);
         }
         ::close(fds[1]);
         char buf[4096];
         // Ends when the last write end is closed, which is why the parent closed its own before.
         // Reading comes before waitpid, so the child cannot get stuck on a full pipe.
         for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
         ::close(fds[0]);
         int status = 0;
         ::waitpid(child, &status, 0);
         // A child killed by a signal counts as failed as well.
         return WIFEXITED(status) && WEXITSTATUS(status) == 0;
       }},
  };
  for (const auto& o : openers) {
    SCOPED_TRACE(o.what);
    std::string said;
    EXPECT_TRUE(o.run(said));
    EXPECT_EQ(lineCount(said), 1u) << said;
    // The process named is the holder, which is this one in both cases, even when a child is
    // refused.
    EXPECT_NE(said.find("another copy of the game (process " + std::to_string(::getpid()) + ") is using the save folder " +
                        dir.path.string()),
              std::string::npos)
        << said;
    EXPECT_EQ(folderContents(dir.path), before);
  }
  // The holder goes on writing; once it is gone, the folder is the next store's.
  EXPECT_TRUE(first->open("save").set("kills", Value::ofWhole(501)));
  EXPECT_EQ(firstReport.str(), "");
  // Has to come before the next store is made, which would otherwise be refused like the ones
  // above.
  first.reset();
  auto next = plat::makeFileStore(dir.path.string());
  EXPECT_EQ(next->neverSaves(), "");
  EXPECT_EQ(next->open("save").get("kills")->whole, 501);
  EXPECT_TRUE(next->open("save").set("kills", Value::ofWhole(502)));
}

// What another program does to the record between two writes, and what the store keeps.
TEST(FileStoreFolder, ARecordChangedBehindTheStoresBackIsKeptBesideIt) {
  // Each case changes the file from outside after the store knows its state; the next write must
  // notice and keep what it is about to replace.
  struct Case {
    const char* what;
    bool readFirst;  // a record stood there when the store opened
    std::function<void(const fs::path& rec)> meddle;
    const char* kept;  // what the copy holds; null: no copy
  };
  // The third case leaves the content just as the store wrote it, {"kills":5}, and only sets the
  // time back. That is still a change, so a copy is made even though no value would be lost.
  const Case cases[] = {
      {"rewritten in place", true, [](const fs::path& r) { writeFile(r, R"({"kills":900})"); }, R"({"kills":900})"},
      {"replaced by another file", true,
       [](const fs::path& r) {
         writeFile(r.string() + ".new", R"({"kills":901})");
         fs::rename(r.string() + ".new", r);
       },
       R"({"kills":901})"},
      {"only its time changed", true,
       [](const fs::path& r) { age(r); }, "{\"kills\":5}\n"},
      {"made where there was none", false, [](const fs::path& r) { writeFile(r, R"({"kills":902})"); },
       R"({"kills":902})"},
      {"removed", true, [](const fs::path& r) { fs::remove(r); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path rec = dir.path / "save.json";
    // Without this the record opens empty, and a file that turns up later is one the store never
    // read.
    if (c.readFirst) writeFile(rec, R"({"kills":4})");
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& r = store->open("save");
    if (c.readFirst) {
      // The store's own write, so the state it compares with later is that of this file and not
      // the one it loaded.
      ASSERT_TRUE(r.set("kills", Value::ofWhole(5)));
    }
    c.meddle(rec);
    // This write finds the change, makes the copy and then takes the name. The one after it finds
    // the store's own file and must stay quiet.
    ASSERT_TRUE(r.set("kills", Value::ofWhole(6))) << r.lastError();
    ASSERT_TRUE(r.set("kills", Value::ofWhole(7))) << r.lastError();  // ours again: no second copy
    const auto copies = keptAs(dir.path, "save.json.changed-");
    EXPECT_EQ(slurp(rec), "{\"kills\":7}\n");
    // A removed file leaves nothing to keep: the write puts the record back without a word.
    if (!c.kept) {
      EXPECT_EQ(copies.size(), 0u);
      EXPECT_EQ(report.str(), "");
      continue;
    }
    ASSERT_EQ(copies.size(), 1u) << report.str();
    EXPECT_EQ(slurp(copies[0]), c.kept);
    EXPECT_EQ(lineCount(report.str()), 1u) << report.str();
    EXPECT_NE(report.str().find(copies[0].string()), std::string::npos) << report.str();
  }
}

// A save folder that is a link, pointed elsewhere while the game runs: the other folder's
// record is never written over without its copy, and never while another store holds it.
TEST(FileStoreFolder, ALinkedFolderPointedElsewhereKeepsTheOtherRecord) {
  for (bool otherHeld : {false, true}) {
    SCOPED_TRACE(otherHeld ? "the other folder held by another store" : "the other folder free");
    TempDir dir;
    const fs::path a = dir.path / "a", b = dir.path / "b", link = dir.path / "saves";
    fs::create_directory(a);
    fs::create_directory(b);
    // The store is a temporary and lets go of b at once, so b is free unless the holder below
    // takes it.
    plat::makeFileStore(b.string())->open("save").set("kills", Value::ofWhole(900));
    const std::string other = slurp(b / "save.json");
    // Stays alive to the end of the round, so b is held when the link is turned to it.
    std::unique_ptr<plat::LocalStore> holder = otherHeld ? plat::makeFileStore(b.string()) : nullptr;
    fs::create_directory_symlink(a, link);
    std::ostringstream report;
    auto store = plat::makeFileStore(link.string(), &report);
    auto& r = store->open("save");
    ASSERT_TRUE(r.set("kills", Value::ofWhole(500)));
    // Removes the link itself, not the folder it names; a and its record stay. The open store
    // keeps its path, which now leads to b.
    fs::remove(link);
    fs::create_directory_symlink(b, link);
    const bool wrote = r.set("kills", Value::ofWhole(501));
    // The first folder keeps the last value written there, whatever became of the second write.
    EXPECT_EQ(slurp(a / "save.json"), "{\"kills\":500}\n");
    if (otherHeld) {
      EXPECT_FALSE(wrote);
      // The folder was free when the store was made, so holding it cannot be settled once at the
      // start: the write has to find out about the new one. It then leaves no copy in b either, as
      // the file count shows.
      EXPECT_NE(r.lastError().find("another copy of the game"), std::string::npos) << r.lastError();
      EXPECT_EQ(slurp(b / "save.json"), other);
      EXPECT_EQ(filesIn(b).size(), 1u);
    } else {
      EXPECT_TRUE(wrote) << r.lastError();
      // b is free, so the write goes ahead, but its record is one this store never read. It is
      // kept like any other record changed from outside.
      const auto copies = keptAs(b, "save.json.changed-");
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(slurp(copies[0]), other);
      EXPECT_EQ(slurp(b / "save.json"), "{\"kills\":501}\n");
    }
  }
}

// Failed writes are told once a spell, and a write that works ends the spell.
TEST(FileStore, FailedWritesAreToldOnceWhileTheyLast) {
  TempDir dir;
  std::ostringstream report;
  auto store = plat::makeFileStore(dir.path.string(), &report);
  auto& rec = store->open("save");
  ASSERT_TRUE(rec.set("score", Value::ofWhole(1)));
  // The limit ends with each call of the lambda, so the writes between the calls succeed. Four
  // bytes are too few for even the shortest record here.
  auto failing = [&](int writes) {
    FileSizeLimit limit(4);
    for (int i = 0; i < writes; ++i) EXPECT_FALSE(rec.set("score", Value::ofWhole(10 + i)));
  };
  // Three failed writes, one line in the report.
  failing(3);
  EXPECT_EQ(report.str(), "store: writing record 'save' failed: write: File too large\n");
  EXPECT_EQ(store->saveFailure(), "write: File too large");
  // One write that works clears saveFailure and makes the next failure news again.
  ASSERT_TRUE(rec.set("score", Value::ofWhole(20)));
  EXPECT_EQ(store->saveFailure(), "");
  failing(2);
  EXPECT_EQ(report.str(),
            "store: writing record 'save' failed: write: File too large\n"
            "store: record 'save' is written again\n"
            "store: writing record 'save' failed: write: File too large\n");
  // One entry for each spell, so five failed writes make two. The entries lack the "store: " in
  // front, and the recovery is not among them.
  EXPECT_EQ(store->saveFailures(), (std::vector<std::string>{"writing record 'save' failed: write: File too large",
                                                             "writing record 'save' failed: write: File too large"}));
}

// A save folder whose path runs through a file: the real reason, once, and no record blamed.
// Saves work again once the way is clear.
TEST(FileStore, AFolderThatCannotBeMadeIsNamedAsSuch) {
  TempDir dir;
  writeFile(dir.path / "file", "mine");
  // A folder cannot be made below a regular file, so each attempt fails until that file is gone.
  const fs::path folder = dir.path / "file" / "saves";
  std::ostringstream report;
  auto store = plat::makeFileStore(folder.string(), &report);
  auto& rec = store->open("save");
  EXPECT_TRUE(rec.empty());
  // Fails for the same reason as the open before it, and the exact comparison below allows no
  // second line for it.
  EXPECT_FALSE(rec.set("k", Value::ofWhole(1)));
  const std::string why = "'" + (dir.path / "file").string() + "' is a file, not a folder";
  EXPECT_EQ(report.str(), "store: cannot use the save folder " + folder.string() + ": " + why +
                              "; progress is not saved\n");
  EXPECT_NE(rec.lastError().find(why), std::string::npos) << rec.lastError();
  EXPECT_EQ(slurp(dir.path / "file"), "mine");
  fs::remove(dir.path / "file");
  // The same store and record work again: the folder is tried anew at the write, and nothing has
  // to be reopened.
  EXPECT_TRUE(rec.set("k", Value::ofWhole(2))) << rec.lastError();
  EXPECT_EQ(slurp(folder / "save.json"), "{\"k\":2}\n");
}

// ---- Home --------------------------------------------------------------------------------

TEST(StoreFolder, HomeIsAnAbsoluteHomeOrTheAccountsNeverTheCurrentFolder) {
  // `env` is the value of HOME, null when unset, and `account` the home from the user's account,
  // null when there is none. `why` must stay empty whenever a home was found.
  struct Case { const char* env; const char* account; const char* home; const char* why; };
  // An absolute HOME wins, then an absolute account home, then nothing. The reason tells unset,
  // empty and relative apart: "ada" with the account home "acct" names the bad value and says that
  // the account has none that is absolute.
  const Case cases[] = {
      {"/home/ada", "/home/acct", "/home/ada", ""},
      {nullptr, "/home/acct", "/home/acct", ""},
      {"", "/home/acct", "/home/acct", ""},
      {"ada", "/home/acct", "/home/acct", ""},
      {nullptr, nullptr, "", "no home folder: HOME is unset and the account has none"},
      {"", "", "", "no home folder: HOME is empty and the account has none"},
      {"ada", "acct", "", "no home folder: HOME is not an absolute path ('ada') and the account has none that is absolute"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "(unset)") + " / " + (c.account ? c.account : "(none)"));
    std::string why;
    EXPECT_EQ(plat::chooseHome(c.env, c.account, &why), c.home);
    EXPECT_EQ(why, c.why);
  }
}

// Through the environment as the game meets it: HOME unset, empty or relative, and an account
// with no home at all (a user id no account has; needs root to take one).
TEST(StoreFolder, WithoutAUsableHomeTheAccountsHomeOrNothing) {
  const char* oldHome = std::getenv("HOME");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copies, because the calls to setenv and unsetenv below may invalidate both pointers.
  const std::string keepHome = oldHome ? oldHome : "", keepXdg = oldXdg ? oldXdg : "";
  // An absolute XDG_DATA_HOME would decide the folder before HOME is looked at.
  unsetenv("XDG_DATA_HOME");
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  // Built at once, as getpwuid returns storage that a later lookup may overwrite.
  const std::string account = std::string(pw->pw_dir) + "/.local/share/lumen-drift";
  // The cast gives all three elements one type; a bare nullptr would keep the list's type from
  // being deduced.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (home) setenv("HOME", home, 1);
    else unsetenv("HOME");
    EXPECT_EQ(plat::defaultStoreFolder(), account) << (home ? home : "(unset)");
  }
  if (getuid() == 0) {
    unsetenv("HOME");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Giving up root cannot be undone in the same process, so a child does it and the tests go on
    // as before.
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      // These stand if setuid fails, so the parent's comparison shows that cause instead of a
      // wrong folder.
      std::string why = "setuid failed";
      std::string folder = "?";
      if (::setuid(4123457) == 0) folder = plat::defaultStoreFolder(&why);
      const std::string said = folder + "|" + why;
      if (::write(fds[1], said.data(), said.size()) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    // Nothing before the bar means that the folder came back empty; the reason follows it.
    EXPECT_EQ(said, "|no home folder: HOME is unset and the account has none");
  }
  // Puts HOME back as it was, unset included, for the tests that run later in this process.
  // XDG_DATA_HOME is already unset, so it needs only the one case.
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
  else unsetenv("HOME");
  if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
}
