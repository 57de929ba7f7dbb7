// lumen-drift: the game in a window. The program itself, run by drift_main.cpp's main and
// by the tests.
#include <charconv>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include "app/args.hpp"
#include "app/drift.hpp"
#include "assets/registry.hpp"
#include "platform/sdl/desktop.hpp"
#include "shell/game_root.hpp"

namespace {
// Printed only on request: a bad command line gets a single message that points to --help instead.
void usage(std::ostream& out) {
  out << "usage: lumen-drift [OPTION]...\n"
         "Plays Lumen Drift in a window. Steer with the mouse (or a finger on a touch screen);\n"
         "Escape is the device's Back key: it quits at once, mid-level too, as Back does on\n"
         "the device (there is no pause key). Closing the window is its Home key.\n"
         "\n"
         "  --settings FILE  identifiers and addresses (default $XDG_CONFIG_HOME/lumen-drift/\n"
         "                   settings.conf, else ~/.config/lumen-drift/settings.conf)\n"
         "  --save-dir DIR   where the save record lives (default $XDG_DATA_HOME/lumen-drift,\n"
         "                   else ~/.local/share/lumen-drift)\n"
         "  --window WxH     open the window W by H pixels, each 50 to 16384, e.g. 1000x1200\n"
         "                   (default 500x600, shrunk to fit the screen); the field always\n"
         "                   stretches to fill the window\n"
         "  --no-sound       play without sound: the sound card is never opened\n"
         "  --verbose        also print, on stderr, what helps a report: the video driver,\n"
         "                   the screen and window sizes, the renderer\n"
         "  -h, --help       print this and exit\n"
         "\n"
         "A normal start prints nothing; a problem is one line on stderr, starting with\n"
         "'lumen-drift: '.\n"
         "\n"
         "Exit codes: 0 the game was left normally; 1 no window could be opened (for example\n"
         "no display); 2 bad command line: an unknown option, a bad value, a settings file\n"
         "that cannot be read or a save folder that cannot be written (nothing is opened).\n";
}

// "WxH", both whole numbers within the range, nothing else.
bool parseWindow(const std::string& v, int& w, int& h) {
  const auto x = v.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](const char* b, const char* e, int& out) {
    // The range test comes after the parse, so "-5" reads as a number and then fails, while a
    // number too large for int fails in ec.
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && out >= 50 && out <= 16384;
  };
  return whole(v.data(), v.data() + x, w) && whole(v.data() + x + 1, v.data() + v.size(), h);
}

// Settings files are small; anything larger is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 16;
}  // namespace

namespace drift {

// Reports the outcome as a return value and never exits the process, so a caller can run it
// repeatedly with streams of its own.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const std::function<void(plat::sdl::DesktopPlatform&)>& started) {
  // Declared ahead of desk because desk is given a pointer to it below; locals are destroyed in
  // reverse order, so it outlives the platform.
  app::PrefixedStream messages("lumen-drift: ", err);
  plat::sdl::DesktopPlatform::Options opt;
  bool verbose = false;
  // Returns the exit code along with printing, so that a refusal is a single return statement.
  auto fail = [&](const std::string& why) {
    messages << why << "\n";
    return kBadUsage;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The reference stays on the option's own name after ++i moves to the value, so the messages
    // below still name the option.
    const std::string& a = args[i];
    const bool takesValue = a == "--settings" || a == "--save-dir" || a == "--window";
    // Checked once for the three options that take a value, which keeps each args[++i] below
    // within the vector.
    if (takesValue && i + 1 >= args.size()) return fail(app::missingValue(a));
    if (a == "--settings") {
      std::string text;
      opt.settingsPath = args[++i];
      // Read while parsing, so an unreadable file is refused before a window opens. Pipes are not
      // accepted, and 65536 bytes is the largest size that passes.
      if (std::string why = app::readInputFile(a, opt.settingsPath, kMaxSettingsBytes, false, text); !why.empty())
        return fail(why);
      // The platform is handed the text that was checked here, along with the path.
      opt.settingsText = std::move(text);
    } else if (a == "--save-dir") {
      opt.saveDir = args[++i];
      // Only a check; when the option is repeated, each folder is checked but just the last is
      // made.
      if (std::string why = app::checkFolder(a, opt.saveDir); !why.empty()) return fail(why);
    } else if (a == "--no-sound") {
      opt.audio = false;
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--window") {
      const std::string& v = args[++i];
      // A refusal may leave windowW already changed, which does no harm because the run ends here.
      if (!parseWindow(v, opt.windowW, opt.windowH))
        return fail("--window wants WIDTHxHEIGHT, each 50 to 16384, e.g. 500x600, not '" + v + "'");
    } else if (a == "--help" || a == "-h") {
      // Ends the run at once with success: arguments before it have been checked, those after it
      // are not looked at.
      usage(out);
      return kOk;
    } else {
      return fail(app::unexpectedArgument(a));
    }
  }
  // Made only now the whole command line is good: a refused run leaves nothing behind.
  if (!opt.saveDir.empty())
    if (std::string why = app::makeFolder("--save-dir", opt.saveDir); !why.empty()) return fail(why);
  // Problems are reported on every run, notices only with --verbose; both go through the same
  // prefixed stream.
  opt.report = &messages;
  if (verbose) opt.notices = &messages;
  plat::sdl::DesktopPlatform desk(opt);
  if (!desk.ok()) {
    // A different code from a bad command line, so a caller can tell a missing display from a
    // wrong option.
    messages << "cannot open a window: " << desk.error() << "\n";
    return kNoWindow;
  }
  assets::registerAllClips(desk.library);
  assets::registerAllSounds(desk.mixer);
  int code;
  {
    // The game lives in its own block so that it is gone before desk, whose platform it uses.
    GameRoot game(desk.platform());
    // Called with the game built and the loop not yet entered, the last point to reach the
    // platform before run() takes over. The test is needed because calling an empty std::function
    // throws.
    if (started) started(desk);
    code = desk.run();
  }
  return code;
}

}  // namespace drift
