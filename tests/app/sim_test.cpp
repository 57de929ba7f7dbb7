// lumen-sim run in-process as a user runs it: bad command lines and script lines, and whole
// games played through the real menus with the ship made invulnerable.
#include "app/sim.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_support.hpp"
#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"
#include "support/files.hpp"

namespace fs = std::filesystem;

namespace {

using apptest::runSim;
using apptest::SimRun;
using apptest::TempDir;

// A listening Unix socket at `path`, for the places where a file is wanted.
int bindSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a small fixed array. snprintf cuts what does not fit and still ends the text with
  // a zero byte, so the test folder's path has to be short for the socket to stand where the cases
  // look for it.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  // bind is what creates the file of socket type on disk. The descriptor goes to the caller, who
  // has to close it.
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << path;
  return fd;
}

using testfiles::slurp;

// The names in a folder, to see what a run left there.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted to let callers compare them with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Counts this process's open descriptors through Linux's /proc. The iterator's own descriptor is
// in the count, but it is there on each call, so two counts taken before and after a run can still
// be compared for equality.
std::size_t openDescriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// One refused command line. `message` is looked for anywhere in stderr, so a row may give a whole
// message or just the part that tells it from the others.
struct BadArgs {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

// Runs each row in-process and checks five things: the exit code, the message, an empty stdout, a
// single line on stderr and the program's name in front. The rows share one set of awkward paths:
// a plain file, a folder, an oversized file and a socket.
TEST(SimArguments, EachBadInputIsRefusedWithItsMessageAndCodeTwo) {
  TempDir dir;
  std::ofstream(dir / "file") << "wait 1\n";
  fs::create_directories(dir / "folder");
  const std::string file = dir / "file", folder = dir / "folder", big = dir / "big";
  // resize_file works on a file that exists, so an empty one is made first. The size then set is
  // 16777217 bytes, and no data has to be written for it.
  std::ofstream(big).close();
  fs::resize_file(big, (16u << 20) + 1);  // sparse: one byte over the limit
  const std::string sock = dir / "sock";
  const int sockFd = bindSocket(sock);
  // The two wrap rows are 2^32 and 2^32 + 1. Cut to 32 bits they would become 0 and 1, and 1 is a
  // valid cadence, so the range has to be checked before the number is narrowed.
  // 18446744073709551616 is 2^64, one past the largest seed. In the two-line rows the newline must
  // come out as a backslash and an n, or the one-line check below would fail.
  const std::vector<BadArgs> cases = {
      {"png-every wraps to zero", {"--png", folder, "--png-every", "4294967296"}, "--png-every wants a whole number from 1 to 1000000000, not '4294967296'"},
      {"png-every wraps to one", {"--png", folder, "--png-every", "4294967297"}, "--png-every wants a whole number"},
      {"png-every zero", {"--png", folder, "--png-every", "0"}, "--png-every wants a whole number"},
      {"png-every without png", {"--png-every", "5"}, "--png-every needs --png DIR"},
      {"frames beyond a long", {"--frames", "99999999999999999999"}, "--frames wants a whole number from 0 to 1000000000, not '99999999999999999999'"},
      {"frames negative", {"--frames", "-1"}, "--frames wants a whole number"},
      {"frames with a tail", {"--frames", "12abc"}, "--frames wants a whole number"},
      {"frames empty", {"--frames", ""}, "--frames wants a whole number"},
      {"frames real", {"--frames", "1.5"}, "--frames wants a whole number"},
      {"seed negative", {"--seed", "-1"}, "--seed wants a whole number from 0 to 18446744073709551615"},
      {"seed beyond 64 bits", {"--seed", "18446744073709551616"}, "--seed wants a whole number"},
      {"value missing", {"--frames"}, "--frames needs a value"},
      {"unknown option", {"--fast"}, "lumen-sim: unknown option '--fast' (--help lists the options)"},
      {"a stray word", {"--frames", "3", "extra"}, "lumen-sim: unexpected argument 'extra': the program takes options only"},
      {"a stray word of two lines", {"two\nlines"}, "lumen-sim: unexpected argument 'two\\nlines'"},
      {"a value of two lines", {"--seed", "1\n2"}, "--seed wants a whole number from 0 to 18446744073709551615, not '1\\n2'"},
      {"script is a folder", {"--script", folder}, "--script: cannot read '" + folder + "': it is a folder"},
      {"script missing", {"--script", dir / "none"}, "No such file or directory"},
      {"script is a device", {"--script", "/dev/zero"}, "--script: cannot read '/dev/zero': it is a device, not a file"},
      {"script too large", {"--script", big}, "--script: cannot read '" + big + "': larger than 16 MB"},
      {"script without a name", {"--script", ""}, "--script wants a file name, not an empty one"},
      {"png into a file", {"--png", file}, "--png: cannot write into '" + file + "'"},
      {"png below a file", {"--png", file + "/shots"}, "--png: cannot write into"},
      {"png without a name", {"--png", ""}, "--png wants a folder name, not an empty one"},
      {"save-dir is a file", {"--save-dir", file}, "--save-dir: cannot write into '" + file + "'"},
      {"save-dir empty", {"--save-dir", ""}, "--save-dir wants a folder name, not an empty one"},
      {"wav into a folder", {"--wav", folder}, "--wav: cannot write '" + folder + "': it is a folder"},
      {"wav into a device", {"--wav", "/dev/null"}, "--wav: cannot write '/dev/null': it is a device, not a file"},
      {"wav without a name", {"--wav", ""}, "--wav wants a file name, not an empty one"},
      {"wav below a file", {"--wav", file + "/run.wav"}, "--wav: cannot write '" + file + "/run.wav': Not a directory"},
      {"wav onto a socket", {"--wav", sock}, "--wav: cannot write '" + sock + "': it is a socket, not a file"},
      {"script from a socket", {"--script", sock}, "--script: cannot read '" + sock + "': it is a socket, not a file"},
  };
  for (const BadArgs& c : cases) {
    SCOPED_TRACE(c.name);
    SimRun r = runSim(c.args);
    EXPECT_EQ(r.code, sim::kBadUsage);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing runs on a bad command line";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    // rfind with a start of 0 can match at the very beginning and nowhere else, so this is a
    // "starts with" test.
    EXPECT_EQ(r.err.rfind("lumen-sim: ", 0), 0u) << r.err;
  }
  ::close(sockFd);
}

// Refused means nothing runs and nothing is made: no folder, no file, no descriptor kept.
TEST(SimArguments, ARefusedRunLeavesNothingBehind) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // The rows that name a folder put it before the mistake, so a runner that made folders while
  // still reading its options would leave one here. The long name has 252 letters against a limit
  // of 251; with ".png" added, 251 comes to 255 bytes, the usual longest file name on Linux.
  const Case cases[] = {
      {"png folder, then a bad value", {"--png", dir / "new/shots", "--frames", "x"}, "--frames wants"},
      {"save folder, then a bad script", {"--save-dir", dir / "new/saves", "--do", "jump"}, "unknown command"},
      {"png folder with a name too long", {"--png", dir / "shots", "--do", "png " + std::string(252, 'a')},
       "png wants a name of at most 251 bytes"},
      {"the same wav twice", {"--wav", dir / "run.wav", "--wav", dir / "run.wav"}, "--wav is given twice"},
      {"two wavs", {"--wav", dir / "a.wav", "--wav", dir / "b.wav"}, "--wav is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted right before the run, so the comparison after it covers what this run opened and
    // nothing that earlier rows or the test itself hold.
    const std::size_t fds = openDescriptors();
    SimRun r = runSim(c.args);
    EXPECT_EQ(r.code, sim::kBadUsage);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(entries(dir.str()), std::vector<std::string>{}) << "left behind";
    EXPECT_EQ(openDescriptors(), fds);
  }
}

TEST(SimArguments, HelpSaysWhatEachExitCodeMeansAndTheDefaults) {
  SimRun r = runSim({"--help"});
  EXPECT_EQ(r.code, sim::kOk);
  // The newline and two spaces before each digit tie it to the start of an indented help line, so
  // a 0 or a 1 elsewhere in the text does not satisfy the check.
  for (const char* line : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "default 1: every tick", "--invulnerable",
                           "menu_Level.ep1But", "menu_Shop.next"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

TEST(SimArguments, GoodValuesAtTheEdgesOfTheirRangesRun) {
  TempDir dir;
  // The comment and the blank line must cost nothing and `wait 0` is legal. The file gives 3 + 0
  // ticks and --do adds 2, which makes the 5 checked below; --frames 0 adds none. The temporary
  // stream closes at the end of this statement, so the text is on disk before the run.
  std::ofstream(dir / "script") << "wait 3\n# a comment\n\nwait 0\n";
  SimRun r = runSim({"--frames", "0", "--seed", "18446744073709551615", "--script", dir / "script", "--png", dir / "new/shots",
                  "--png-every", "1000000000", "--save-dir", dir / "saves", "--wav", dir / "run.wav", "--do", "wait 2"});
  EXPECT_EQ(r.code, sim::kOk) << r.err;
  auto s = r.summary();
  EXPECT_EQ(s["ticks"], 5);
  // A cadence of 1000000000 is never reached in 5 ticks, which leaves the picture taken at the end
  // of the run.
  EXPECT_EQ(s["framesWritten"], 1) << "only the final frame";
  EXPECT_TRUE(fs::exists(dir / "new/shots/final.png"));
  // Each tick gives 1470 samples of two bytes, 2940 bytes. Five ticks and the 44-byte header make
  // 14744.
  EXPECT_EQ(fs::file_size(dir / "run.wav"), 44u + 5 * 1470 * 2) << "a WAV header and one tick of sound per tick";
  SimRun piped = runSim({"--script", "-"}, "wait 7\n");
  EXPECT_EQ(piped.code, sim::kOk);
  EXPECT_EQ(piped.summary()["ticks"], 7);
}

// A pipe where a file is wanted: answered at once, whether or not anyone is at its other end.
TEST(SimArguments, APipeNeverHoldsTheRun) {
  TempDir dir;
  // `lonely` has nobody at either end. A plain blocking open of such a pipe, for reading or for
  // writing, waits until someone opens the other end, which would hang the run.
  const std::string lonely = dir.fifo("lonely"), read = dir.fifo("read");
  // A reader waiting at the other end, as `cat FIFO` would be.
  const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
  // O_NONBLOCK lets the read end open although no writer is there yet; without it the test itself
  // would stop at that open.
  ASSERT_GE(reader, 0);
  // A shell's `<(...)`: a pipe whose writer has written its script and gone.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Seven bytes fit in the pipe's buffer, so the write returns with nobody reading. The write end
  // is closed before the run, and so a reader gets the script and then end of file instead of
  // waiting for more.
  ASSERT_EQ(::write(fds[1], "wait 4\n", 7), 7);
  ::close(fds[1]);
  // The runner shares this process, so it can reach the pipe by its descriptor number. fds[0] must
  // therefore stay open until the cases are done.
  const std::string substituted = "/dev/fd/" + std::to_string(fds[0]);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string message;  // on stderr; none when empty
    int ticks = 0;
  };
  // Sound is refused for a pipe whether or not it has a reader, while a script may come from one.
  // The pipe nobody writes counts as an empty script: the run succeeds with 0 ticks.
  const Case cases[] = {
      {"wav to a pipe nobody reads", {"--wav", lonely}, sim::kBadUsage, "--wav: cannot write '" + lonely + "': it is a pipe, not a file"},
      {"wav to a pipe being read", {"--wav", read}, sim::kBadUsage, "--wav: cannot write '" + read + "': it is a pipe, not a file"},
      {"script from a pipe nobody writes", {"--script", lonely}, sim::kOk, "", 0},
      {"script from a written pipe", {"--script", substituted}, sim::kOk, "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case has its own guard that ends with the case.
    apptest::Watchdog guard(c.name, 30);
    SimRun r = runSim(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.message.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.summary()["ticks"], c.ticks);
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  ::close(reader);
  ::close(fds[0]);
}

// The two runs fail at different points, one on an option's value and the other on a script
// command. Both come after --wav has been read, so neither may have emptied the old file or left a
// new one.
TEST(SimArguments, AWavFileIsLeftAsItWasWhenALaterArgumentIsBad) {
  TempDir dir;
  std::ofstream(dir / "old.wav") << "kept";
  EXPECT_EQ(runSim({"--wav", dir / "old.wav", "--frames", "x"}).code, sim::kBadUsage);
  EXPECT_EQ(runSim({"--wav", dir / "new.wav", "--do", "jump"}).code, sim::kBadUsage);
  // Four bytes are the word "kept". A file opened for writing in the usual way would have been cut
  // to 0, and a started WAV would hold at least its 44-byte header.
  EXPECT_EQ(fs::file_size(dir / "old.wav"), 4u);
  EXPECT_FALSE(fs::exists(dir / "new.wav")) << "a file made for a run that never ran is removed";
}

// The whole script is read and checked first: a bad line stops the run before its first
// tick, named by where it stands.
TEST(SimScript, EveryBadCommandIsRefusedBeforeAnythingRuns) {
  TempDir dir;
  std::ofstream(dir / "script") << "wait 1\n# wait x\nwait 2; jump 3\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string stdinText;
    std::vector<std::string> messages;  // each one line on stderr, in this order
  };
  const std::string file = dir / "script";
  // The rows fix how a place is named. A --do of one line gives just the command's number, even
  // when it is 1. With several lines the line is named, and the command is added when its line
  // holds more than one. In the stdin row, `nan` and `inf` are there because common number parsers
  // accept them, and a NaN slips through a check written as "below 0 or above 500".
  const Case cases[] = {
      {"a typo after a long wait", {"--do", "wait 3000; frobnicate; wait 10"}, "",
       {"lumen-sim: --do command 2 'frobnicate': unknown command (--help lists the commands)"}},
      {"a line of a file", {"--script", file}, "", {"lumen-sim: " + file + " line 3, command 2 'jump 3': unknown command"}},
      {"a lone --do command", {"--do", "wait -5"}, "", {"lumen-sim: --do command 1 'wait -5': wait wants a tick count"}},
      {"a --do of several lines", {"--do", "wait 1\nclick\n"}, "", {"lumen-sim: --do line 2 'click': click wants a path"}},
      {"every bad line of stdin, each once",
       {"--script", "-"},
       "wait -1\nwait 99999999999999999999\nwait 5x\nwait\npress 600 10\nmove nan 10\nrelease 10 inf\npress 10\n"
       "drag 10 10 0\nuntil menu_Main 0\nuntil menu_Main\nclick\nsweep 1 2 3 1\nsweep on\npng shot\npng a/b\n"
       "invulnerable maybe\nbuttons all\njump 3\n",
       {"stdin line 1 'wait -1': wait wants a tick count from 0 to 1000000000",
        "stdin line 2 'wait 99999999999999999999': wait wants a tick count",
        "stdin line 3 'wait 5x': wait wants", "stdin line 4 'wait': wait wants",
        "stdin line 5 'press 600 10': press wants X from 0 to 500 and Y from 0 to 600",
        "stdin line 6 'move nan 10': move wants X", "stdin line 7 'release 10 inf': release wants X",
        "stdin line 8 'press 10': press wants X",
        "stdin line 9 'drag 10 10 0': drag wants X from 0 to 500, Y from 0 to 600 and a tick count from 1",
        "stdin line 10 'until menu_Main 0': until wants PATH and a tick count from 1",
        "stdin line 11 'until menu_Main': until wants", "stdin line 12 'click': click wants a path",
        "stdin line 13 'sweep 1 2 3 1': sweep wants X1 X2 from 0 to 500, Y from 0 to 600 and a period from 2",
        "stdin line 14 'sweep on': sweep wants", "stdin line 15 'png shot': png needs --png DIR",
        "stdin line 16 'png a/b': png wants a plain name", "stdin line 17 'invulnerable maybe': invulnerable wants on or off",
        "stdin line 18 'buttons all': buttons takes nothing", "stdin line 19 'jump 3': unknown command"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRun r = runSim(c.args, c.stdinText);
    EXPECT_EQ(r.code, sim::kBadUsage);
    EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
    std::istringstream lines(r.err);
    std::string line;
    for (const std::string& m : c.messages) {
      // ASSERT, because after a failed getline the checks below would look at a line that does not
      // belong to this message.
      ASSERT_TRUE(std::getline(lines, line)) << "missing: " << m;
      EXPECT_EQ(line.rfind("lumen-sim: ", 0), 0u) << line;
      EXPECT_NE(line.find(m), std::string::npos) << line;
    }
    // With the expected lines used up, one more read has to fail. This catches a command reported
    // twice and a message nobody expected.
    EXPECT_FALSE(std::getline(lines, line)) << "one line per bad command; also: " << line;
  }
}

// A failing command does not end the script: the picture after the two failures is still taken.
// The until uses up its 5 ticks finding nothing, and the click, the `wait 0`, the png and the
// sweeps add none. `sweep 0 500 600 2` sits on the limits of X, Y and the period.
TEST(SimScript, ALineThatFailsWhileRunningIsListedAndTheRunEndsWithCodeThree) {
  TempDir dir;
  // png is checked against a --png given after it; the script's numbers hold at their edges.
  SimRun r = runSim({"--do", "until menu_Nowhere 5; click menu_Main.nowhere\nwait 0; png ok; sweep 0 500 600 2; sweep off",
                     "--png", dir / "shots", "--png-every", "1000000000"});
  EXPECT_EQ(r.code, sim::kScriptFailed) << r.err;
  auto s = r.summary();
  EXPECT_EQ(s["errors"], nlohmann::json::array({
                             "--do line 1, command 1 'until menu_Nowhere 5': nothing at 'menu_Nowhere' after 5 ticks",
                             "--do line 1, command 2 'click menu_Main.nowhere': click: nothing at 'menu_Main.nowhere'",
                         }));
  EXPECT_EQ(s["ticks"], 5) << "only the until ran ticks";
  EXPECT_TRUE(fs::exists(dir / "shots/ok.png"));
}

// A file of bad lines, or a run that fails every few ticks, says a screenful and then how
// many more.
TEST(SimScript, ProblemsAndRunErrorsStopAtAScreenful) {
  // 1000 bad lines give 20 messages and one closing line, so 21 newlines and "and 980 more".
  std::string bad;
  for (int i = 0; i < 1000; ++i) bad += "jump\n";
  SimRun refused = runSim({"--script", "-"}, bad);
  EXPECT_EQ(refused.code, sim::kBadUsage);
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 21) << refused.err;
  EXPECT_NE(refused.err.find("lumen-sim: stdin line 20 'jump'"), std::string::npos);
  EXPECT_TRUE(refused.err.ends_with("\nlumen-sim: and 980 more\n")) << refused.err;

  std::string failing;
  for (int i = 0; i < 30; ++i) failing += "click menu_Main.nowhere\n";
  SimRun ran = runSim({"--script", "-"}, failing);
  EXPECT_EQ(ran.code, sim::kScriptFailed);
  const auto errors = ran.summary()["errors"];
  ASSERT_EQ(errors.size(), 21u) << errors;
  EXPECT_EQ(errors[19], "stdin line 20 'click menu_Main.nowhere': click: nothing at 'menu_Main.nowhere'");
  EXPECT_EQ(errors[20], "and 10 more");
}

// ---- outputs that fail part way: the first failure is named, stops that output, exits 3 ----

// A frame whose file is /dev/full fails as a full disk does (ENOSPC).
TEST(SimOutputs, APngThatCannotBeWrittenIsNamedAndNoMoreAreWritten) {
  struct Case {
    const char* name;
    const char* full;  // the frame whose write fails
    std::vector<std::string> args;
    int written;
    std::vector<std::string> left;  // what the folder holds afterwards
  };
  // At a cadence of 2, frame 2 is written, frame 4 fails, and frames 6, 8 and 10 are not tried. In
  // the second case `shot` is written, `full` fails and `after` is skipped; the cadence of 1000
  // stays out of reach. In both, the final picture is not written either.
  const Case cases[] = {
      {"a frame of the cadence", "frame_000004.png", {"--png-every", "2", "--frames", "10"}, 1, {"frame_000002.png"}},
      {"a named picture", "full.png", {"--png-every", "1000", "--do", "wait 2; png shot; png full; png after; wait 3"}, 1,
       {"shot.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string shots = dir / "shots", full = shots + "/" + c.full;
    fs::create_directories(shots);
    // The frame's name leads to the full device, so opening it works and the writing fails. The
    // folder listing at the end would show this link, so the runner has to remove the name it
    // failed on.
    fs::create_symlink("/dev/full", full);
    std::vector<std::string> args = {"--png", shots};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SimRun r = runSim(args);
    EXPECT_EQ(r.code, sim::kScriptFailed) << r.err;
    auto s = r.summary();
    EXPECT_EQ(s["errors"], nlohmann::json::array({"--png: cannot write '" + full +
                                                  "': No space left on device; no more frames written"}));
    EXPECT_EQ(s["framesWritten"], c.written);
    EXPECT_EQ(entries(shots), c.left) << "no partial file, nothing after the failure";
  }
}

// A file size limit makes the WAV's writes fail part way (EFBIG), as a disk filling up would.
TEST(SimOutputs, AWavThatCannotGrowStopsAtItsLastWholeSampleWithAMatchingHeader) {
  TempDir dir;
  const std::string wav = dir / "run.wav";
  constexpr rlim_t kLimit = 10001;  // odd, so the failed write cuts a sample in two
  SimRun r;
  {
    // The limit lives in its own block, so its object is gone before the results are checked; `r`
    // is declared outside to outlast it. Thirty ticks would need 44 + 30 * 2940 = 88244 bytes, far
    // beyond 10001.
    testfiles::FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.ok());
    r = runSim({"--wav", wav, "--frames", "30"});
  }
  EXPECT_EQ(r.code, sim::kScriptFailed) << r.err;
  EXPECT_EQ(r.summary()["errors"],
            nlohmann::json::array({"--wav: cannot write '" + wav + "': File too large; the sound stops there"}));
  const std::string bytes = slurp(wav);
  // The header fields are read at offsets 4 and 40, so the file must have its 44 header bytes
  // before it is indexed.
  ASSERT_GE(bytes.size(), 44u);
  // Reads a little-endian 32-bit number by starting at its highest byte and shifting. The bytes e4
  // 26 00 00 give 0x26e4, which is 9956. The cast to unsigned char keeps bytes above 127 from
  // being sign-extended into the result.
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  // Of the 10001 bytes, 44 are header and 9957 sound, which is 4978 samples and half of another.
  // The half is dropped, leaving 10000 bytes; the header must then say 9956 for the data and 9992
  // for RIFF, which leaves out its own first 8 bytes.
  EXPECT_EQ(bytes.size(), kLimit - 1) << "up to the last whole sample the limit let through";
  EXPECT_EQ(u32(40), bytes.size() - 44) << "data size";
  EXPECT_EQ(u32(4), bytes.size() - 8) << "RIFF size";
}

// ---- whole games, through the menus, under the runner's invulnerability ----

// The way into a game and on through it, as a script: each level played to its tally with the
// ship sweeping the field (so side parts fall too), the shop's Next to the following one, up
// to the end screen.
std::string levelsScript(const std::string& wayIn, int levels, const std::string& endScreen) {
  std::string s = "wait 40\n" + wayIn;
  // With 5 levels, levels 1 to 4 wait for the shop and level 5 for the end screen, and the shop's
  // Next is clicked before levels 2 to 5. An until that runs out of ticks is an error, so a level
  // that never ends fails the run instead of hanging it.
  for (int level = 1; level <= levels; ++level) {
    if (level > 1) s += "click menu_Shop.next\n";
    s += "wait 30\npress 250 500\nsweep 40 460 500 240\nuntil menu_End 40000\nsweep off\n";
    s += "until " + (level < levels ? std::string("menu_Shop") : endScreen) + " 1000\n";
  }
  return s;
}

std::string episodeScript(const std::string& episodeButton) {
  return levelsScript(
      "click menu_Main.start\nclick menu_Difficulty.easy\nclick menu_Ship.ship1\nclick menu_Level." + episodeButton + "\n",
      5, "menu_GameWon");
}

// One parameter of WholeGame. `endScreen` has to be the single screen showing when the script is
// over, and `survivalUnlocked` asks for a save folder prepared before the run.
struct Game {
  const char* name;
  std::string script;
  const char* endScreen;
  bool survivalUnlocked = false;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

// A record in which an episode has been won in Quorvel mode, which opens the survival mode;
// written by the game itself.
void unlockSurvival(const std::string& folder) {
  plat::HeadlessPlatform::Options opt;
  opt.storeFolder = folder;
  plat::HeadlessPlatform hp(opt);
  // Clips and sounds are registered before the game is built on the platform. `hp` is declared
  // ahead of `g`, so the game is destroyed first and the platform outlasts it.
  assets::registerAllClips(hp.library);
  assets::registerAllSounds(hp.sound);
  GameRoot g(hp.platform());
  hp.time.advanceFrame();
  g.statEp1 = 5;
  g.saveSo();
}

class WholeGame : public ::testing::TestWithParam<Game> {};

TEST_P(WholeGame, PlaysThroughTheMenusToItsEndScreen) {
  const Game& game = GetParam();
  TempDir dir;
  std::vector<std::string> args = {"--invulnerable", "--script", "-"};
  if (game.survivalUnlocked) {
    // The record has to be in the folder before the runner starts, and --save-dir points the run
    // at that same folder. The other games run without the option.
    unlockSurvival(dir.str());
    args.insert(args.end(), {"--save-dir", dir.str()});
  }
  SimRun r = runSim(args, game.script);
  ASSERT_EQ(r.code, sim::kOk) << r.out << r.err;
  auto s = r.summary();
  EXPECT_EQ(s["screens"], nlohmann::json::array({game.endScreen})) << r.out;
  EXPECT_EQ(s["gameLoaded"], false);
  EXPECT_GT(s["soundsPlayed"], 100);
  EXPECT_EQ(r.err, "") << "a whole game says nothing a user does not need";
}

// The boss rush has no shops between its fights, so it is one sweep and one long until rather than
// levelsScript. Survival has to switch invulnerability off, or its ship would not fall and
// menu_GameOver would not come. The lambda at the end turns each name into a test name, so the
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Runner, WholeGame,
    ::testing::Values(
        Game{"Episode1", episodeScript("ep1But"), "menu_GameWon"},
        Game{"Episode2", episodeScript("ep2But"), "menu_GameWon"},
        Game{"Episode3", episodeScript("ep3But"), "menu_GameWon"},
        Game{"BossRush",
             "wait 40\nclick menu_Main.extras\nclick menu_Extras.bosses\nclick menu_Difficulty.easy\n"
             "click menu_Ship.ship1\nwait 30\npress 250 500\nsweep 40 460 500 240\nuntil menu_GameWon 60000\n",
             "menu_GameWon"},
        // The bonus level, then a stretch of the endless one untouchable, then the ship mortal
        // again until it falls.
        Game{"Survival",
             "wait 40\nclick menu_Main.extras\nclick menu_Extras.survival\nclick menu_Ship.ship1\n"
             "wait 30\npress 250 500\nuntil menu_Shop 20000\nclick menu_Shop.next\nwait 30\npress 250 500\n"
             "sweep 40 460 500 240\nwait 3000\ninvulnerable off\nuntil menu_GameOver 30000\n",
             "menu_GameOver", true}),
    [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

}  // namespace

// ---- frames: what the runner writes does not depend on how often it writes ----

TEST(RunnerFrames, AreTheSameAtEveryTickTheCadencesShare) {
  // Into the boss rush on Quorvel and through its first boss's fire, steering all the while.
  const std::string script =
      "wait 40\nclick menu_Main.extras\nclick menu_Extras.bosses\nclick menu_Difficulty.quorvel\n"
      "click menu_Ship.ship3\nwait 30\npress 250 500\nsweep 40 460 470 40\nwait 530\n";
  TempDir dir;
  // The seed and the script are the same for the three runs, so the cadence is the one thing that
  // differs. The waits add up to 40 + 30 + 530 = 600 ticks; the clicks take none.
  for (const char* every : {"1", "30", "300"}) {
    SimRun r = runSim({"--invulnerable", "--seed", "5", "--png", dir / every, "--png-every", every, "--script", "-"}, script);
    ASSERT_EQ(r.code, sim::kOk) << r.out << r.err;
    EXPECT_EQ(r.summary()["ticks"], 600);
  }
  int compared = 0;
  // Every 30th tick is written by the cadences 1 and 30, which gives 20 comparisons. Ticks 300 and
  // 600 are written by the third run as well.
  for (int tick = 30; tick <= 600; tick += 30) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", tick);
    SCOPED_TRACE(name);
    const std::string each = slurp(dir / ("1/" + std::string(name)));
    // Two empty strings would compare as equal, so the picture must have content before it is
    // compared.
    ASSERT_FALSE(each.empty());
    // A plain == inside EXPECT_TRUE keeps the bytes of a PNG out of the failure message, where
    // EXPECT_EQ would print both pictures.
    EXPECT_TRUE(each == slurp(dir / ("30/" + std::string(name))));
    if (tick % 300 == 0) {
      EXPECT_TRUE(each == slurp(dir / ("300/" + std::string(name))));
    }
    ++compared;
  }
  EXPECT_EQ(compared, 20);
}
