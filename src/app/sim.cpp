// lumen-sim: the game without a window. Plays a script of pointer actions and button clicks,
// can write PNGs of what the screen shows, and prints a JSON summary.
#include "app/sim.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/args.hpp"
#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/mixer.hpp"
#include "platform/sdl/offscreen.hpp"
#include "shell/game_root.hpp"

namespace sim {
namespace {

// About a year of play at 30 ticks a second: far beyond any run, far below overflow.
constexpr long long kMaxTicks = 1'000'000'000;
// Far beyond any script written by hand or by a tool; a stream without end is refused.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

void usage(std::ostream& out) {
  out << "usage: lumen-sim [OPTION]...\n"
         "Plays Lumen Drift without a window, from the start-up to the main menu and on as a\n"
         "script of clicks and pointer moves says, and prints a JSON summary on stdout.\n"
         "\n"
         "  --frames N        run until N ticks have run in all, after the script (30 ticks a\n"
         "                    second; 0 to 1000000000; default 90 without a script, else none)\n"
         "  --png DIR         write PNG frames of the screen into DIR (created if missing)\n"
         "  --png-every K     one frame every K ticks, 1 to 1000000000 (default 1: every tick);\n"
         "                    needs --png\n"
         "  --seed S          seed of the random source, 0 to 18446744073709551615 (default 1)\n"
         "  --save-dir DIR    keep the save record in DIR (default: in memory, forgotten)\n"
         "  --invulnerable    hits do the ship no harm, so any level can be played to its end\n"
         "  --wav FILE        write the run's sound, as the real mixer mixes it, to FILE (16-bit\n"
         "                    mono WAV, 44100 samples a second)\n"
         "  --script FILE     run the commands in FILE, one a line ('-' reads stdin; a pipe such\n"
         "                    as <(...) is read to its end)\n"
         "  --do \"CMD; ...\"   run ';'-separated commands (after any --script given before it)\n"
         "  -h, --help        print this and exit\n"
         "\n"
         "Commands (a line starting with '#' is a comment):\n"
         "  wait N            run N ticks\n"
         "  until PATH N      run ticks until the clip at PATH is on the stage, at most N\n"
         "  click PATH        press and release the button at a dotted path from the stage,\n"
         "                    e.g. menu_Main.start\n"
         "  press X Y | move X Y | release X Y\n"
         "                    the pointer at a stage point (X 0 to 500, Y 0 to 600)\n"
         "  drag X Y N        move the pointer to X Y over N ticks\n"
         "  sweep X1 X2 Y N   from now on move the pointer from X1 to X2 and back at height Y,\n"
         "                    once every N ticks, while the script runs ticks; 'sweep off' stops\n"
         "  png NAME          write the current screen to DIR/NAME.png\n"
         "  buttons           list the paths of the buttons on the stage (on stderr)\n"
         "  invulnerable on|off   as --invulnerable, from this point of the script\n"
         "\n"
         "The way into a level: menu_Main.start, menu_Difficulty.easy (or medium, hard, crazy,\n"
         "quorvel), menu_Ship.ship1 (to ship3; ship4 and ship5 once unlocked),\n"
         "menu_Level.ep1But (or ep2But, ep3But), then a press on the ship starts play. After a\n"
         "level's tally, menu_Shop.next goes on to the next level.\n"
         "\n"
         "Exit codes:\n"
         "  0  the script ran and every command in it worked\n"
         "  1  the software renderer could not start\n"
         "  2  bad command line: an unknown option, a value out of range, a file that cannot\n"
         "     be read or written (a folder, a device, a pipe for --wav), a folder that cannot\n"
         "     be written, or a script command unknown or out of range; the whole script is\n"
         "     checked first, so nothing is run\n"
         "  3  the run finished but a command failed while running (an until that ran out, a\n"
         "     click on nothing there); the summary lists why under \"errors\"\n";
}

// A whole number, all of the text, within [lo, hi].
template <class T>
bool parseWhole(const std::string& s, T lo, T hi, T& out) {
  T v{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseReal(const std::string& s, double lo, double hi, double& out) {
  double v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// Every sound goes to the recorder (the summary; its positions follow virtual time, as the
// game expects) and to the real mixer, whose output is what a speaker would get.
class TeeSound : public plat::SoundService {
 public:
  TeeSound(plat::SoundService& recorder, plat::Mixer& mixer) : rec_(recorder), mix_(mixer) {}
  void add(const std::string& name, std::shared_ptr<const plat::PcmSound> pcm) override {
    rec_.add(name, pcm);
    mix_.add(name, std::move(pcm));
  }
  bool has(const std::string& name) const override { return rec_.has(name); }
  plat::ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override {
    return std::make_shared<Both>(rec_.play(name, startMs, loops, volume), mix_.play(name, startMs, loops, volume));
  }

 private:
  class Both : public plat::Channel {
   public:
    Both(plat::ChannelPtr rec, plat::ChannelPtr mix) : rec_(std::move(rec)), mix_(std::move(mix)) {}
    double position() const override { return rec_->position(); }
    void stop() override {
      rec_->stop();
      mix_->stop();
    }
    bool playing() const override { return rec_->playing(); }
    void setVolume(double v) override {
      rec_->setVolume(v);
      mix_->setVolume(v);
    }
    double volume() const override { return rec_->volume(); }

   private:
    plat::ChannelPtr rec_, mix_;
  };
  plat::SoundService& rec_;
  plat::Mixer& mix_;
};

// 16-bit mono PCM in a WAV file, its sizes written when it is closed.
class WavWriter {
 public:
  // Takes an open descriptor of an empty regular file.
  bool open(int fd) {
    f_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f_) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    header(0);
    return true;
  }
  void write(const std::int16_t* s, std::size_t n) {
    std::fwrite(s, sizeof *s, n, f_);
    samples_ += n;
  }
  bool close() {
    if (!f_) return true;
    std::fseek(f_, 0, SEEK_SET);
    header(samples_);
    const bool ok = !std::ferror(f_);
    std::FILE* f = f_;
    f_ = nullptr;
    return std::fclose(f) == 0 && ok;
  }
  ~WavWriter() {
    if (f_) std::fclose(f_);
  }

 private:
  void header(std::size_t samples) {
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f_); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f_); };
    const auto bytes = static_cast<std::uint32_t>(std::min<std::size_t>(samples * 2, 0xFFFFFFF0u));
    std::fwrite("RIFF", 1, 4, f_);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f_);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(plat::Mixer::kRate);
    u32(plat::Mixer::kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f_);
    u32(bytes);
  }
  std::FILE* f_ = nullptr;
  std::size_t samples_ = 0;
};

