#pragma once
// The save record: 44 typed slots under the entry "saved" of one named store.
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store.hpp"

namespace save {

inline constexpr const char* kStoreName = "q2hWmKpZ7Ls";
inline constexpr const char* kEntry = "saved";
inline constexpr int kSlots = 44;
inline constexpr int kNameSlot = 28;  // playerName: carried over, never loaded
inline constexpr const char* kDefaultName = "No Name";
// Far above any name: a longer text in the name slot loads as the default, so the record's own
// slots always leave the store room for whatever else it carries.
inline constexpr std::size_t kMaxNameBytes = 1024;

struct SlotDef {
  std::string_view field;
  plat::Value::Kind kind;  // Whole, Real, Bool or Text
  double dflt;             // for Text: unused (kDefaultName)
};
extern const std::array<SlotDef, kSlots> kSlotDefs;

// The default value of one slot.
plat::Value defaultSlot(int slot);
// The 44 defaults in slot order.
std::vector<plat::Value> defaultRecord();
// A slot as stored, or its default when the record lacks it or holds another type there.
plat::Value slotOrDefault(const plat::Record& rec, int slot);
// What a load of this record has to repair, slot by slot (a missing or short record, a slot
// of another type or out of range, extra slots); empty when every slot loads as stored.
std::string repairsNeeded(const plat::Record& rec);
// Why the store could never write this record again as saveSo writes it, or empty when it can:
// every slot at its widest beside every other entry carried along must fit in kMaxRecordBytes.
std::string tooLargeToSave(const plat::Record& rec);
// Writes the default record into an empty store (a failed write is the store's to tell).
void fillDefaults(plat::Record& rec);

}  // namespace save
