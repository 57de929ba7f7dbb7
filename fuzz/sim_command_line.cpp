// Any bytes as lumen-sim's command line (arguments split at NUL bytes; the last argument
// after a --script - is what stdin holds): the check never crashes, answers 0 or 2, prints
// nothing when it accepts and at most a screenful of "lumen-sim: " lines plus one when it
// refuses, and leaves nothing behind in the folder it runs in.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim.hpp"

namespace {
std::filesystem::path workFolder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every name is taken as relative to a folder of our own, and none may climb out of it.
  workFolder = std::filesystem::temp_directory_path() / ("ld-fuzz-sim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(workFolder);
  std::filesystem::current_path(workFolder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(workFolder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::string arg;
  for (char c : bytes) {
    if (c != '\0') {
      arg += c;
      continue;
    }
    args.push_back(arg);
    arg.clear();
  }
  std::istringstream in(arg);  // what is left after the last NUL
  for (const std::string& a : args)
    if (a.find('/') != std::string::npos || a.rfind("..", 0) == 0) return -1;  // stays in the folder
  std::ostringstream err;
  const int code = sim::check(args, in, err);
  if (code != sim::kOk && code != sim::kBadUsage) std::abort();
  const std::string text = err.str();
  if (code == sim::kOk && !text.empty()) std::abort();
  if (code == sim::kBadUsage && text.empty()) std::abort();
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    if (line.rfind("lumen-sim: ", 0) != 0) std::abort();
  if (count > 21 && text.find("lumen-sim: and ") == std::string::npos) std::abort();
  if (!std::filesystem::is_empty(workFolder)) std::abort();
  return 0;
}