// One command of a script, read and checked before the first tick.
struct Command {
  enum class Kind { Wait, Until, Click, Press, Move, Release, Drag, Sweep, SweepOff, Buttons, Png, Invulnerable };
  Kind kind = Kind::Wait;
  std::string where, text;      // where it stands in the script, and its words
  std::string path;             // until, click: a clip's path; png: a name
  long long n = 0;              // ticks
  double x = 0, y = 0, x1 = 0;  // a stage point; sweep: from x to x1 at height y
  bool on = false;              // invulnerable
};

struct Sim {
  Sim(plat::HeadlessPlatform& p, std::ostream& e, std::ostream& m) : hp(p), err(e), messages(m) {}
  plat::Mixer* mixer = nullptr;  // with --wav: mixed after every tick into `wav`
  WavWriter* wav = nullptr;
  std::vector<std::int16_t> mixBuf;
  plat::HeadlessPlatform& hp;
  std::ostream& err;       // what the script asks to list
  std::ostream& messages;  // the runner's own notices
  std::unique_ptr<GameRoot> game;
  std::unique_ptr<plat::sdl::OffscreenRenderer> png;
  std::string pngDir;
  long long pngEvery = 1;
  long long ticks = 0;
  int framesWritten = 0;
  std::vector<std::string> errors;

