// lumen-drift run in-process as a user runs it (offscreen video): its command line, and what
// a start says on stderr.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_support.hpp"
#include "app/drift.hpp"
#include "platform/sdl/desktop.hpp"

namespace {

using apptest::TempDir;

// The code starts at -1, so a result that was never filled in can't pass for success or for a
// refusal.
struct DriftRun {
  int code = -1;
  std::string out, err;
};

// Runs the program; a start that gets as far as the game is ended at once, as closing the
// window would.
DriftRun runDrift(const std::vector<std::string>& args, bool* started = nullptr) {
  std::ostringstream out, err;
  DriftRun r;
  // The callback is handed a built platform, so it is reached only by a run that got past its
  // arguments. The queued SDL_QUIT is what ends that run; without it nothing here would close the
  // game.
  r.code = drift::run(args, out, err, [&](plat::sdl::DesktopPlatform&) {
    if (started) *started = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  r.out = out.str();
  r.err = err.str();
  return r;
}

// getline treats the newline as an end mark, not a separator: "a\nb\n" gives two entries and ""
// gives none, so the size is the number of lines printed. A blank line in the middle still counts
// as one.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

TEST(DriftArguments, EachBadInputIsRefusedWithOneNamedLineAndCodeTwo) {
  TempDir dir;
  // The unnamed stream is destroyed at the end of the statement, so the byte is on disk and the
  // file closed before any run looks at it.
  std::ofstream(dir / "file") << "x";
  const std::string file = dir / "file", fifo = dir.fifo("pipe");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is matched as the start of the line, so a row may stop early, as the second one
  // does. In the concatenations `/` binds tighter than `+`: the path is joined by TempDir first
  // and then set between the quotes. 49 is one below the smallest width taken.
  const Case cases[] = {
      {"a stray word", {"extra"}, "unexpected argument 'extra': the program takes options only (--help lists them)"},
      {"a stray word after options", {"--no-sound", "extra"}, "unexpected argument 'extra'"},
      {"an unknown option", {"--fast"}, "unknown option '--fast' (--help lists the options)"},
      {"a value missing", {"--save-dir"}, "--save-dir needs a value"},
      {"save-dir empty", {"--save-dir", ""}, "--save-dir wants a folder name, not an empty one"},
      {"save-dir is a file", {"--save-dir", file}, "--save-dir: cannot write into '" + file + "'"},
      {"save-dir below a file", {"--save-dir", file + "/saves"}, "--save-dir: cannot write into"},
      {"settings empty", {"--settings", ""}, "--settings wants a file name, not an empty one"},
      {"settings missing", {"--settings", dir / "none.conf"}, "--settings: cannot read '" + dir / "none.conf" + "': No such file"},
      {"settings is a folder", {"--settings", dir.str()}, "--settings: cannot read '" + dir.str() + "': it is a folder"},
      {"settings is a device", {"--settings", "/dev/zero"}, "--settings: cannot read '/dev/zero': it is a device, not a file"},
      {"settings is a pipe", {"--settings", fifo}, "--settings: cannot read '" + fifo + "': it is a pipe, not a file"},
      {"window without its height", {"--window", "1000"}, "--window wants WIDTHxHEIGHT, each 50 to 16384"},
      {"window too small", {"--window", "49x600"}, "--window wants WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pipe has no writer, so a plain open for reading would wait for ever. The guard lives for
    // one case only, which gives each its own 30 seconds and names the one that hung.
    apptest::Watchdog guard(c.name, 30);
    bool started = false;
    DriftRun r = runDrift(c.args, &started);
    EXPECT_EQ(r.code, drift::kBadUsage);
    EXPECT_FALSE(started) << "nothing opens on a bad command line";
    const std::vector<std::string> said = lines(r.err);
    // This has to stop the test, not just note a failure, since said[0] is read next and an empty
    // stderr has no such element.
    ASSERT_EQ(said.size(), 1u) << r.err;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(said[0].rfind("lumen-drift: " + c.message, 0), 0u) << said[0];
    EXPECT_EQ(r.out, "");
  }
  // A save folder named before the option that refuses the run is not made.
  const std::string unmade = dir / "new/saves";
  DriftRun r = runDrift({"--save-dir", unmade, "--window", "1000"});
  EXPECT_EQ(r.code, drift::kBadUsage);
  // The parent is checked rather than new/saves itself, so a folder made only halfway down is
  // caught too.
  EXPECT_FALSE(std::filesystem::exists(dir / "new")) << "a refused run made its save folder";
}

TEST(DriftArguments, HelpNamesEveryOptionAndWhatEscapeDoes) {
  DriftRun r = runDrift({"--help"});
  EXPECT_EQ(r.code, drift::kOk);
  EXPECT_EQ(r.err, "");
  for (const char* s : {"--settings FILE", "--save-dir DIR", "--window WxH", "--no-sound", "--verbose",
                        "Escape is the device's Back key: it quits at once", "no pause key", "\nExit codes: 0 "})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

// A normal start says nothing; what it does say carries the program's name.
TEST(DriftStart, SaysNothingButWhatItMustAndNamesItselfInEachLine) {
  TempDir dir;
  std::ofstream(dir / "good.conf") << "makerSite = https://maker.example\n";
  std::ofstream(dir / "odd.conf") << "makerSite = https://maker.example\nfavouriteColour = blue\n";
  // The cases share one save folder, run after run. A run that kept its hold on the folder would
  // make the next one print that progress is not saved, and the line count below would fail.
  const std::vector<std::string> base = {"--no-sound", "--save-dir", dir / "saves"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> says;  // each line's start, after the program's name
  };
  // The tall window is scaled by its height: 768 / 1200 = 0.64, and 1000 * 0.64 = 640, hence
  // 640x768. The odd settings file has its unknown key on the second line, hence ":2:".
  const Case cases[] = {
      {"a normal start", {"--settings", dir / "good.conf"}, {}},
      {"a window the screen holds", {"--settings", dir / "good.conf", "--window", "1024x768"}, {}},
      // The offscreen screen is 1024 x 768.
      {"a window taller than the screen",
       {"--settings", dir / "good.conf", "--window", "1000x1200"},
       {"a 1000x1200 window does not fit the screen (1024x768 free): opened at 640x768, the same shape"}},
      {"a settings line it cannot use", {"--settings", dir / "odd.conf"}, {dir / "odd.conf" + ":2: unknown key"}},
      {"asked for notices", {"--settings", dir / "good.conf", "--verbose"}, {"video driver: offscreen", "screen: 1024x768", "renderer: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = base;
    args.insert(args.end(), c.args.begin(), c.args.end());
    bool started = false;
    DriftRun r = runDrift(args, &started);
    EXPECT_EQ(r.code, drift::kOk) << r.err;
    EXPECT_TRUE(started);
    const std::vector<std::string> said = lines(r.err);
    // An empty `says` demands a silent stderr. Equal sizes also keep the loop below inside both
    // lists.
    ASSERT_EQ(said.size(), c.says.size()) << r.err;
    for (std::size_t i = 0; i < said.size(); ++i)
      EXPECT_EQ(said[i].rfind("lumen-drift: " + c.says[i], 0), 0u) << said[i];
  }
}

}  // namespace
