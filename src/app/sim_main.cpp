// lumen-sim: the game without a window. Plays a script of pointer actions and button clicks,
// can write PNGs of what the screen shows, and prints a JSON summary.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/sdl/offscreen.hpp"
#include "shell/game_root.hpp"

namespace {

void usage(std::ostream& out) {
  out << "usage: lumen-sim [--frames N] [--png DIR] [--png-every K] [--seed S] [--save-dir DIR]\n"
         "                 [--script FILE|-] [--do \"CMD; CMD ...\"]\n"
         "commands (one a line, or ';' between them):\n"
         "  wait N          run N ticks\n"
         "  click PATH      click the button at a dotted path from the stage, e.g. menu_Main.start\n"
         "  press X Y | move X Y | release X Y   pointer at a stage point\n"
         "  drag X Y N      move to X Y over N ticks\n"
         "  png NAME        write the current screen to DIR/NAME.png\n"
         "  buttons         list the paths of the buttons on the stage (on stderr)\n"
         "--frames N runs ticks until N have run in all (after the script).\n";
}

struct Sim {
  explicit Sim(plat::HeadlessPlatform& p) : hp(p) {}
  plat::HeadlessPlatform& hp;
  std::unique_ptr<GameRoot> game;
  std::unique_ptr<plat::sdl::OffscreenRenderer> png;
  std::string pngDir;
  int pngEvery = 1;
  long ticks = 0;
  int framesWritten = 0;
  std::vector<std::string> errors;

  void writePng(const std::string& name) {
    if (!png) return;
    png->render(hp.stage);
    std::string path = pngDir + "/" + name + ".png";
    if (png->savePng(path)) ++framesWritten;
    else errors.push_back("cannot write " + path + ": " + png->error());
  }

  void tick(long n) {
    for (long i = 0; i < n; ++i) {
      hp.tick(1);
      ++ticks;
      if (png && ticks % pngEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06ld", ticks);
        writePng(name);
      }
    }
  }

  void click(const std::string& path) {
    auto c = hp.stage.root()->find(path);
    if (!c) {
      errors.push_back("click: nothing at '" + path + "'");
      return;
    }
    // A real press and release at its centre when the button is what lies there.
    plat::Rect r = c->localBounds();
    double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    c->localToGlobal(cx, cy);
    if (c->onStage() && hp.stage.buttonAt(cx, cy) == c) {
      hp.press(cx, cy);
      hp.release(cx, cy);
    } else {
      // Covered or off the stage: a finger could not press it, but the script wants it.
      std::cerr << "click: " << path << " is not the button under its centre (" << cx << ", " << cy
                << "); firing its click directly\n";
      c->fireClick();
    }
  }

  // Prints the dotted path of every named button on the stage, for writing scripts.
  void listButtons(const plat::Clip& c, const std::string& path) {
    for (const auto& k : c.children()) {
      if (k->name.empty()) continue;
      std::string p = path.empty() ? k->name : path + "." + k->name;
      if (k->hasClick()) std::cerr << "button " << p << (k->visible ? "" : " (hidden)") << "\n";
      listButtons(*k, p);
    }
  }

