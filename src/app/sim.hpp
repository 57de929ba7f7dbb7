#pragma once
// lumen-sim's whole program, callable in-process so tests can run it as a user would.
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// Exit codes, as --help lists them.
enum ExitCode : int {
  kOk = 0,           // the script ran through and every line of it worked
  kCannotStart = 1,  // the software renderer could not start
  kBadUsage = 2,     // an unknown option, a bad value, or a file that cannot be read or written
  kScriptFailed = 3, // the run finished, but a script line or an output failed (listed under "errors")
};

// args excludes the program name. `in` is what `--script -` reads; the JSON summary goes to
// `out`, messages to `err`.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// What run() does before anything runs, alone: reads and checks the command line and every
// script it names, making nothing (a --wav file it had to open is removed again). kOk or
// kBadUsage, with run()'s messages on `err`.
int check(const std::vector<std::string>& args, std::istream& in, std::ostream& err);

}  // namespace sim
