#include "platform/store.hpp"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace plat {

using nlohmann::json;

// ---- Encoding ------------------------------------------------------------------------------

namespace {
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

bool fromJson(const json& j, Value& out) {
  if (j.is_null()) { out = Value{}; return true; }
  if (j.is_boolean()) { out = Value::ofBool(j.get<bool>()); return true; }
  if (j.is_number_integer()) {
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = Value::ofWhole(j.get<std::int64_t>());
    return true;
  }
  if (j.is_number_float()) { out = Value::ofReal(j.get<double>()); return true; }
  if (j.is_string()) { out = Value::ofText(j.get<std::string>()); return true; }
  if (j.is_array()) {
    std::vector<Value> list;
    list.reserve(j.size());
    for (const auto& e : j) {
      Value v;
      if (!fromJson(e, v)) return false;
      list.push_back(std::move(v));
    }
    out = Value::ofList(std::move(list));
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("real") && j["real"].is_string()) {
    std::string s = j["real"].get<std::string>();
    if (s == "nan") out = Value::ofReal(std::nan(""));
    else if (s == "inf") out = Value::ofReal(INFINITY);
    else if (s == "-inf") out = Value::ofReal(-INFINITY);
    else return false;
    return true;
  }
  return false;
}
}  // namespace

std::string encodeRecord(const std::map<std::string, Value>& entries) {
  json j = json::object();
  for (const auto& [k, v] : entries) j[k] = toJson(v);
  // Text that is not valid UTF-8 cannot be JSON: replace the bad bytes rather than fail the save.
  return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool decodeRecord(const std::string& text, std::map<std::string, Value>& out, std::string* why) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (why) *why = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  std::map<std::string, Value> entries;
  for (auto it = j.begin(); it != j.end(); ++it) {
    Value v;
    if (!fromJson(it.value(), v)) {
      if (why) *why = "entry '" + it.key() + "' has an unknown type";
      return false;
    }
    entries[it.key()] = std::move(v);
  }
  out = std::move(entries);
  return true;
}

std::string defaultStoreFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumen-drift";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/lumen-drift";
  return ".lumen-drift";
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
      error_ = "write failed";
      return false;
    }
    ++owner_.writes_;
    owner_.persisted_[name_] = entries_;
    error_.clear();
    return true;
  }

 private:
  MemoryStore& owner_;
  std::string name_;
};

MemoryStore::MemoryStore() = default;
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

// ---- File store ----------------------------------------------------------------------------

namespace {

bool validName(const std::string& n) {
  if (n.empty() || n.size() > 100) return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
  return true;
}

bool makeFolders(const std::string& path, std::string& err) {
  std::string cur;
  size_t i = 0;
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    cur = path.substr(0, slash);
    if (!cur.empty() && ::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) {
      err = "cannot create folder " + cur + ": " + std::strerror(errno);
      return false;
    }
    i = slash + 1;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    err = path + " is not a folder";
    return false;
  }
  return true;
}

class FileStore;

class FileRecord : public MapRecord {
 public:
  FileRecord(std::string folder, std::string name, std::ostream& report)
      : folder_(std::move(folder)), name_(std::move(name)), report_(report) {
    if (!validName(name_)) {
      broken_ = "record name '" + name_ + "' is not allowed";
      report_ << "store: " << broken_ << "\n";
      return;
    }
    load();
  }

  bool set(const std::string& key, Value v) override {
    entries_[key] = std::move(v);
    return write();
  }

 private:
  std::string path() const { return folder_ + "/" + name_ + ".json"; }

  void load() {
    std::string p = path();
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    std::string why;
    if (fd < 0) {
      if (errno == ENOENT) return;  // first run
      why = std::strerror(errno);
    } else {
      std::string text;
      char buf[65536];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
      if (n < 0) why = std::strerror(errno);
      ::close(fd);
      if (why.empty() && decodeRecord(text, entries_, &why)) return;
    }
    entries_.clear();
    keepAside(p, why);
  }

  // Moves an unreadable file out of the way, never deleting it.
  void keepAside(const std::string& p, const std::string& why) {
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string aside = p + ".unreadable-" + stamp;
    for (int i = 1; ::access(aside.c_str(), F_OK) == 0; ++i)
      aside = p + ".unreadable-" + stamp + "-" + std::to_string(i);
    if (::rename(p.c_str(), aside.c_str()) == 0) {
      report_ << "store: record '" << name_ << "' could not be read (" << why << "); kept as " << aside
              << " and started empty\n";
    } else {
      // Writing now would replace the only copy: refuse writes for this run instead.
      broken_ = "record file " + p + " is unreadable and could not be moved aside";
      report_ << "store: record '" << name_ << "' could not be read (" << why << ") nor moved aside ("
              << std::strerror(errno) << "); not writing it this run\n";
    }
  }

  bool fail(const std::string& msg) {
    error_ = msg;
    report_ << "store: writing record '" << name_ << "' failed: " << msg << "\n";
    return false;
  }

  bool write() {
    if (!broken_.empty()) return fail(broken_);
    std::string err;
    if (!makeFolders(folder_, err)) return fail(err);
    std::string text = encodeRecord(entries_);
    std::string tmpl = folder_ + "/." + name_ + ".json.XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail(std::string("cannot create temporary file: ") + std::strerror(errno));
    std::string tmpPath(tmp.data());
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(fd);
        ::unlink(tmpPath.c_str());
        return fail(std::string("write: ") + std::strerror(e));
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
      int e = errno;
      ::close(fd);
      ::unlink(tmpPath.c_str());
      return fail(std::string("fsync: ") + std::strerror(e));
    }
    if (::close(fd) != 0) {
      int e = errno;
      ::unlink(tmpPath.c_str());
      return fail(std::string("close: ") + std::strerror(e));
    }
    if (::rename(tmpPath.c_str(), path().c_str()) != 0) {
      int e = errno;
      ::unlink(tmpPath.c_str());
      return fail(std::string("rename: ") + std::strerror(e));
    }
    // The rename is only durable once the folder itself is on disk.
    int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      int r = ::fsync(dfd);
      int e = errno;
      ::close(dfd);
      if (r != 0 && e != EINVAL) return fail(std::string("fsync folder: ") + std::strerror(e));
    }
    error_.clear();
    return true;
  }

  std::string folder_, name_;
  std::ostream& report_;
  std::string broken_;  // set: never write this record
};

class FileStore : public LocalStore {
 public:
  FileStore(std::string folder, std::ostream* report)
      : folder_(std::move(folder)), report_(report ? *report : std::cerr) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  }
  Record& open(const std::string& name) override {
    auto& r = records_[name];
    if (!r) r = std::make_unique<FileRecord>(folder_, name, report_);
    return *r;
  }

 private:
  std::string folder_;
  std::ostream& report_;
  std::map<std::string, std::unique_ptr<FileRecord>> records_;
};

}  // namespace

std::unique_ptr<LocalStore> makeFileStore(std::string folder, std::ostream* report) {
  return std::make_unique<FileStore>(std::move(folder), report);
}

}  // namespace plat
