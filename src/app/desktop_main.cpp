// lumen-drift: the game in a window.
#include <charconv>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include "assets/registry.hpp"
#include "platform/sdl/desktop.hpp"
#include "shell/game_root.hpp"

namespace {
// The stream is a parameter because requested help goes to stdout, while the same text after a bad
// option goes to stderr.
void usage(std::ostream& out) {
  out << "usage: lumen-drift [OPTION]...\n"
         "Plays Lumen Drift in a window. Steer with the mouse (or a finger on a touch screen);\n"
         "Escape is the device's Back key, closing the window its Home key.\n"
         "\n"
         "  --settings FILE  identifiers and addresses (default $XDG_CONFIG_HOME/lumen-drift/\n"
         "                   settings.conf, else ~/.config/lumen-drift/settings.conf)\n"
         "  --save-dir DIR   where the save record lives (default $XDG_DATA_HOME/lumen-drift,\n"
         "                   else ~/.local/share/lumen-drift)\n"
         "  --window WxH     open the window W by H pixels, each 50 to 16384, e.g. 1000x1200\n"
         "                   (default 500x600, shrunk to fit the screen); the field always\n"
         "                   stretches to fill the window\n"
         "  --no-sound       play without sound: the sound card is never opened\n"
         "  -h, --help       print this and exit\n"
         "\n"
         "Exit codes: 0 the game was left normally; 1 no window could be opened (for example\n"
         "no display); 2 bad command line.\n";
}

// "WxH", both whole numbers within the range, nothing else.
bool parseWindow(const std::string& v, int& w, int& h) {
  // Splits at the first x, so in "500x600x2" the second half is "600x2" and is refused for its
  // tail.
  const auto x = v.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](const char* b, const char* e, int& out) {
    auto [p, ec] = std::from_chars(b, e, out);
    // from_chars skips no spaces and takes no plus sign; p == e refuses leftovers such as "500px",
    // and an empty half is already an error in ec.
    return ec == std::errc() && p == e && out >= 50 && out <= 16384;
  };
  // The width may already be stored when the height is refused, so the outputs count only when the
  // result is true.
  return whole(v.data(), v.data() + x, w) && whole(v.data() + x + 1, v.data() + v.size(), h);
}
}  // namespace

// Options are taken from left to right; help or the first bad one ends the program before a window
// is tried.
int main(int argc, char** argv) {
  plat::sdl::DesktopPlatform::Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference and steps it past the value, so the loop doesn't read the value as
    // an option. It leaves through std::exit because a return would only leave the lambda.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "lumen-drift: " << a << " needs a value\n";
        usage(std::cerr);
        std::exit(2);
      }
      // The next argument is taken whatever it looks like: after --save-dir, "--no-sound" becomes
      // the folder name.
      return argv[++i];
    };
    if (a == "--settings") opt.settingsPath = value();
    else if (a == "--save-dir") opt.saveDir = value();
    else if (a == "--no-sound") opt.audio = false;
    else if (a == "--window") {
      std::string v = value();
      if (!parseWindow(v, opt.windowW, opt.windowH)) {
        std::cerr << "lumen-drift: --window wants WIDTHxHEIGHT, each 50 to 16384, e.g. 500x600, not '" << v << "'\n";
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "lumen-drift: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  plat::sdl::DesktopPlatform desk(opt);
  // Construction reports failure through ok(), so this test comes before the platform is used.
  if (!desk.ok()) {
    std::cerr << "lumen-drift: cannot open a window: " << desk.error() << "\n";
    return 1;
  }
  assets::registerAllClips(desk.library);
  assets::registerAllSounds(desk.mixer);
  int code;
  {
    // The inner block ends the game while desk, whose platform it was given, still exists; code is
    // declared outside to outlive it.
    GameRoot game(desk.platform());
    code = desk.run();
  }
  return code;
}
