// The store's limits at their edge: a record of exactly the largest size or depth is written
// and read back, one byte or one level more is refused both ways.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store.hpp"
#include "support/files.hpp"

namespace fs = std::filesystem;
using plat::Value;

namespace {
using TempDir = testfiles::ScratchDir;

using Entries = std::map<std::string, Value>;

// Entries whose encoding is `bytes` long.
Entries recordOfSize(std::size_t bytes) {
  // Measures the encoding with an empty "saved" text first, then fills that text with the bytes
  // still missing. An 'x' needs no escape, so each one adds exactly one byte. `bytes` must be at
  // least `frame`: the subtraction is unsigned and would wrap round.
  Entries e = {{"score", Value::ofWhole(1)}, {"saved", Value::ofText("")}};
  const std::size_t frame = plat::encodeRecord(e).size();
  e["saved"] = Value::ofText(std::string(bytes - frame, 'x'));
  return e;
}

// The innermost list counts too: 1 gives [], 3 gives [[[]]]. The record around it is one level
// more, which is why kMaxRecordDepth - 1 lists are still at the limit.
Value nestedValue(int lists) {
  Value v = Value::ofList({});
  for (int i = 1; i < lists; ++i) v = Value::ofList({v});
  return v;
}

struct Edge {
  const char* what;
  Entries entries;  // "saved" is the one at the limit
  bool fits;
};

std::vector<Edge> edges() {
  return {
      {"one byte below the size limit", recordOfSize(plat::kMaxRecordBytes - 1), true},
      {"at the size limit", recordOfSize(plat::kMaxRecordBytes), true},
      {"one byte above the size limit", recordOfSize(plat::kMaxRecordBytes + 1), false},
      {"one level below the depth limit", {{"saved", nestedValue(plat::kMaxRecordDepth - 2)}}, true},
      {"at the depth limit", {{"saved", nestedValue(plat::kMaxRecordDepth - 1)}}, true},
      {"one level above the depth limit", {{"saved", nestedValue(plat::kMaxRecordDepth)}}, false},
  };
}

TEST(StoreLimits, ARecordAtEachLimitIsWrittenAndOnePastItIsRefused) {
  for (const Edge& c : edges()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    // Everything but "saved" goes in first, so the one write that may be refused is that of the
    // entry at the limit.
    for (const auto& [key, v] : c.entries) {
      if (key != "saved") {
        ASSERT_TRUE(rec.set(key, v)) << rec.lastError();
      }
    }
    EXPECT_EQ(rec.set("saved", c.entries.at("saved")), c.fits) << rec.lastError();
    auto again = plat::makeFileStore(dir.path.string(), &report);
    const Entries back = [&] {
      Entries e;
      auto& r = again->open("save");
      for (const auto& key : r.keys()) e[key] = *r.get(key);
      return e;
    }();
    // After a refusal "score" may well be there from its own write; only the entry past the limit
    // must be missing.
    if (c.fits) {
      EXPECT_EQ(back, c.entries);
    } else {
      EXPECT_EQ(back.count("saved"), 0u);
    }
  }
}

TEST(StoreLimits, AFileAtEachLimitIsReadAndOnePastItIsKeptAside) {
  for (const Edge& c : edges()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string text = plat::encodeRecord(c.entries);
    if (text.empty()) {  // too deep to encode: write the nesting by hand
      // kMaxRecordDepth lists inside the object, the same depth as the entry that was refused
      // above.
      text = "{\"saved\":" + std::string(plat::kMaxRecordDepth, '[') + std::string(plat::kMaxRecordDepth, ']') + "}";
    }
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before the store looks.
    std::ofstream(dir.path / "save.json", std::ios::binary) << text;
    std::ostringstream report;
    auto store = plat::makeFileStore(dir.path.string(), &report);
    auto& rec = store->open("save");
    if (c.fits) {
      EXPECT_EQ(rec.keys().size(), c.entries.size());
      EXPECT_EQ(report.str(), "");
    } else {
      EXPECT_TRUE(rec.empty());
      EXPECT_NE(report.str().find("could not be read"), std::string::npos) << report.str();
    }
  }
}

}  // namespace
