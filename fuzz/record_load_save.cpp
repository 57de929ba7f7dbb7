// Any bytes as the save record, loaded by the game and saved again: neither crashes, the save
// is a record the store writes, and loading that one and saving again changes nothing and
// needs no repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"
#include "shell/save_record.hpp"

namespace {
using Entries = std::map<std::string, plat::Value>;

// One game, started once: the load and the save only touch the record and the fields.
GameRoot& game() {
  static plat::HeadlessPlatform* hp = [] {
    auto* p = new plat::HeadlessPlatform();
    assets::registerAllClips(p->library);
    assets::registerAllSounds(p->sound);
    return p;
  }();
  static GameRoot* g = [] {
    auto* r = new GameRoot(hp->platform());
    hp->tick();
    return r;
  }();
  return *g;
}

// The record as start-up leaves it after loading `entries`, then one save; `repaired` says
// whether the load asked to keep the original.
Entries loadThenSave(const Entries& entries, bool& repaired) {
  plat::MemoryStore store;
  plat::Record& rec = store.open(save::kStoreName);
  for (const auto& [k, v] : entries) rec.set(k, v);
  GameRoot& g = game();
  plat::Record* own = g.sharedObj;
  g.sharedObj = &rec;
  g.loadSo();
  g.saveSo();
  g.sharedObj = own;
  repaired = !store.keptOriginals(save::kStoreName).empty();
  Entries out;
  for (const auto& k : rec.keys()) out[k] = *rec.get(k);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Entries entries;
  if (!plat::decodeRecord(std::string(reinterpret_cast<const char*>(data), size), entries)) return 0;
  bool repaired = false;
  const std::string saved = plat::encodeRecord(loadThenSave(entries, repaired));
  if (saved.empty() || saved.size() > plat::kMaxRecordBytes) std::abort();
  Entries again;
  if (!plat::decodeRecord(saved, again)) std::abort();
  const std::string savedAgain = plat::encodeRecord(loadThenSave(again, repaired));
  if (repaired || savedAgain != saved) std::abort();
  return 0;
}