  void writePng(const std::string& name) {
    if (!png) return;
    png->render(hp.stage);
    std::string path = pngDir + "/" + name + ".png";
    if (png->savePng(path)) ++framesWritten;
    else errors.push_back("cannot write " + path + ": " + png->error());
  }

  // A standing sweep of the pointer from side to side (period 0: none).
  double sweepX0 = 0, sweepX1 = 0, sweepY = 0;
  long long sweepPeriod = 0, sweepAt = 0;

  void tick(long long n) {
    for (long long i = 0; i < n; ++i) {
      if (sweepPeriod > 0) {
        const double phase = static_cast<double>(sweepAt++ % sweepPeriod) / static_cast<double>(sweepPeriod);
        const double t = phase < 0.5 ? phase * 2 : 2 - phase * 2;
        hp.move(sweepX0 + (sweepX1 - sweepX0) * t, sweepY);
      }
      hp.tick(1);
      ++ticks;
      if (mixer) {
        // One tick of sound: 44100 samples a second, 30 ticks a second.
        mixBuf.resize(plat::Mixer::kRate / 30);
        mixer->mix(mixBuf.data(), static_cast<int>(mixBuf.size()));
        wav->write(mixBuf.data(), mixBuf.size());
      }
      if (png && ticks % pngEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld", ticks);
        writePng(name);
      }
    }
  }

  bool onStage(const std::string& path) const {
    auto c = hp.stage.root()->find(path);
    return c && c->onStage();
  }

  // False when nothing is at the path.
  bool click(const std::string& path) {
    auto c = hp.stage.root()->find(path);
    if (!c) return false;
    // A real press and release at its centre when the button is what lies there.
    plat::Rect r = c->localBounds();
    double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    c->localToGlobal(cx, cy);
    if (c->onStage() && hp.stage.buttonAt(cx, cy) == c) {
      hp.press(cx, cy);
      hp.release(cx, cy);
    } else {
      // Covered or off the stage: a finger could not press it, but the script wants it.
      messages << "click: " << path << " is not the button under its centre (" << cx << ", " << cy
          << "); firing its click directly\n";
      c->fireClick();
    }
    return true;
  }

  // Prints the dotted path of every named button on the stage, for writing scripts.
  void listButtons(const plat::Clip& c, const std::string& path) {
    for (const auto& k : c.children()) {
      if (k->name.empty()) continue;
      std::string p = path.empty() ? k->name : path + "." + k->name;
      if (k->hasClick()) err << "button " << p << (k->visible ? "" : " (hidden)") << "\n";
      listButtons(*k, p);
    }
  }

  void exec(const Command& c) {
    auto failed = [&](const std::string& why) { errors.push_back(c.where + " '" + c.text + "': " + why); };
    switch (c.kind) {
      case Command::Kind::Wait:
        tick(c.n);
        break;
      case Command::Kind::Until: {
        for (long long ran = 0; !onStage(c.path) && ran < c.n; ++ran) tick(1);
        if (!onStage(c.path)) failed("nothing at '" + c.path + "' after " + std::to_string(c.n) + " ticks");
        break;
      }
      case Command::Kind::Click:
        if (!click(c.path)) failed("click: nothing at '" + c.path + "'");
        break;
      case Command::Kind::Press:
        hp.press(c.x, c.y);
        break;
      case Command::Kind::Move:
        hp.move(c.x, c.y);
        break;
      case Command::Kind::Release:
        hp.release(c.x, c.y);
        break;
      case Command::Kind::Drag: {
        const double x0 = hp.stage.pointerX(), y0 = hp.stage.pointerY();
        for (long long i = 1; i <= c.n; ++i) {
          const double t = static_cast<double>(i) / static_cast<double>(c.n);
          hp.move(x0 + (c.x - x0) * t, y0 + (c.y - y0) * t);
          tick(1);
        }
        break;
      }
      case Command::Kind::Sweep:
        sweepX0 = c.x;
        sweepX1 = c.x1;
        sweepY = c.y;
        sweepPeriod = c.n;
        sweepAt = 0;
        break;
      case Command::Kind::SweepOff:
        sweepPeriod = 0;
        break;
      case Command::Kind::Buttons:
        listButtons(*hp.stage.root(), "");
        break;
      case Command::Kind::Png:
        writePng(c.path);
        break;
      case Command::Kind::Invulnerable:
        game->shipInvulnerable = c.on;
        break;
    }
  }
};

