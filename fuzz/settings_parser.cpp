// Any bytes as a settings file: the parser never crashes, every report is one line naming its
// file, every value it keeps is one the game can use, and a byte-order mark in front is skipped.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/services.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  const plat::Settings s = plat::Settings::parse(text, "f.conf", &err);
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("f.conf:", 0) != 0 || line.find('\r') != std::string::npos) std::abort();
  for (const std::string* site : {&s.makerSite, &s.sponsorSite})
    if (!site->empty() && plat::buildSafeUrl(*site, {}).empty()) std::abort();
  for (const std::string& id : s.scoreBoardIds) {
    if (id.empty()) continue;
    if (id.size() != 16) std::abort();
    for (unsigned char c : id)
      if (!std::isxdigit(c)) std::abort();
  }
  // Nothing kept holds a line break or a comment the line carried after a space.
  for (const std::string* v : {&s.advertPublisherId, &s.makerSite, &s.sponsorSite})
    if (v->find('\n') != std::string::npos || v->find(" #") != std::string::npos) std::abort();
  // A byte-order mark in front changes nothing.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
  std::string errMarked;
  const plat::Settings marked = plat::Settings::parse("\xEF\xBB\xBF" + text, "f.conf", &errMarked);
  if (errMarked != err || marked.advertPublisherId != s.advertPublisherId || marked.makerSite != s.makerSite ||
      marked.sponsorSite != s.sponsorSite || marked.scoreBoardIds != s.scoreBoardIds)
    std::abort();
  return 0;
}