  void run(const std::string& line, int lineNo) {
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#') return;
    auto bad = [&](const std::string& why) {
      errors.push_back("line " + std::to_string(lineNo) + ": " + why + ": " + line);
    };
    if (cmd == "wait") {
      long n;
      if (in >> n && n >= 0) tick(n);
      else bad("wait wants a tick count");
    } else if (cmd == "click") {
      std::string path;
      if (in >> path) click(path);
      else bad("click wants a path");
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
      double x, y;
      if (!(in >> x >> y)) return bad(cmd + " wants X Y");
      if (cmd == "press") hp.press(x, y);
      else if (cmd == "move") hp.move(x, y);
      else hp.release(x, y);
    } else if (cmd == "drag") {
      double x, y;
      long n;
      if (!(in >> x >> y >> n) || n < 1) return bad("drag wants X Y N");
      double x0 = hp.stage.pointerX(), y0 = hp.stage.pointerY();
      for (long i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        hp.move(x0 + (x - x0) * t, y0 + (y - y0) * t);
        tick(1);
      }
    } else if (cmd == "buttons") {
      listButtons(*hp.stage.root(), "");
    } else if (cmd == "png") {
      std::string name;
      if (!(in >> name) || name.find('/') != std::string::npos) return bad("png wants a plain name");
      if (!png) return bad("png needs --png DIR");
      writePng(name);
    } else {
      bad("unknown command");
    }
  }
};

std::vector<std::string> splitScript(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : text) {
    if (ch == '\n' || ch == ';') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  std::string pngDir, saveDir, script;
  int pngEvery = 1;
  std::uint64_t seed = 1;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "lumen-sim: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](long lo) -> long {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < lo) {
        std::cerr << "lumen-sim: " << a << " wants a whole number >= " << lo << ", not '" << v << "'\n";
        std::exit(2);
      }
      return n;
    };
    if (a == "--frames") frames = number(0);
    else if (a == "--png") pngDir = value();
    else if (a == "--png-every") pngEvery = static_cast<int>(number(1));
    else if (a == "--seed") seed = static_cast<std::uint64_t>(number(0));
    else if (a == "--save-dir") saveDir = value();
    else if (a == "--do") {
      script += value() + "\n";
      haveScript = true;
    } else if (a == "--script") {
      std::string f = value();
      std::stringstream ss;
      if (f == "-") {
        ss << std::cin.rdbuf();
      } else {
        std::ifstream in(f);
        if (!in) {
          std::cerr << "lumen-sim: cannot read " << f << "\n";
          return 2;
        }
        ss << in.rdbuf();
      }
      script += ss.str() + "\n";
      haveScript = true;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "lumen-sim: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  if (frames < 0 && !haveScript) frames = 90;

  plat::HeadlessPlatform::Options hopt;
  hopt.seed = seed;
  hopt.storeFolder = saveDir;
  plat::HeadlessPlatform hp(hopt);
  Sim sim(hp);
  if (!pngDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(pngDir, ec);
    sim.png = std::make_unique<plat::sdl::OffscreenRenderer>();
    if (!sim.png->ok()) {
      std::cerr << "lumen-sim: software renderer: " << sim.png->error() << "\n";
      return 1;
    }
    sim.pngDir = pngDir;
    sim.pngEvery = pngEvery;
  }
  assets::registerAllClips(hp.library);
  assets::registerAllSounds(hp.sound);
  sim.game = std::make_unique<GameRoot>(hp.platform());

  auto lines = splitScript(script);
  for (std::size_t i = 0; i < lines.size(); ++i) sim.run(lines[i], static_cast<int>(i + 1));
  if (frames > sim.ticks) sim.tick(frames - sim.ticks);
  if (sim.png && sim.ticks % pngEvery != 0) sim.writePng("final");

  const GameRoot& g = *sim.game;
  nlohmann::json out;
  out["ticks"] = sim.ticks;
  out["framesWritten"] = sim.framesWritten;
  out["gameLoaded"] = static_cast<bool>(g.gameLoaded);
  out["gamePaused"] = static_cast<bool>(g.gamePaused);
  out["currentStage"] = g.currentStage;
  out["currentLevel"] = g.currentLevel;
  out["playerScore"] = g.playerScore;
  out["playerHealth"] = g.playerHealth;
  out["playerLives"] = g.playerLives;
  out["soundsPlayed"] = hp.sound.calls().size();
  out["errors"] = sim.errors;
  std::string debug = hp.debugText();
  if (!debug.empty()) std::cerr << debug;
  std::cout << out.dump(2) << "\n";
  sim.game.reset();
  return sim.errors.empty() ? 0 : 3;
}
