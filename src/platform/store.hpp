#pragma once
// Local persistent store: named records of typed values, written through atomically.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct Value {
  enum class Kind { None, Whole, Real, Bool, Text, List };
  Kind kind = Kind::None;
  std::int64_t whole = 0;
  double real = 0;
  bool flag = false;
  std::string text;
  std::vector<Value> list;

  static Value ofWhole(std::int64_t v) { Value x; x.kind = Kind::Whole; x.whole = v; return x; }
  static Value ofReal(double v) { Value x; x.kind = Kind::Real; x.real = v; return x; }
  static Value ofBool(bool v) { Value x; x.kind = Kind::Bool; x.flag = v; return x; }
  static Value ofText(std::string v) { Value x; x.kind = Kind::Text; x.text = std::move(v); return x; }
  static Value ofList(std::vector<Value> v) { Value x; x.kind = Kind::List; x.list = std::move(v); return x; }
  bool isNumber() const { return kind == Kind::Whole || kind == Kind::Real; }
  double number() const { return kind == Kind::Whole ? static_cast<double>(whole) : real; }
  bool operator==(const Value&) const = default;
};

// One named record: entries by key. Every set() is written out at once; it returns false
// (and the record keeps the new value in memory) when the write failed.
class Record {
 public:
  virtual ~Record() = default;
  virtual bool empty() const = 0;
  virtual const Value* get(const std::string& key) const = 0;
  virtual bool set(const std::string& key, Value v) = 0;
  virtual std::vector<std::string> keys() const = 0;
  virtual std::string lastError() const = 0;
};

class LocalStore {
 public:
  virtual ~LocalStore() = default;
  virtual Record& open(const std::string& name) = 0;  // same object for the same name
};

// JSON files in a folder, replaced atomically (temporary file, flush, rename, flush folder).
// A file that cannot be parsed is moved aside (never deleted), reported once, and the record
// opens empty.
std::unique_ptr<LocalStore> makeFileStore(std::string folder);
// In-memory store for tests; can be told to fail writes.
class MemoryStore;
std::string defaultStoreFolder();  // $XDG_DATA_HOME/lumen-drift, else ~/.local/share/lumen-drift

}  // namespace plat
