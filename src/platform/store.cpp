#include "platform/store.hpp"
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace plat {

using nlohmann::json;

// ---- Encoding ------------------------------------------------------------------------------

namespace {
// How many JSON containers `v` takes nested in each other (a list, or the tag of a real that
// is not finite, is one); stops looking past `limit`. Walks with its own stack so a value built
// deep in memory cannot exhaust the call stack.
int depthOf(const Value& v, int limit) {
  int deepest = 0;
  std::vector<std::pair<const Value*, int>> todo{{&v, 0}};
  while (!todo.empty() && deepest <= limit) {
    auto [cur, above] = todo.back();
    todo.pop_back();
    bool container = cur->kind == Value::Kind::List || (cur->kind == Value::Kind::Real && !std::isfinite(cur->real));
    deepest = std::max(deepest, above + (container ? 1 : 0));
    if (cur->kind == Value::Kind::List)
      for (const auto& e : cur->list) todo.push_back({&e, above + 1});
  }
  return deepest;
}

// Recursive, but only ever over values checked with depthOf.
json toJson(const Value& v) {
  switch (v.kind) {
    case Value::Kind::None: return nullptr;
    case Value::Kind::Whole: return v.whole;
    case Value::Kind::Real:
      // JSON has no infinities or NaN; tag them so they come back as reals.
      if (std::isnan(v.real)) return json{{"real", "nan"}};
      if (std::isinf(v.real)) return json{{"real", v.real > 0 ? "inf" : "-inf"}};
      return v.real;  // printed with a fraction or exponent, so it reads back as a real
    case Value::Kind::Bool: return v.flag;
    case Value::Kind::Text: return v.text;
    case Value::Kind::List: {
      json a = json::array();
      for (const auto& e : v.list) a.push_back(toJson(e));
      return a;
    }
  }
  return nullptr;
}

// Text from the file as it may appear in a one-line report: short, no control characters.
std::string shown(const std::string& s, size_t most) {
  std::string out = s.substr(0, most);
  for (auto& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Builds the entries straight from the parser's events: no tree of its own, no recursion, and
// it stops at the first level nested deeper than the store ever writes.
class Decoder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  std::map<std::string, Value> entries;
  std::string why;       // set when the text cannot be a record at all
  std::string repaired;  // first value that had to be replaced
  int replacedCount = 0;
  bool done = false;

  bool null() { return put(Value{}); }
  bool boolean(bool b) { return put(Value::ofBool(b)); }
  bool number_integer(number_integer_t v) { return put(Value::ofWhole(v)); }
  bool number_unsigned(number_unsigned_t v) {
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) return replace("a whole number beyond 64 bits");
    return put(Value::ofWhole(static_cast<std::int64_t>(v)));
  }
  bool number_float(number_float_t v, const string_t&) { return put(Value::ofReal(v)); }
  bool string(string_t& s) { return put(Value::ofText(std::move(s))); }
  bool binary(binary_t&) { return replace("binary data"); }  // not produced by JSON text
  bool start_object(std::size_t) { return open(true); }
  bool key(string_t& k) {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception&) {
    if (why.empty()) why = "not valid JSON (at byte " + std::to_string(pos) + ")";
    return false;
  }

 private:
  struct Frame {
    bool object = false;
    std::string key;
    std::vector<Value> items;
    std::vector<std::string> keys;  // an inner object's keys, to tell a real's tag
  };
  std::vector<Frame> frames_;

  bool open(bool object) {
    if (frames_.empty() && !object) {
      why = "not a JSON object";
      return false;
    }
    if (static_cast<int>(frames_.size()) >= kMaxRecordDepth) {
      why = "nested deeper than " + std::to_string(kMaxRecordDepth) + " levels";
      return false;
    }
    frames_.push_back(Frame{object, {}, {}, {}});
    return true;
  }

  bool close() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    if (frames_.empty()) {  // the record itself
      done = true;
      return true;
    }
    if (!f.object) return put(Value::ofList(std::move(f.items)));
    // The only object a value can be is the tag of a real JSON cannot hold.
    if (f.keys.size() == 1 && f.keys[0] == "real" && f.items[0].kind == Value::Kind::Text) {
      const std::string& t = f.items[0].text;
      if (t == "nan") return put(Value::ofReal(std::nan("")));
      if (t == "inf") return put(Value::ofReal(INFINITY));
      if (t == "-inf") return put(Value::ofReal(-INFINITY));
      return replace("a real tagged '" + shown(t, 20) + "'");
    }
    return replace("an object");
  }

  bool put(Value v) {
    if (frames_.empty()) {
      why = "not a JSON object";
      return false;
    }
    Frame& f = frames_.back();
    if (frames_.size() == 1) {
      if (!entries.emplace(f.key, std::move(v)).second) {
        note("entry '" + shown(f.key, 40) + "' given twice (the last kept)");
        entries[f.key] = std::move(v);
      }
      return true;
    }
    if (f.object) f.keys.push_back(f.key);
    f.items.push_back(std::move(v));
    return true;
  }

  bool replace(const std::string& what) {
    if (frames_.empty()) return put(Value{});  // not in a record at all: put says so
    note(what + " in entry '" + shown(frames_.front().key, 40) + "'");
    return put(Value{});
  }

  void note(const std::string& what) {
    if (replacedCount++ == 0) repaired = what;
  }
};
}  // namespace

