#pragma once
// Local persistent store: named records of typed values, written through atomically.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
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
  // The reader of the record had to repair what was loaded (values that did not fit were
  // replaced): keep what was read beside the record before a write replaces it, and report
  // it. Once per run; `why` says what was wrong.
  virtual void keepOriginal(const std::string& why) = 0;
  // The reader found that the record could never be written again whole (too large once its
  // own values are rewritten): keep what was read beside the record as keepOriginal does,
  // forget every entry but `keep`, so the writes that follow fit, and report it with the
  // entries dropped. `why` says what was wrong.
  virtual void keepOnly(const std::vector<std::string>& keep, const std::string& why) = 0;
};

// Far above anything the game writes: a record larger or nested deeper is refused on load,
// and never written.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;
inline constexpr int kMaxRecordDepth = 32;

// Failed writes, told once a spell: the first failure of a spell is one line on `report`, the
// failures after it are quiet, and a write that works ends the spell (and says so).
class SaveFailures {
 public:
  explicit SaveFailures(std::ostream* report) : report_(report) {}
  void failed(const std::string& record, const std::string& why);
  void worked(const std::string& record);
  // A spell that starts before any write (the folder cannot be used): told at once.
  void startSpell(const std::string& why);
  const std::string& now() const { return now_; }
  const std::vector<std::string>& spells() const { return spells_; }

 private:
  std::ostream* report_;
  std::string now_;
  std::vector<std::string> spells_;  // the first reason of each spell, the first 20
};

class LocalStore {
 public:
  virtual ~LocalStore() = default;
  virtual Record& open(const std::string& name) = 0;  // same object for the same name
  // Why progress is not being kept now: set by a failed write until a write works again; empty
  // while writes work.
  virtual std::string saveFailure() const { return ""; }
  // The first reason of each spell of failed writes this run, in order.
  virtual std::vector<std::string> saveFailures() const { return {}; }
  // Set when this store writes nothing this run whatever happens (another copy of the game
  // writes its folder): the reason.
  virtual std::string neverSaves() const { return ""; }
};

// JSON files in a folder, replaced atomically (temporary file, flush, rename, flush folder).
// A file that cannot be read whole (not JSON or anything but white space after it, not a
// regular file, too large, too deep) is moved aside (never deleted), reported once, and the
// record opens empty. Values of no known type load as None and the file is kept beside the
// record as it was read (keepOriginal). Kept files never replace one another. Opening a record
// removes its own temporary files left by a write that was killed.
// One store writes a folder at a time: it holds an exclusive lock on the folder for its life,
// and a store that finds the folder held by another reads its records but never writes or
// tidies anything there (neverSaves). Before each write the file it replaces must be the one
// it read or last wrote (device, inode, size, time); anything else there is kept beside it as
// `*.changed-<time>` and reported. A folder reached anew (a re-pointed link, one made again)
// is locked anew before it is written.
// Problems (a record kept aside, a failed write) are reported on `report` (stderr when null).
std::unique_ptr<LocalStore> makeFileStore(std::string folder, std::ostream* report = nullptr);

// The user's home folder: $HOME when it is an absolute path, else the account's own; empty,
// with `why`, when there is neither. Never the current folder.
std::string homeFolder(std::string* why = nullptr);
// The rule itself, for the two sources (null: unset).
std::string chooseHome(const char* homeEnv, const char* accountHome, std::string* why = nullptr);
// $XDG_DATA_HOME/lumen-drift, else <home>/.local/share/lumen-drift; empty (with `why`) without
// a home folder.
std::string defaultStoreFolder(std::string* why = nullptr);

// Compact JSON text of a record's entries; empty when a value is nested deeper than
// kMaxRecordDepth allows.
std::string encodeRecord(const std::map<std::string, Value>& entries);
// And back: false (with `why`) on anything that is not one JSON object (white space aside) or
// is nested too deep.
// A value of no known type (an object other than a real's tag, a whole number beyond 64 bits)
// loads as None and is described in `repaired`, which stays empty for a record read whole.
bool decodeRecord(const std::string& text, std::map<std::string, Value>& out, std::string* why = nullptr,
                  std::string* repaired = nullptr);

// In-memory store for tests, and for a game with nowhere to save; can be told to fail writes.
// Failed writes are told on `report` as the file store tells them (not at all when null).
class MemoryStore : public LocalStore {
 public:
  explicit MemoryStore(std::ostream* report = nullptr);
  ~MemoryStore() override;
  Record& open(const std::string& name) override;
  std::string saveFailure() const override { return failures_.now(); }
  std::vector<std::string> saveFailures() const override { return failures_.spells(); }
  // While set, every write fails with `why`: set() returns false and the persisted copy stays
  // as it was.
  void setFailWrites(bool fail, std::string why = "write failed") {
    failWrites_ = fail;
    failWhy_ = std::move(why);
  }
  // Nowhere to save at all: every write fails with `why`, told at once rather than at the first.
  void failFromStart(const std::string& why) {
    setFailWrites(true, why);
    failures_.startSpell(why);
  }
  // What a restart would read back: the entries of the last successful write.
  std::map<std::string, Value> persisted(const std::string& name) const;
  int writeCount() const { return writes_; }
  // The reasons given to keepOriginal or keepOnly, in order (at most one per record).
  std::vector<std::string> keptOriginals(const std::string& name) const;

 private:
  class Rec;
  friend class Rec;
  std::map<std::string, std::unique_ptr<Rec>> records_;
  std::map<std::string, std::map<std::string, Value>> persisted_;
  std::map<std::string, std::vector<std::string>> kept_;
  bool failWrites_ = false;
  std::string failWhy_;
  int writes_ = 0;
  SaveFailures failures_;
};

}  // namespace plat