// Reads one command's words; false with `why` for no command or a value out of range.
bool parseCommand(const std::vector<std::string>& w, bool pngDir, Command& c, std::string& why) {
  using Kind = Command::Kind;
  const std::string& cmd = w[0];
  const std::string ticksRange = std::to_string(kMaxTicks);
  auto ticksAt = [&](std::size_t i, long long lo) { return parseWhole(w[i], lo, kMaxTicks, c.n); };
  auto pointAt = [&](std::size_t i) {
    return parseReal(w[i], 0, plat::Stage::kWidth, c.x) && parseReal(w[i + 1], 0, plat::Stage::kHeight, c.y);
  };
  auto refuse = [&](const std::string& text) {
    why = text;
    return false;
  };
  if (cmd == "wait") {
    c.kind = Kind::Wait;
    if (w.size() != 2 || !ticksAt(1, 0)) return refuse("wait wants a tick count from 0 to " + ticksRange);
  } else if (cmd == "until") {
    c.kind = Kind::Until;
    if (w.size() != 3 || !ticksAt(2, 1)) return refuse("until wants PATH and a tick count from 1 to " + ticksRange);
    c.path = w[1];
  } else if (cmd == "click") {
    c.kind = Kind::Click;
    if (w.size() != 2) return refuse("click wants a path");
    c.path = w[1];
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    c.kind = cmd == "press" ? Kind::Press : cmd == "move" ? Kind::Move : Kind::Release;
    if (w.size() != 3 || !pointAt(1)) return refuse(cmd + " wants X from 0 to 500 and Y from 0 to 600");
  } else if (cmd == "drag") {
    c.kind = Kind::Drag;
    if (w.size() != 4 || !pointAt(1) || !ticksAt(3, 1))
      return refuse("drag wants X from 0 to 500, Y from 0 to 600 and a tick count from 1 to " + ticksRange);
  } else if (cmd == "sweep") {
    c.kind = w.size() == 2 && w[1] == "off" ? Kind::SweepOff : Kind::Sweep;
    if (c.kind == Kind::Sweep &&
        (w.size() != 5 || !parseReal(w[1], 0, plat::Stage::kWidth, c.x) ||
         !parseReal(w[2], 0, plat::Stage::kWidth, c.x1) || !parseReal(w[3], 0, plat::Stage::kHeight, c.y) ||
         !ticksAt(4, 2)))
      return refuse("sweep wants X1 X2 from 0 to 500, Y from 0 to 600 and a period from 2 to " + ticksRange +
                    " ticks, or off");
  } else if (cmd == "buttons") {
    c.kind = Kind::Buttons;
    if (w.size() != 1) return refuse("buttons takes nothing after it");
  } else if (cmd == "png") {
    c.kind = Kind::Png;
    if (w.size() != 2 || w[1].find('/') != std::string::npos) return refuse("png wants a plain name");
    if (!pngDir) return refuse("png needs --png DIR");
    c.path = w[1];
  } else if (cmd == "invulnerable") {
    c.kind = Kind::Invulnerable;
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return refuse("invulnerable wants on or off");
    c.on = w[1] == "on";
  } else {
    return refuse("unknown command (--help lists the commands)");
  }
  return true;
}

// A script as given on the command line: a --script file's text or a --do's commands.
struct ScriptPart {
  std::string name;  // how messages call it: the file, "stdin" or "--do"
  std::string text;
  bool inlineCommands = false;  // --do: a single line is named by its commands alone
};

