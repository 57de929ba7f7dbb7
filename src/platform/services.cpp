#include "platform/services.hpp"
#include <cctype>
#include <fstream>
#include <sstream>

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
}  // namespace

Settings Settings::load(const std::string& path, std::string* err) {
  Settings st;
  std::ifstream in(path);
  if (!in) return st;  // the file is optional
  std::ostringstream problems;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      problems << path << ":" << lineNo << ": expected 'key = value'\n";
      continue;
    }
    std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    if (key == "advertPublisherId") {
      st.advertPublisherId = value;
    } else if (key == "makerSite") {
      st.makerSite = value;
    } else if (key == "sponsorSite") {
      st.sponsorSite = value;
    } else if (key.rfind("scoreBoard", 0) == 0 && key.size() > 10) {
      // scoreBoard1 .. scoreBoard22
      std::string num = key.substr(10);
      bool digits = !num.empty() && num.size() <= 2;
      for (char c : num) digits = digits && std::isdigit(static_cast<unsigned char>(c));
      int n = digits ? std::stoi(num) : 0;
      if (n >= 1 && n <= static_cast<int>(st.scoreBoardIds.size()))
        st.scoreBoardIds[n - 1] = value;
      else
        problems << path << ":" << lineNo << ": unknown key '" << key << "'\n";
    } else {
      problems << path << ":" << lineNo << ": unknown key '" << key << "'\n";
    }
  }
  if (err) *err = problems.str();
  return st;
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
