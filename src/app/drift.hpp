#pragma once
// lumen-drift's whole program (src/app/drift.cpp), callable in-process so tests can
// run it as a user would.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace plat::sdl {
class DesktopPlatform;
}

namespace drift {

// Exit codes, as --help lists them.
enum ExitCode : int {
  kOk = 0,         // the game was left normally
  kNoWindow = 1,   // no window could be opened
  kBadUsage = 2,   // a bad command line: nothing was opened
};

// args excludes the program name; help goes to `out`, messages to `err`. `started`, when
// given, is called once the window and the game are up, before the loop (tests end it so).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::function<void(plat::sdl::DesktopPlatform&)>& started = {});

}  // namespace drift