// Reads every command of every part, each with where it stands (line, and the command's
// place when a line holds several); every line that is no good is listed in `problems`.
std::vector<Command> readScript(const std::vector<ScriptPart>& parts, bool pngDir, std::vector<std::string>& problems) {
  std::vector<Command> commands;
  for (const ScriptPart& part : parts) {
    std::vector<std::string> lines;
    std::istringstream text(part.text);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const bool nameLines = !part.inlineCommands || lines.size() > 1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::string& line = lines[l];
      const auto first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;  // blank, or a comment
      std::vector<std::string> pieces;
      std::istringstream split(line);
      for (std::string piece; std::getline(split, piece, ';');) pieces.push_back(piece);
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::vector<std::string> w = words(pieces[k]);
        if (w.empty() || w[0][0] == '#') continue;
        Command c;
        c.where = part.name;
        if (nameLines) c.where += " line " + std::to_string(l + 1);
        if (pieces.size() > 1) c.where += std::string(nameLines ? "," : "") + " command " + std::to_string(k + 1);
        for (const std::string& word : w) c.text += (c.text.empty() ? "" : " ") + word;
        std::string why;
        if (parseCommand(w, pngDir, c, why)) commands.push_back(std::move(c));
        else problems.push_back(c.where + " '" + c.text + "': " + why);
      }
    }
  }
  return commands;
}

