// Any bytes as a lumen-sim script on stdin, checked as a run would check it: never a crash,
// every report one line naming its place, at most twenty then "and N more", and a script
// accepted without a word exactly when the check accepts it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/sim.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream err;
  const int code = sim::check({"--script", "-"}, in, err);
  const std::string text = err.str();
  if ((code == sim::kOk) != text.empty()) std::abort();
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const bool placed = line.rfind("lumen-sim: stdin line ", 0) == 0;
    const bool more = count == 20 && line.rfind("lumen-sim: and ", 0) == 0;
    if (!placed && !more) std::abort();
  }
  if (count > 21) std::abort();
  return 0;
}
