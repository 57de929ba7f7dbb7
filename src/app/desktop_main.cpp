// lumen-drift: the game in a window.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include "assets/registry.hpp"
#include "platform/sdl/desktop.hpp"
#include "shell/game_root.hpp"

namespace {
void usage(std::ostream& out) {
  out << "usage: lumen-drift [--settings FILE] [--save-dir DIR] [--window WxH] [--no-sound]\n"
         "  --settings FILE  identifiers and addresses (default $XDG_CONFIG_HOME/lumen-drift/settings.conf)\n"
         "  --save-dir DIR   where the save record lives (default $XDG_DATA_HOME/lumen-drift)\n";
}
}  // namespace

int main(int argc, char** argv) {
  plat::sdl::DesktopPlatform::Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "lumen-drift: " << a << " needs a value\n";
        usage(std::cerr);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--settings") opt.settingsPath = value();
    else if (a == "--save-dir") opt.saveDir = value();
    else if (a == "--no-sound") opt.audio = false;
    else if (a == "--window") {
      std::string v = value();
      if (std::sscanf(v.c_str(), "%dx%d", &opt.windowW, &opt.windowH) != 2 || opt.windowW < 50 || opt.windowH < 50) {
        std::cerr << "lumen-drift: --window wants WIDTHxHEIGHT, e.g. 500x600\n";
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
  if (!desk.ok()) {
    std::cerr << "lumen-drift: cannot open a window: " << desk.error() << "\n";
    return 1;
  }
  assets::registerAllClips(desk.library);
  assets::registerAllSounds(desk.mixer);
  int code;
  {
    GameRoot game(desk.platform());
    code = desk.run();
  }
  return code;
}