std::string encodeRecord(const std::map<std::string, Value>& entries) {
  json j = json::object();
  for (const auto& [k, v] : entries) {
    if (1 + depthOf(v, kMaxRecordDepth) > kMaxRecordDepth) return "";  // the record's object is one
    j[k] = toJson(v);
  }
  // Compact: the record is read by a program, and a save should cost as little as it can.
  // Text that is not valid UTF-8 cannot be JSON: replace the bad bytes rather than fail the save.
  return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool decodeRecord(const std::string& text, std::map<std::string, Value>& out, std::string* why,
                  std::string* repaired) {
  // The parser reads a NUL byte as the end of its input, so a record followed by one and
  // anything else would load as whole and its tail be lost at the next write. No JSON text
  // holds a raw NUL anywhere.
  if (size_t nul = text.find('\0'); nul != std::string::npos) {
    if (why) *why = "not valid JSON (a NUL byte at byte " + std::to_string(nul) + ")";
    return false;
  }
  Decoder d;
  // Strict: nothing but white space may follow the record's end.
  bool ok = json::sax_parse(text, &d, json::input_format_t::json, true) && d.done;
  if (!ok) {
    if (why) *why = d.why.empty() ? "not a JSON object" : d.why;
    return false;
  }
  if (repaired) {
    *repaired = d.repaired;
    if (d.replacedCount > 1) *repaired += " and " + std::to_string(d.replacedCount - 1) + " more";
  }
  out = std::move(d.entries);
  return true;
}

std::string chooseHome(const char* homeEnv, const char* accountHome, std::string* why) {
  // A relative HOME would put the files under whatever folder the game started from.
  if (homeEnv && homeEnv[0] == '/') return homeEnv;
  if (accountHome && accountHome[0] == '/') return accountHome;
  if (why) {
    *why = std::string("no home folder: HOME is ") +
           (!homeEnv ? "unset" : !homeEnv[0] ? "empty" : "not an absolute path ('" + shown(homeEnv, 60) + "')") +
           " and the account has " + (accountHome && accountHome[0] ? "none that is absolute" : "none");
  }
  return "";
}

std::string homeFolder(std::string* why) {
  const passwd* pw = ::getpwuid(::getuid());
  return chooseHome(std::getenv("HOME"), pw ? pw->pw_dir : nullptr, why);
}

std::string defaultStoreFolder(std::string* why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumen-drift";
  const std::string home = homeFolder(why);
  return home.empty() ? "" : home + "/.local/share/lumen-drift";
}

// ---- Failed writes -------------------------------------------------------------------------

namespace {
constexpr std::size_t kMostSpells = 20;
}

void SaveFailures::failed(const std::string& record, const std::string& why) {
  if (now_.empty()) {
    if (report_) *report_ << "store: writing record '" << record << "' failed: " << why << "\n";
    if (spells_.size() < kMostSpells) spells_.push_back("writing record '" + record + "' failed: " + why);
  }
  now_ = why;
}

void SaveFailures::worked(const std::string& record) {
  if (now_.empty()) return;
  now_.clear();
  if (report_) *report_ << "store: record '" << record << "' is written again\n";
}

void SaveFailures::startSpell(const std::string& why) {
  if (now_.empty()) {
    if (report_) *report_ << "store: " << why << "; progress is not saved\n";
    if (spells_.size() < kMostSpells) spells_.push_back(why);
  }
  now_ = why;
}

namespace {

// A record's entries held in memory; the kinds of store differ only in where a write lands.
class MapRecord : public Record {
 public:
  bool empty() const override { return entries_.empty(); }
  const Value* get(const std::string& key) const override {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> keys() const override {
    std::vector<std::string> k;
    for (const auto& [key, v] : entries_) k.push_back(key);
    return k;
  }
  std::string lastError() const override { return error_; }

 protected:
  // Forgets every entry but `keep`; returns the keys forgotten.
  std::vector<std::string> dropAllBut(const std::vector<std::string>& keep) {
    std::vector<std::string> dropped;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (std::find(keep.begin(), keep.end(), it->first) != keep.end()) {
        ++it;
      } else {
        dropped.push_back(it->first);
        it = entries_.erase(it);
      }
    }
    return dropped;
  }

  std::map<std::string, Value> entries_;
  std::string error_;
};

}  // namespace

// ---- Memory store --------------------------------------------------------------------------

class MemoryStore::Rec : public MapRecord {
 public:
  Rec(MemoryStore& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  bool set(const std::string& key, Value v) override {
    entries_[key] = std::move(v);
    if (owner_.failWrites_) {
      error_ = owner_.failWhy_;
      owner_.failures_.failed(name_, error_);
      return false;
    }
    ++owner_.writes_;
    owner_.persisted_[name_] = entries_;
    error_.clear();
    owner_.failures_.worked(name_);
    return true;
  }
  void keepOriginal(const std::string& why) override {
    auto& kept = owner_.kept_[name_];
    if (kept.empty()) kept.push_back(why);
  }
  void keepOnly(const std::vector<std::string>& keep, const std::string& why) override {
    dropAllBut(keep);
    keepOriginal(why);
  }

 private:
  MemoryStore& owner_;
  std::string name_;
};

MemoryStore::MemoryStore(std::ostream* report) : failures_(report) {}
MemoryStore::~MemoryStore() = default;

Record& MemoryStore::open(const std::string& name) {
  auto& r = records_[name];
  if (!r) r = std::make_unique<Rec>(*this, name);
  return *r;
}

std::map<std::string, Value> MemoryStore::persisted(const std::string& name) const {
  auto it = persisted_.find(name);
  return it == persisted_.end() ? std::map<std::string, Value>{} : it->second;
}

std::vector<std::string> MemoryStore::keptOriginals(const std::string& name) const {
  auto it = kept_.find(name);
  return it == kept_.end() ? std::vector<std::string>{} : it->second;
}

// ---- File store ----------------------------------------------------------------------------

namespace {

bool validName(const std::string& n) {
  if (n.empty() || n.size() > 100) return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
  return true;
}

// Makes the folder and its parents; `err` names the part of the path that stops it.
bool makeFolders(const std::string& path, std::string& err) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    const std::string cur = path.substr(0, slash);
    i = slash + 1;
    if (cur.empty()) continue;
    if (::mkdir(cur.c_str(), 0700) == 0) continue;
    const int e = errno;
    struct stat st {};
    if (::stat(cur.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      err = "'" + cur + "' is a file, not a folder";
      return false;
    }
    err = "cannot make folder '" + cur + "': " + std::strerror(e == EEXIST ? errno : e);
    return false;
  }
  return true;
}

// A write older than this is no longer running: its temporary file is left from a kill.
constexpr std::time_t kStaleSeconds = 60;

// Moves `from` to a free name beside `p` for a kept copy: p.<what>-<UTC time>, else with -1,
// -2, ... after it. Never replaces what is there, a dangling link included: the rename or link
// that places it fails when the name is taken, and the next is tried. `placed` is the name taken.
bool moveToFreeName(const std::string& from, const std::string& p, const char* what, std::string& placed,
                    std::string& err) {
  char stamp[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::string base = p + "." + what + "-" + stamp;
  constexpr long kMostTried = 1'000'000;
  for (long i = 0; i < kMostTried; ++i) {
    std::string name = i == 0 ? base : base + "-" + std::to_string(i);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      placed = name;
      return true;
    }
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
      // A file system without that rename: a second link is just as sure never to replace.
      if (::link(from.c_str(), name.c_str()) == 0) {
        ::unlink(from.c_str());
        placed = name;
        return true;
      }
      e = errno;
    }
    if (e != EEXIST) {
      err = "cannot name it " + name + ": " + std::strerror(e);
      return false;
    }
  }
  err = "no free name left for it: " + base + " and " + std::to_string(kMostTried - 1) + " more are taken";
  return false;
}

// `.<name>.json.` and the six characters mkstemp puts there.
bool isOwnTemporary(const std::string& file, const std::string& prefix) {
  if (file.size() != prefix.size() + 6 || file.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(file.begin() + static_cast<long>(prefix.size()), file.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Which file a record's name stood for when it was read or written.
struct FileId {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  static FileId of(const struct stat& st) {
    return FileId{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  }
  bool same(const struct stat& st) const {
    return known && dev == st.st_dev && ino == st.st_ino && size == st.st_size && mtime.tv_sec == st.st_mtim.tv_sec &&
           mtime.tv_nsec == st.st_mtim.tv_nsec;
  }
};

// The process that holds an exclusive flock on the folder (dev, ino), from /proc/locks; 0 when
// it cannot be told.
long lockHolder(dev_t dev, ino_t ino) {
  std::ifstream locks("/proc/locks");
  char want[64];
  std::snprintf(want, sizeof want, "%02x:%02x:%llu", major(dev), minor(dev), static_cast<unsigned long long>(ino));
  for (std::string line; std::getline(locks, line);) {
    std::istringstream in(line);
    std::string n, kind, advisory, mode, id;
    long pid = 0;
    if (in >> n >> kind >> advisory >> mode >> pid >> id && kind == "FLOCK" && id == want) return pid;
  }
  return 0;
}

// The save folder: made when missing, locked for as long as the store lives, and locked anew
// when its path comes to lead to another folder.
class Folder {
 public:
  Folder(std::string path, std::ostream& out) : report(out), failures(&out), path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    std::string err;
    if (hold(err)) return;
    if (inUse_) {
      // Its records are that copy's to write: read them, touch nothing.
      neverSaves = err;
      failures.startSpell(neverSaves);
    } else {
      failures.startSpell("cannot use the save folder " + path_ + ": " + err);
    }
  }
  ~Folder() {
    if (lockFd_ >= 0) ::close(lockFd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::string& path() const { return path_; }

  // Makes the folder and locks it, unless what the path leads to is locked by us already.
  bool hold(std::string& err) {
    inUse_ = false;
    if (!makeFolders(path_, err)) return false;
    const int dfd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (dfd < 0 || ::fstat(dfd, &st) != 0) {
      err = "cannot open it: " + std::string(std::strerror(errno));
      if (dfd >= 0) ::close(dfd);
      return false;
    }
    if (lockFd_ >= 0 && st.st_dev == lockedDev_ && st.st_ino == lockedIno_) {
      ::close(dfd);
      return true;
    }
    // The lock is on the folder itself: no file of ours in it, and none left behind. It goes
    // with the descriptor, so a second store in this very process is refused as well.
    if (::flock(dfd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      if (e == EWOULDBLOCK) {
        const long pid = lockHolder(st.st_dev, st.st_ino);
        err = "another copy of the game" + (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
              " is using the save folder " + path_;
        inUse_ = true;
        ::close(dfd);
        return false;
      }
      // A file system without locks: the check before each write still guards the record.
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = dfd;
    lockedDev_ = st.st_dev;
    lockedIno_ = st.st_ino;
    return true;
  }

  std::ostream& report;
  SaveFailures failures;
  std::string neverSaves;  // set at start: another copy holds the folder

 private:
  std::string path_;
  int lockFd_ = -1;
  dev_t lockedDev_ = 0;
  ino_t lockedIno_ = 0;
  bool inUse_ = false;
};

class FileRecord : public MapRecord {
 public:
  FileRecord(Folder& folder, std::string name)
      : folder_(folder), name_(std::move(name)), report_(folder.report) {
    if (!validName(name_)) {
      broken_ = "record name '" + name_ + "' is not allowed";
      report_ << "store: " << broken_ << "\n";
      return;
    }
    if (folder_.neverSaves.empty()) removeStaleTemporaries();
    load();
  }

  bool set(const std::string& key, Value v) override {
    entries_[key] = std::move(v);
    return write();
  }

  void keepOriginal(const std::string& why) override {
    if (originalKept_ || !loadedWhole_ || readOnly()) return;
    std::string err;
    if (keepCopy(err))
      report_ << "store: record '" << name_ << "' was repaired on load (" << why << "); the original is kept as "
              << copy_ << "\n";
    else
      report_ << "store: record '" << name_ << "' was repaired on load (" << why
              << ") but its original could not be kept (" << err << "); not writing it this run\n";
  }

  void keepOnly(const std::vector<std::string>& keep, const std::string& why) override {
    const std::vector<std::string> dropped = dropAllBut(keep);
    if (keptOnly_ || readOnly()) return;
    keptOnly_ = true;
    std::string what = "'" + name_ + "' could never be written again (" + why + ")";
    if (!dropped.empty()) {
      what += "; dropped entr" + std::string(dropped.size() == 1 ? "y '" : "ies '") + shown(dropped[0], 40) + "'";
      if (dropped.size() > 1) what += " and " + std::to_string(dropped.size() - 1) + " more";
    }
    std::string err;
    if (!loadedWhole_ || keepCopy(err))
      report_ << "store: record " << what << (copy_.empty() ? "" : "; the original is kept as " + copy_) << "\n";
    else
      report_ << "store: record " << what << " but its original could not be kept (" << err
              << "); not writing it this run\n";
  }

 private:
  std::string path() const { return folder_.path() + "/" + name_ + ".json"; }
  std::string tempPrefix() const { return "." + name_ + ".json."; }
  // Another copy writes this folder: nothing of it is ours to change.
  bool readOnly() const { return !folder_.neverSaves.empty(); }

  void removeStaleTemporaries() {
    DIR* dir = ::opendir(folder_.path().c_str());
    if (!dir) return;
    const std::string prefix = tempPrefix();
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (dirent* e = ::readdir(dir)) {
      std::string file = e->d_name;
      if (!isOwnTemporary(file, prefix)) continue;
      std::string p = folder_.path() + "/" + file;
      struct stat st {};
      // A young one may belong to another game writing the same record right now.
      if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds &&
          ::unlink(p.c_str()) == 0)
        ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
      report_ << "store: removed " << removed << " temporary file" << (removed == 1 ? "" : "s") << " of record '"
              << name_ << "' left by an interrupted write\n";
  }

  // Reads the record: only a regular file, and no more than a record can be. Whatever else is
  // there is moved aside, so a device, a pipe or a huge file can neither hang nor exhaust the game.
  void load() {
    std::string p = path();
    // Non-blocking, so a pipe in the record's place cannot hold the start for ever.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    std::string why;
    if (fd < 0) {
      // No record yet, or no folder to hold one: the store has said why already.
      if (errno == ENOENT || errno == ENOTDIR) return;
      why = std::strerror(errno);
    } else {
      struct stat st {};
      if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
      } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
      } else if (static_cast<std::uint64_t>(st.st_size) > kMaxRecordBytes) {
        why = "larger than " + std::to_string(kMaxRecordBytes) + " bytes";
      } else {
        why = readAtMost(fd, loaded_);
        if (::fstat(fd, &st) == 0) onDisk_ = FileId::of(st);
      }
      ::close(fd);
      std::string repaired;
      if (why.empty() && decodeRecord(loaded_, entries_, &why, &repaired)) {
        loadedWhole_ = true;
        if (!repaired.empty()) keepOriginal(repaired);
        return;
      }
    }
    entries_.clear();
    loaded_.clear();
    onDisk_ = {};
    if (readOnly()) return;  // the copy that writes the folder deals with it
    keepAside(p, why);
  }

  // The size seen by fstat may change while reading: never take more than a record can hold.
  static std::string readAtMost(int fd, std::string& text) {
    text.clear();
    char buf[65536];
    while (true) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::strerror(errno);
      if (n == 0) return "";
      text.append(buf, static_cast<size_t>(n));
      if (text.size() > kMaxRecordBytes) return "larger than " + std::to_string(kMaxRecordBytes) + " bytes";
    }
  }

  // Moves an unreadable file out of the way, never deleting it.
  void keepAside(const std::string& p, const std::string& why) {
    std::string aside, err;
    if (moveToFreeName(p, p, "unreadable", aside, err)) {
      report_ << "store: record '" << name_ << "' could not be read (" << why << "); kept as " << aside
              << " and started empty\n";
    } else {
      // Writing now would replace the only copy: refuse writes for this run instead.
      broken_ = "record file " + p + " is unreadable and could not be moved aside";
      report_ << "store: record '" << name_ << "' could not be read (" << why << ") nor moved aside (" << err
              << "); not writing it this run\n";
    }
  }

  // Once per run: the file as it was read, beside the record, before a write replaces it. When
  // that fails, writing would replace the only copy: writes are refused for this run instead.
  bool keepCopy(std::string& err) {
    if (originalKept_) return !copy_.empty();
    originalKept_ = true;
    std::string tmp;
    if (!writeTemporary(loaded_, tmp, err, nullptr) || !placeTemporary(tmp, err, [&](std::string& e) {
          return moveToFreeName(tmp, path(), "repaired", copy_, e);
        })) {
      broken_ = "record '" + name_ + "' needed repair but its original could not be kept";
      return false;
    }
    loaded_.clear();
    loaded_.shrink_to_fit();
    return true;
  }

  bool fail(const std::string& msg) {
    error_ = msg;
    folder_.failures.failed(name_, msg);
    return false;
  }

  bool write() {
    if (readOnly()) return fail(folder_.neverSaves);
    if (!broken_.empty()) return fail(broken_);
    std::string text = encodeRecord(entries_);
    // What the next start would refuse is never written: the old file stays instead.
    if (text.empty())
      return fail("a value is nested deeper than " + std::to_string(kMaxRecordDepth) + " levels");
    if (text.size() > kMaxRecordBytes)
      return fail("the record would be larger than " + std::to_string(kMaxRecordBytes) + " bytes");
    std::string err;
    if (!folder_.hold(err) || !keepWhatIsNotOurs(err)) return fail(err);
    FileId written;
    if (!writeAtomically(path(), text, err, written)) return fail(err);
    onDisk_ = written;
    error_.clear();
    folder_.failures.worked(name_);
    return true;
  }

  // The file the write is about to replace must be the one read or last written. Anything
  // else there (another program's write, an edit by hand, the record of the folder a link now
  // leads to) is kept beside it first, and said once.
  bool keepWhatIsNotOurs(std::string& err) {
    const std::string p = path();
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;  // nothing to lose
      err = "cannot look at " + p + ": " + std::strerror(errno);
      return false;
    }
    if (onDisk_.same(st)) return true;
    std::string kept, e;
    if (!moveToFreeName(p, p, "changed", kept, e)) {
      err = "the record on disk is not the one this game read or wrote, and it could not be kept (" + e + ")";
      return false;
    }
    onDisk_ = {};
    report_ << "store: record '" << name_ << "' on disk is not the one this game read or wrote; kept as " << kept
            << "\n";
    return true;
  }

  // Temporary file, flush, rename over `target`, flush of the folder.
  bool writeAtomically(const std::string& target, const std::string& text, std::string& err, FileId& written) {
    std::string tmp;
    return writeTemporary(text, tmp, err, &written) && placeTemporary(tmp, err, [&](std::string& e) {
             if (::rename(tmp.c_str(), target.c_str()) == 0) return true;
             e = std::string("rename: ") + std::strerror(errno);
             return false;
           });
  }

  // A new temporary file beside the record holding `text`, flushed to disk; `id` (when given)
  // is the file written, as the record will be once it is renamed.
  bool writeTemporary(const std::string& text, std::string& tmpPath, std::string& err, FileId* id) {
    if (!makeFolders(folder_.path(), err)) return false;
    std::string tmpl = folder_.path() + "/" + tempPrefix() + "XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
      err = std::string("cannot create temporary file: ") + std::strerror(errno);
      return false;
    }
    tmpPath = tmp.data();
    auto abandon = [&](const char* step, int e) {
      err = std::string(step) + ": " + std::strerror(e);
      ::unlink(tmpPath.c_str());
      return false;
    };
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(fd);
        return abandon("write", e);
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
      int e = errno;
      ::close(fd);
      return abandon("fsync", e);
    }
    struct stat st {};
    if (id && ::fstat(fd, &st) == 0) *id = FileId::of(st);
    if (::close(fd) != 0) return abandon("close", errno);
    return true;
  }

  // Gives the temporary file its name with `place` (removing it when that fails), then makes
  // the new name durable: a rename is only on disk once the folder itself is.
  template <class Place>
  bool placeTemporary(const std::string& tmpPath, std::string& err, Place&& place) {
    if (!place(err)) {
      ::unlink(tmpPath.c_str());
      return false;
    }
    int dfd = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      int r = ::fsync(dfd);
      int e = errno;
      ::close(dfd);
      if (r != 0 && e != EINVAL) {
        err = std::string("fsync folder: ") + std::strerror(e);
        return false;
      }
    }
    return true;
  }

  Folder& folder_;
  std::string name_;
  std::ostream& report_;
  std::string broken_;         // set: never write this record
  std::string loaded_;         // the file as read, until its copy is kept
  FileId onDisk_;              // the file read or last written
  bool loadedWhole_ = false;   // a file was read and decoded
  bool originalKept_ = false;  // a copy was made, or tried
  std::string copy_;           // where the copy is kept
  bool keptOnly_ = false;      // keepOnly has reported
};

class FileStore : public LocalStore {
 public:
  FileStore(std::string folder, std::ostream* report) : folder_(std::move(folder), report ? *report : std::cerr) {}
  Record& open(const std::string& name) override {
    auto& r = records_[name];
    if (!r) r = std::make_unique<FileRecord>(folder_, name);
    return *r;
  }
  std::string saveFailure() const override { return folder_.failures.now(); }
  std::vector<std::string> saveFailures() const override { return folder_.failures.spells(); }
  std::string neverSaves() const override { return folder_.neverSaves; }

 private:
  Folder folder_;
  std::map<std::string, std::unique_ptr<FileRecord>> records_;
};

}  // namespace

std::unique_ptr<LocalStore> makeFileStore(std::string folder, std::ostream* report) {
  return std::make_unique<FileStore>(std::move(folder), report);
}

}  // namespace plat