// Standard input, to its end or the script's size limit.
bool readStream(std::istream& in, std::string& text, std::string& why) {
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > kMaxScriptBytes) {
      why = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    why = "read error";
    return false;
  }
  return true;
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  long long frames = -1;
  std::string pngDir, saveDir;
  std::vector<ScriptPart> parts;
  app::OutputFile wavFile;
  std::string wavPath;
  long long pngEvery = 1;
  bool pngEveryGiven = false, invulnerable = false;
  std::uint64_t seed = 1;
  const std::string ticksRange = "from 0 to " + std::to_string(kMaxTicks);
  auto fail = [&](const std::string& why) {
    err << "lumen-sim: " << why << "\n";
    return kBadUsage;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto hasValue = [&] { return i + 1 < args.size(); };
    if (a == "--help" || a == "-h") {
      usage(out);
      return kOk;
    }
    if (a == "--invulnerable") {
      invulnerable = true;
      continue;
    }
    if (a != "--frames" && a != "--png" && a != "--png-every" && a != "--seed" && a != "--save-dir" &&
        a != "--do" && a != "--script" && a != "--wav")
      return fail(app::unexpectedArgument(a));
    if (!hasValue()) return fail(app::missingValue(a));
    const std::string& v = args[++i];
    if (a == "--frames") {
      if (!parseWhole(v, 0LL, kMaxTicks, frames))
        return fail("--frames wants a whole number " + ticksRange + ", not '" + v + "'");
    } else if (a == "--png-every") {
      if (!parseWhole(v, 1LL, kMaxTicks, pngEvery))
        return fail("--png-every wants a whole number from 1 to " + std::to_string(kMaxTicks) + ", not '" + v + "'");
      pngEveryGiven = true;
    } else if (a == "--seed") {
      if (!parseWhole(v, std::uint64_t{0}, UINT64_MAX, seed))
        return fail("--seed wants a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + v + "'");
    } else if (a == "--png" || a == "--save-dir") {
      if (std::string why = app::writableFolder(a, v); !why.empty()) return fail(why);
      (a == "--png" ? pngDir : saveDir) = v;
    } else if (a == "--wav") {
      if (std::string why = wavFile.open(a, v); !why.empty()) return fail(why);
      wavPath = v;
    } else if (a == "--do") {
      parts.push_back({"--do", v, true});
    } else if (v == "-") {  // --script from stdin
      std::string text, why;
      if (!readStream(in, text, why)) return fail("--script: cannot read stdin: " + why);
      parts.push_back({"stdin", std::move(text)});
    } else {  // --script FILE
      std::string text;
      if (std::string why = app::readInputFile(a, v, kMaxScriptBytes, true, text); !why.empty()) return fail(why);
      parts.push_back({v, std::move(text)});
    }
  }
  if (pngEveryGiven && pngDir.empty()) return fail("--png-every needs --png DIR");
  std::vector<std::string> problems;
  const std::vector<Command> commands = readScript(parts, !pngDir.empty(), problems);
  if (!problems.empty()) {
    for (const std::string& p : problems) err << "lumen-sim: " << p << "\n";
    return kBadUsage;
  }
  if (frames < 0 && parts.empty()) frames = 90;

  plat::HeadlessPlatform::Options hopt;
  hopt.seed = seed;
  hopt.storeFolder = saveDir;
  plat::HeadlessPlatform hp(hopt);
  // A record another copy writes is not this run's to change: it would play for nothing.
  if (std::string why = hp.store->neverSaves(); !why.empty()) return fail("--save-dir: " + why + "; nothing runs");
  plat::Mixer mixer;
  TeeSound tee(hp.sound, mixer);
  WavWriter wav;
  plat::SoundService* sound = &hp.sound;
  if (!wavPath.empty()) {
    if (!wav.open(wavFile.take())) return fail("--wav: cannot write '" + wavPath + "': " + std::strerror(errno));
    sound = &tee;
  }
  app::PrefixedStream messages("lumen-sim: ", err);
  plat::Platform pf{hp.stage, hp.library, hp.time, *sound, *hp.store, hp.advert, hp.rating,
                    hp.links, hp.app, hp.random, hp.settings, hp.debugOut};
  Sim sim(hp, err, messages);  // after the platform it holds the game of
  if (sound == &tee) {
    sim.mixer = &mixer;
    sim.wav = &wav;
  }
  if (!pngDir.empty()) {
    sim.png = std::make_unique<plat::sdl::OffscreenRenderer>();
    if (!sim.png->ok()) {
      messages << "software renderer: " << sim.png->error() << "\n";
      return kCannotStart;
    }
    sim.pngDir = pngDir;
    sim.pngEvery = pngEvery;
  }
  assets::registerAllClips(hp.library);
  assets::registerAllSounds(*sound);
  sim.game = std::make_unique<GameRoot>(pf);
  sim.game->shipInvulnerable = invulnerable;

  for (const Command& c : commands) sim.exec(c);
  if (frames > sim.ticks) sim.tick(frames - sim.ticks);
  if (sim.png && sim.ticks % pngEvery != 0) sim.writePng("final");

  const GameRoot& g = *sim.game;
  nlohmann::json summary;
  summary["ticks"] = sim.ticks;
  summary["framesWritten"] = sim.framesWritten;
  summary["gameLoaded"] = static_cast<bool>(g.gameLoaded);
  summary["gamePaused"] = static_cast<bool>(g.gamePaused);
  summary["currentStage"] = g.currentStage;
  summary["currentLevel"] = g.currentLevel;
  summary["playerScore"] = g.playerScore;
  summary["playerHealth"] = g.playerHealth;
  summary["playerLives"] = g.playerLives;
  summary["invulnerable"] = static_cast<bool>(g.shipInvulnerable);
  std::vector<std::string> screens;
  for (const auto& c : hp.stage.root()->children())
    if (c->name.rfind("menu_", 0) == 0) screens.push_back(c->name);
  summary["screens"] = screens;
  summary["soundsPlayed"] = hp.sound.calls().size();
  std::string debug = hp.debugText();
  if (!debug.empty()) messages << debug;
  messages.flush();
  sim.game.reset();
  if (!wav.close()) sim.errors.push_back("cannot finish " + wavPath);
  for (const std::string& f : hp.store->saveFailures()) sim.errors.push_back("save: " + f);
  summary["errors"] = sim.errors;
  out << summary.dump(2) << "\n";
  return sim.errors.empty() ? kOk : kScriptFailed;
}

}  // namespace sim
