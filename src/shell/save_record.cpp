// Loading and writing the save record.
#include "shell/save_record.hpp"

#include <limits>
#include <map>

#include "shell/game_root.hpp"

namespace save {
using K = plat::Value::Kind;

const std::array<SlotDef, kSlots> kSlotDefs = {{
    {"statEp1", K::Whole, 0},        {"statEp2", K::Whole, 0},       {"statEp3", K::Whole, 0},
    {"statHitTimes", K::Whole, 0},   {"statHitLevel", K::Bool, 1},   {"statHitGame", K::Bool, 1},
    {"statHitAllEps", K::Bool, 1},   {"statHitEp1", K::Bool, 1},     {"statHitEp2", K::Bool, 1},
    {"statHitEp3", K::Bool, 1},      {"statAddLevel", K::Whole, 0},  {"statAddGame", K::Whole, 0},
    {"statAddAll", K::Whole, 0},     {"statAddNone", K::Bool, 0},    {"statScrape", K::Real, 0},
    {"statWep", K::Bool, 0},         {"statWing", K::Bool, 0},       {"statLaser", K::Real, 0},
    {"statComboLevel", K::Whole, 0}, {"statComboGame", K::Whole, 0}, {"statComboAll", K::Whole, 0},
    {"statCloseAll", K::Whole, 0},   {"statKillsLevel", K::Whole, 0}, {"statKillsAll", K::Whole, 0},
    {"statEnemyCount", K::Whole, 0}, {"statPowers", K::Whole, 0},    {"statPow", K::Bool, 0},
    {"statMult", K::Whole, 0},       {"playerName", K::Text, 0},     {"muteS", K::Bool, 0},
    {"muteM", K::Bool, 0},           {"blackBg", K::Bool, 0},        {"screenShake", K::Bool, 0},
    {"hitBox", K::Bool, 0},          {"gameQ", K::Whole, 2},         {"oneCol", K::Bool, 0},
    {"extraFx", K::Bool, 1},         {"tBullets", K::Bool, 0},       {"autoFire", K::Bool, 1},
    {"wingAutoFire", K::Bool, 1},    {"statEp1h", K::Whole, 0},      {"statEp2h", K::Whole, 0},
    {"statEp3h", K::Whole, 0},       {"mVol", K::Real, 0},
}};

plat::Value defaultSlot(int slot) {
  const auto& d = kSlotDefs[slot];
  switch (d.kind) {
    case K::Whole: return plat::Value::ofWhole(static_cast<std::int64_t>(d.dflt));
    case K::Real: return plat::Value::ofReal(d.dflt);
    case K::Bool: return plat::Value::ofBool(d.dflt != 0);
    default: return plat::Value::ofText(kDefaultName);
  }
}

std::vector<plat::Value> defaultRecord() {
  std::vector<plat::Value> v;
  v.reserve(kSlots);
  for (int i = 0; i < kSlots; ++i) v.push_back(defaultSlot(i));
  return v;
}

namespace {
// What play can leave in a statistic: counts and times never below zero, an episode's best a
// difficulty (0 for none). The options are the player's and stay as stored.
bool inPlayRange(std::string_view field, double v) {
  if (field.substr(0, 4) != "stat") return true;
  if (field.substr(0, 6) == "statEp") return v >= 0 && v <= static_cast<int>(difQuorvel);
  return v >= 0 && v <= std::numeric_limits<double>::max();  // NaN fails both
}

// A stored value fits a slot when it has the slot's kind; a whole number also fits a real
// slot (it is one), a whole slot takes only values a 32-bit field can hold, and a text slot
// (the name) no more than kMaxNameBytes. A number must also lie in its slot's range.
bool fits(const plat::Value& v, int slot) {
  const SlotDef& d = kSlotDefs[slot];
  if (d.kind == K::Real) return (v.kind == K::Real || v.kind == K::Whole) && inPlayRange(d.field, v.number());
  if (v.kind != d.kind) return false;
  if (d.kind == K::Whole)
    return v.whole >= std::numeric_limits<std::int32_t>::min() &&
           v.whole <= std::numeric_limits<std::int32_t>::max() && inPlayRange(d.field, static_cast<double>(v.whole));
  if (d.kind == K::Text) return v.text.size() <= kMaxNameBytes;
  return true;
}

// A slot's value with the longest text saveSo can give it: the name as it is carried over.
plat::Value widest(const plat::Record& rec, int slot) {
  switch (kSlotDefs[slot].kind) {
    case K::Whole: return plat::Value::ofWhole(std::numeric_limits<std::int32_t>::min());
    case K::Real: return plat::Value::ofReal(-2.2250738585072014e-308);  // 17 digits, sign and exponent
    case K::Bool: return plat::Value::ofBool(false);
    default: return slotOrDefault(rec, slot);
  }
}
}  // namespace

plat::Value slotOrDefault(const plat::Record& rec, int slot) {
  const plat::Value* saved = rec.get(kEntry);
  if (saved && saved->kind == K::List && slot < static_cast<int>(saved->list.size())) {
    const plat::Value& v = saved->list[slot];
    if (fits(v, slot)) {
      if (kSlotDefs[slot].kind == K::Real && v.kind == K::Whole) return plat::Value::ofReal(v.number());
      return v;
    }
  }
  return defaultSlot(slot);
}

std::string repairsNeeded(const plat::Record& rec) {
  const plat::Value* saved = rec.get(kEntry);
  if (!saved) return rec.empty() ? "" : "no entry '" + std::string(kEntry) + "'";
  if (saved->kind != K::List) return "entry '" + std::string(kEntry) + "' is not a list";
  const auto& list = saved->list;
  std::string bad;
  int badCount = 0;
  for (int i = 0; i < kSlots && i < static_cast<int>(list.size()); ++i) {
    if (fits(list[i], i)) continue;
    if (badCount++ == 0) bad = "slot " + std::to_string(i) + " (" + std::string(kSlotDefs[i].field) + ")";
  }
  std::string why;
  auto add = [&why](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
  if (list.size() < static_cast<size_t>(kSlots))
    add(std::to_string(list.size()) + " of " + std::to_string(kSlots) + " slots");
  if (list.size() > static_cast<size_t>(kSlots))
    add(std::to_string(list.size() - kSlots) + (list.size() - kSlots == 1 ? " slot" : " slots") + " too many");
  if (badCount > 0)
    add(bad + (badCount > 1 ? " and " + std::to_string(badCount - 1) + " more" : "") +
        " of another type or out of range");
  return why;
}

std::string tooLargeToSave(const plat::Record& rec) {
  std::map<std::string, plat::Value> next;
  for (const auto& key : rec.keys())
    if (key != kEntry) next[key] = *rec.get(key);
  std::vector<plat::Value> slots;
  for (int i = 0; i < kSlots; ++i) slots.push_back(widest(rec, i));
  next[kEntry] = plat::Value::ofList(std::move(slots));
  const std::size_t size = plat::encodeRecord(next).size();
  if (size <= plat::kMaxRecordBytes) return "";
  return "a save would take up to " + std::to_string(size) + " bytes, more than " +
         std::to_string(plat::kMaxRecordBytes);
}

void fillDefaults(plat::Record& rec) { rec.set(kEntry, plat::Value::ofList(defaultRecord())); }

}  // namespace save

namespace {
// Visits every slot but the name with the field it mirrors, in slot order.
template <class F>
void forEachField(GameRoot& g, F&& f) {
  f(0, g.statEp1); f(1, g.statEp2); f(2, g.statEp3); f(3, g.statHitTimes);
  f(4, g.statHitLevel); f(5, g.statHitGame); f(6, g.statHitAllEps); f(7, g.statHitEp1);
  f(8, g.statHitEp2); f(9, g.statHitEp3); f(10, g.statAddLevel); f(11, g.statAddGame);
  f(12, g.statAddAll); f(13, g.statAddNone); f(14, g.statScrape); f(15, g.statWep);
  f(16, g.statWing); f(17, g.statLaser); f(18, g.statComboLevel); f(19, g.statComboGame);
  f(20, g.statComboAll); f(21, g.statCloseAll); f(22, g.statKillsLevel); f(23, g.statKillsAll);
  f(24, g.statEnemyCount); f(25, g.statPowers); f(26, g.statPow); f(27, g.statMult);
  f(29, g.muteS); f(30, g.muteM); f(31, g.blackBg); f(32, g.screenShake);
  f(33, g.hitBox); f(34, g.gameQ); f(35, g.oneCol); f(36, g.extraFx);
  f(37, g.tBullets); f(38, g.autoFire); f(39, g.wingAutoFire); f(40, g.statEp1h);
  f(41, g.statEp2h); f(42, g.statEp3h); f(43, g.mVol);
}

void assign(int& field, const plat::Value& v) { field = static_cast<int>(v.whole); }
void assign(bool& field, const plat::Value& v) { field = v.flag; }
void assign(double& field, const plat::Value& v) { field = v.real; }

plat::Value valueOf(int field) { return plat::Value::ofWhole(field); }
plat::Value valueOf(bool field) { return plat::Value::ofBool(field); }
plat::Value valueOf(double field) { return plat::Value::ofReal(field); }
}  // namespace

// Every slot takes its stored value; a missing record, a short one or a slot of another type
// gives that slot's default instead, so a damaged record never confuses a field's type. The
// store keeps the original of a record that needed any of that.
void GameRoot::loadSo() {
  if (!sharedObj) return;
  // Every write stores the 44 slots from the fields: keep what a repair would lose. A record
  // whose other entries leave the slots no room is kept too, and only the slots go on, so that
  // every save of this run and the next can still be written.
  std::string why = save::repairsNeeded(*sharedObj);
  const std::string tooLarge = save::tooLargeToSave(*sharedObj);
  if (!tooLarge.empty())
    sharedObj->keepOnly({save::kEntry}, "save record: " + tooLarge + (why.empty() ? "" : "; " + why));
  else if (!why.empty())
    sharedObj->keepOriginal("save record: " + why);
  forEachField(*this, [this](int slot, auto& field) { assign(field, save::slotOrDefault(*sharedObj, slot)); });
}

// Rewrites the whole record from the fields, carrying the stored name text (the default name
// when the store holds none), so the record is always 44 well-typed slots after a write.
void GameRoot::saveSo() {
  if (!sharedObj) return;
  std::vector<plat::Value> rec(save::kSlots);
  rec[save::kNameSlot] = save::slotOrDefault(*sharedObj, save::kNameSlot);
  forEachField(*this, [&rec](int slot, auto& field) { rec[slot] = valueOf(field); });
  // A failed write is the store's to tell, once while it lasts.
  sharedObj->set(save::kEntry, plat::Value::ofList(std::move(rec)));
}
