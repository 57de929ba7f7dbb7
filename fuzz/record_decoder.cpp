// Any bytes in the save record's place: the decoder never crashes, says why it refuses, takes
// nothing after a record's end, and what it accepts is written back as a record that reads back
// the same, with nothing to repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, plat::Value> entries;
  std::string why, repaired;
  if (!plat::decodeRecord(text, entries, &why, &repaired)) {
    if (why.empty() || why.find('\n') != std::string::npos) std::abort();  // one line of report
    return 0;
  }
  if (repaired.find('\n') != std::string::npos) std::abort();
  // Nothing may follow the record's end but white space: a NUL byte and a tail are refused.
  std::map<std::string, plat::Value> tailed;
  if (plat::decodeRecord(text + std::string(1, '\0') + "}", tailed)) std::abort();
  const std::string once = plat::encodeRecord(entries);
  if (once.empty()) std::abort();
  std::map<std::string, plat::Value> again;
  std::string why2, repaired2;
  if (!plat::decodeRecord(once, again, &why2, &repaired2) || !repaired2.empty()) std::abort();
  if (plat::encodeRecord(again) != once) std::abort();
  return 0;
}
