#include "platform/services.hpp"
#include "platform/bounded_report.hpp"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

namespace plat {

// ---- Random: xoshiro256** seeded through splitmix64 -------------------------------------

void Random::setSeed(std::uint64_t seed) {
  std::uint64_t z = seed;
  for (auto& s : s_) {
    z += 0x9E3779B97F4A7C15ull;
    std::uint64_t x = z;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    s = x ^ (x >> 31);
  }
}

double Random::next() {
  auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return static_cast<double>(result >> 11) * 0x1.0p-53;  // 53 bits: never reaches 1
}

// ---- Settings ------------------------------------------------------------------------------

namespace {
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A `#` begins a comment at the start of a line or after a space: identifiers hold none, and
// a value may still hold a `#` of its own ("a#b").
std::string withoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  return line;
}

// A key as it may appear in a one-line report: no control characters, and every byte outside
// ASCII (no key has one) spelt out, so an invisible mark cannot make it read as a valid key.
std::string shown(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else if (c >= 0x80) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool isBoardId(const std::string& v) {
  return v.size() == 16 && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Far above any real settings file; the rest of a larger one is not read.
constexpr std::size_t kMaxSettingsBytes = 1 << 16;
}  // namespace

Settings Settings::parse(const std::string& text, const std::string& name, std::string* err) {
  Settings st;
  BoundedReport problems;
  std::map<const std::string*, int> seen;  // setting -> line it was first given on
  // An editor may put a byte-order mark first; it would otherwise become part of the first key.
  const std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream in(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string at = name + ":" + std::to_string(lineNo) + ": ";
    std::string t = trim(withoutComment(line));
    if (t.empty()) continue;
    size_t eq = t.find('=');
    std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
    if (key.empty()) {
      problems.add(at + "expected 'key = value'");
      continue;
    }
    std::string value = trim(t.substr(eq + 1));
    std::string* slot = nullptr;
    std::string bad;  // why the value cannot be used
    if (key == "advertPublisherId") {
      slot = &st.advertPublisherId;
    } else if (key == "makerSite" || key == "sponsorSite") {
      slot = key == "makerSite" ? &st.makerSite : &st.sponsorSite;
      if (!value.empty() && buildSafeUrl(value, {}).empty()) bad = "is not a plain https address";
    } else if (key.rfind("scoreBoard", 0) == 0 && key.size() > 10) {
      // scoreBoard1 .. scoreBoard22
      std::string num = key.substr(10);
      bool digits = num.size() <= 2;
      for (char c : num) digits = digits && std::isdigit(static_cast<unsigned char>(c));
      int n = digits ? std::stoi(num) : 0;
      if (n >= 1 && n <= static_cast<int>(st.scoreBoardIds.size())) slot = &st.scoreBoardIds[n - 1];
      if (!value.empty() && !isBoardId(value)) bad = "is not 16 hexadecimal digits";
    }
    if (!slot) {
      problems.add(at + "unknown key '" + shown(key) + "'");
      continue;
    }
    auto [first, fresh] = seen.emplace(slot, lineNo);
    if (!fresh)
      problems.add(at + "'" + key + "' given again (first on line " + std::to_string(first->second) + "); this one counts");
    if (!bad.empty()) {
      problems.add(at + key + " " + bad + "; left unset");
      slot->clear();
      continue;
    }
    *slot = value;
  }
  if (err) {
    err->clear();
    for (const std::string& line : problems.lines(name + ": ")) *err += line + "\n";
  }
  return st;
}

Settings Settings::load(const std::string& path, std::string* err, bool mustExist) {
  auto report = [&](const std::string& msg) {
    if (err) *err = path + ": " + msg + "\n";
    return Settings{};
  };
  // Non-blocking, so a pipe in the file's place cannot hold the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && !mustExist) return Settings{};  // the default file is optional
    return report(std::string("cannot be read (") + std::strerror(errno) + "); no settings read");
  }
  struct stat sb {};
  std::string text, why;
  if (::fstat(fd, &sb) != 0) why = std::string("cannot be read (") + std::strerror(errno) + ")";
  else if (S_ISDIR(sb.st_mode)) why = "is a folder, not a settings file";
  else if (!S_ISREG(sb.st_mode)) why = "is not a regular file";
  else if (static_cast<std::uint64_t>(sb.st_size) > kMaxSettingsBytes)
    why = "is larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
  char buf[4096];
  while (why.empty()) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::string("cannot be read (") + std::strerror(errno) + ")";
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxSettingsBytes) why = "is larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
  }
  ::close(fd);
  if (!why.empty()) return report(why + "; no settings read");
  return parse(text, path, err);
}

// ---- Links ---------------------------------------------------------------------------------

namespace {
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

std::string encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string buildSafeUrl(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query) {
  const std::string scheme = "https://";
  if (address.size() <= scheme.size() || address.compare(0, scheme.size(), scheme) != 0) return "";
  // Host (letters, digits, dots, hyphens), optional port, then a plain path. No user info,
  // query or fragment of its own, and nothing a shell or a browser would read specially.
  size_t i = scheme.size();
  size_t hostStart = i;
  while (i < address.size()) {
    unsigned char c = address[i];
    if (std::isalnum(c) || c == '.' || c == '-') ++i;
    else break;
  }
  if (i == hostStart || address[hostStart] == '.' || address[hostStart] == '-') return "";
  if (i < address.size() && address[i] == ':') {
    size_t p = ++i;
    while (i < address.size() && std::isdigit(static_cast<unsigned char>(address[i]))) ++i;
    if (i == p || i - p > 5) return "";
  }
  if (i < address.size() && address[i] != '/') return "";
  for (; i < address.size(); ++i) {
    unsigned char c = address[i];
    if (isUnreserved(c) || c == '/') continue;
    if (c == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
      i += 2;
      continue;
    }
    return "";
  }
  std::string url = address;
  char sep = '?';
  for (const auto& [k, v] : query) {
    url += sep;
    url += encode(k);
    url += '=';
    url += encode(v);
    sep = '&';
  }
  return url;
}

}  // namespace plat
