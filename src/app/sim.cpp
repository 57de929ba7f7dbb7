// lumen-sim: the game without a window. Plays a script of pointer actions and button clicks,
// can write PNGs of what the screen shows, and prints a JSON summary.
#include "app/sim.hpp"

#include <climits>
#include <unistd.h>

#include <algorithm>
#include <array>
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
#include "platform/bounded_report.hpp"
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
const std::string kTicksRange = std::to_string(kMaxTicks);

// A whole number, all of the text, within [lo, hi].
template <class T>
bool parseWhole(const std::string& s, T lo, T hi, T& out) {
  // Parsing goes into v first, so out keeps its earlier value on failure. "12x" fails because p
  // stops at the 'x', an empty text and a number too large for T fail through ec, and "-1" fails
  // for an unsigned T because from_chars takes a minus sign only for signed types.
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
  // from_chars also reads "nan" and "inf". A NaN would slip through the range test, since both v <
  // lo and v > hi are false for it, hence isfinite.
  if (ec != std::errc() || p != end || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Any run of white space separates words, a trailing '\r' included, so a script with CRLF line
// ends reads the same.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// Writes a usage table: each entry's synopsis, then its help from column 20; a synopsis too
// wide for its column puts the help on the lines below. Help lines after the first are
// indented alike.
void usageRows(std::ostream& out, const std::string& synopsis, const std::string& help) {
  constexpr std::size_t kColumn = 20;
  std::string lead = "  " + synopsis;
  if (lead.size() + 2 > kColumn) {
    out << lead << "\n";
    lead.clear();
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    out << lead << std::string(kColumn - lead.size(), ' ') << line << "\n";
    lead.clear();
  }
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
  // Once the mixer is no longer mixed, voices started on it would never end: start none.
  void stopMixing() { mixing_ = false; }
  plat::ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override {
    if (!mixing_) return rec_.play(name, startMs, loops, volume);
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
  bool mixing_ = true;
};

// 16-bit mono PCM in a WAV file. Every write is checked: the first that fails stops the file
// where its last whole sample stands, and close() leaves a header that says just that much.
class WavWriter {
 public:
  // Takes an open descriptor of an empty regular file; false, with error(), when not even
  // the header could be written.
  bool open(int fd) {
    fd_ = fd;
    if (fd_ < 0) return fail(EBADF);
    return put(header(0).data(), kHeaderBytes);
  }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void write(const std::int16_t* s, std::size_t n) {
    if (failed() || fd_ < 0) return;
    const std::size_t before = bytes_;
    put(s, n * sizeof *s);
    samples_ += (bytes_ - before) / sizeof *s;
  }
  // Sizes into the header, then to the disk; false with error() when anything failed.
  bool close() {
    if (fd_ < 0) return !failed();
    // A failed write can leave half a sample: the file ends at the last whole one.
    const auto end = static_cast<off_t>(kHeaderBytes + samples_ * 2);
    if (static_cast<off_t>(bytes_) != end && ::ftruncate(fd_, end) != 0) keep(errno);
    const auto h = header(samples_);
    if (::pwrite(fd_, h.data(), kHeaderBytes, 0) != static_cast<ssize_t>(kHeaderBytes)) keep(errno ? errno : ENOSPC);
    if (::fsync(fd_) != 0 && errno != EINVAL) keep(errno);
    if (::close(fd_) != 0 && errno != EINTR) keep(errno);
    fd_ = -1;
    return !failed();
  }
  ~WavWriter() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  static constexpr std::size_t kHeaderBytes = 44;
  bool fail(int err) {
    keep(err);
    return false;
  }
  void keep(int err) {
    if (error_.empty()) error_ = std::strerror(err);
  }
  bool put(const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd_, p + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(n);
      bytes_ += static_cast<std::size_t>(n);
    }
    return true;
  }
  std::array<char, kHeaderBytes> header(std::size_t samples) const {
    std::array<char, kHeaderBytes> h{};
    std::size_t at = 0;
    auto text = [&](const char* t) {
      std::memcpy(h.data() + at, t, 4);
      at += 4;
    };
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) h[at++] = static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
      for (int i = 0; i < 2; ++i) h[at++] = static_cast<char>(v >> (8 * i));
    };
    const auto bytes = static_cast<std::uint32_t>(std::min<std::size_t>(samples * 2, 0xFFFFFFF0u));
    text("RIFF");
    u32(36 + bytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(plat::Mixer::kRate);
    u32(plat::Mixer::kRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(bytes);
    return h;
  }
  int fd_ = -1;
  std::size_t bytes_ = 0, samples_ = 0;
  std::string error_;
};

struct CommandSpec;

// One command of a script, read and checked before the first tick.
struct Command {
  const CommandSpec* spec = nullptr;
  std::string where, text;      // where it stands in the script, and its words
  std::string path;             // until, click: a clip's path; png: a name
  long long n = 0;              // ticks (sweep: its period, 0 for off)
  double x = 0, y = 0, x1 = 0;  // a stage point; sweep: from x to x1 at height y
  bool on = false;              // invulnerable
};

// The game, its platform and the outputs, as the commands play them.
struct Sim {
  Sim(plat::HeadlessPlatform& p, std::ostream& e, std::ostream& m) : hp(p), err(e), messages(m) {}
  plat::Mixer* mixer = nullptr;  // with --wav: mixed after every tick into `wav`
  TeeSound* tee = nullptr;
  WavWriter* wav = nullptr;
  std::string wavPath;
  std::vector<std::int16_t> mixBuf;
  plat::HeadlessPlatform& hp;
  std::ostream& err;       // what the script asks to list
  std::ostream& messages;  // the runner's own notices
  std::unique_ptr<GameRoot> game;
  std::unique_ptr<plat::sdl::OffscreenRenderer> png;  // null without --png, or once a write failed
  std::string pngDir;
  long long pngEvery = 1;
  long long ticks = 0;
  int framesWritten = 0;
  plat::BoundedReport errors;

  void failed(const Command& c, const std::string& why) { errors.add(c.where + " '" + c.text + "': " + why); }

  void writePng(const std::string& name) {
    if (!png) return;
    png->render(hp.stage);
    const std::string path = pngDir + "/" + name + ".png";
    if (png->savePng(path)) {
      ++framesWritten;
      return;
    }
    // A full disk fails every later frame too: say it once and write no more.
    errors.add("--png: cannot write '" + path + "': " + png->error() + "; no more frames written");
    png.reset();
  }

  void mixTick() {
    // One tick of sound: 44100 samples a second, 30 ticks a second.
    mixBuf.resize(plat::Mixer::kRate / 30);
    mixer->mix(mixBuf.data(), static_cast<int>(mixBuf.size()));
    wav->write(mixBuf.data(), mixBuf.size());
    if (wav->failed()) {
      errors.add("--wav: cannot write '" + wavPath + "': " + wav->error() + "; the sound stops there");
      mixer = nullptr;
      tee->stopMixing();
    }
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
      if (mixer) mixTick();
      if (png && ticks % pngEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld", ticks);
        writePng(name);
      }
    }
  }

  bool onStage(const std::string& path) const {
    // Finding a clip by its path is not enough: it must also report that it is on the stage.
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
      // An unnamed clip is passed over with everything below it, since a dotted path has no way to
      // name it.
      if (k->name.empty()) continue;
      std::string p = path.empty() ? k->name : path + "." + k->name;
      if (k->hasClick()) err << "button " << p << (k->visible ? "" : " (hidden)") << "\n";
      listButtons(*k, p);
    }
  }

  void drag(const Command& c) {
    const double x0 = hp.stage.pointerX(), y0 = hp.stage.pointerY();
    for (long long i = 1; i <= c.n; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(c.n);
      hp.move(x0 + (c.x - x0) * t, y0 + (c.y - y0) * t);
      tick(1);
    }
  }
};

// What a command's words are checked against.
struct ScriptContext {
  bool pngDir = false;  // --png given: png NAME can be written
};

// A script command: how usage shows it, how its words are read (an empty answer when they
// are good, else why not) and what it does.
struct CommandSpec {
  const char* name;
  const char* synopsis;
  const char* help;
  std::string (*parse)(const std::vector<std::string>& w, const ScriptContext& ctx, Command& c);
  void (*run)(Sim& s, const Command& c);
};

bool ticksAt(const std::vector<std::string>& w, std::size_t i, long long lo, Command& c) {
  return parseWhole(w[i], lo, kMaxTicks, c.n);
}
bool pointAt(const std::vector<std::string>& w, std::size_t i, Command& c) {
  return parseReal(w[i], 0, plat::Stage::kWidth, c.x) && parseReal(w[i + 1], 0, plat::Stage::kHeight, c.y);
}
std::string pointer(const std::vector<std::string>& w, const ScriptContext&, Command& c) {
  if (w.size() != 3 || !pointAt(w, 1, c)) return w[0] + " wants X from 0 to 500 and Y from 0 to 600";
  return "";
}

// A PNG's name must be one entry of the folder: no slash, and short enough for a file name.
constexpr std::size_t kMaxPngName = NAME_MAX - 4;  // room for ".png"

const CommandSpec kCommands[] = {
    {"wait", "wait N", "run N ticks",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() != 2 || !ticksAt(w, 1, 0, c)) return "wait wants a tick count from 0 to " + kTicksRange;
       return "";
     },
     [](Sim& s, const Command& c) { s.tick(c.n); }},
    {"until", "until PATH N", "run ticks until the clip at PATH is on the stage, at most N",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() != 3 || !ticksAt(w, 2, 1, c)) return "until wants PATH and a tick count from 1 to " + kTicksRange;
       c.path = w[1];
       return "";
     },
     [](Sim& s, const Command& c) {
       for (long long ran = 0; !s.onStage(c.path) && ran < c.n; ++ran) s.tick(1);
       if (!s.onStage(c.path)) s.failed(c, "nothing at '" + c.path + "' after " + std::to_string(c.n) + " ticks");
     }},
    {"click", "click PATH",
     "press and release the button at a dotted path from the stage,\ne.g. menu_Main.start",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() != 2) return "click wants a path";
       c.path = w[1];
       return "";
     },
     [](Sim& s, const Command& c) {
       if (!s.click(c.path)) s.failed(c, "click: nothing at '" + c.path + "'");
     }},
    {"press", "press X Y", "the pointer goes down at a stage point (X 0 to 500, Y 0 to 600)", pointer,
     [](Sim& s, const Command& c) { s.hp.press(c.x, c.y); }},
    {"move", "move X Y", "the pointer moves to a stage point", pointer,
     [](Sim& s, const Command& c) { s.hp.move(c.x, c.y); }},
    {"release", "release X Y", "the pointer comes up at a stage point", pointer,
     [](Sim& s, const Command& c) { s.hp.release(c.x, c.y); }},
    {"drag", "drag X Y N", "move the pointer to X Y over N ticks",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() != 4 || !pointAt(w, 1, c) || !ticksAt(w, 3, 1, c))
         return "drag wants X from 0 to 500, Y from 0 to 600 and a tick count from 1 to " + kTicksRange;
       return "";
     },
     [](Sim& s, const Command& c) { s.drag(c); }},
    {"sweep", "sweep X1 X2 Y N",
     "from now on move the pointer from X1 to X2 and back at height Y,\n"
     "once every N ticks, while the script runs ticks; 'sweep off' stops",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() == 2 && w[1] == "off") return "";  // a period of 0
       if (w.size() != 5 || !parseReal(w[1], 0, plat::Stage::kWidth, c.x) ||
           !parseReal(w[2], 0, plat::Stage::kWidth, c.x1) || !parseReal(w[3], 0, plat::Stage::kHeight, c.y) ||
           !ticksAt(w, 4, 2, c))
         return "sweep wants X1 X2 from 0 to 500, Y from 0 to 600 and a period from 2 to " + kTicksRange +
                " ticks, or off";
       return "";
     },
     [](Sim& s, const Command& c) {
       s.sweepX0 = c.x;
       s.sweepX1 = c.x1;
       s.sweepY = c.y;
       s.sweepPeriod = c.n;
       s.sweepAt = 0;
     }},
    {"png", "png NAME", "write the current screen to DIR/NAME.png",
     [](const std::vector<std::string>& w, const ScriptContext& ctx, Command& c) -> std::string {
       if (w.size() != 2 || w[1].find('/') != std::string::npos) return "png wants a plain name";
       if (w[1].size() > kMaxPngName)
         return "png wants a name of at most " + std::to_string(kMaxPngName) + " bytes, to be a file name";
       if (!ctx.pngDir) return "png needs --png DIR";
       c.path = w[1];
       return "";
     },
     [](Sim& s, const Command& c) { s.writePng(c.path); }},
    {"buttons", "buttons", "list the paths of the buttons on the stage (on stderr)",
     [](const std::vector<std::string>& w, const ScriptContext&, Command&) -> std::string {
       return w.size() == 1 ? "" : "buttons takes nothing after it";
     },
     [](Sim& s, const Command&) { s.listButtons(*s.hp.stage.root(), ""); }},
    {"invulnerable", "invulnerable on|off", "as --invulnerable, from this point of the script",
     [](const std::vector<std::string>& w, const ScriptContext&, Command& c) -> std::string {
       if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "invulnerable wants on or off";
       c.on = w[1] == "on";
       return "";
     },
     [](Sim& s, const Command& c) { s.game->shipInvulnerable = c.on; }},
};

// A script as given on the command line: a --script file's text or a --do's commands.
struct ScriptPart {
  std::string name;  // how messages call it: the file, "stdin" or "--do"
  std::string text;
  bool inlineCommands = false;  // --do: a single line is named by its commands alone
};

// Reads every command of every part, each with where it stands (line, and the command's
// place when a line holds several or stands alone in a --do); every one that is no good is
// reported in `problems`.
std::vector<Command> readScript(const std::vector<ScriptPart>& parts, const ScriptContext& ctx,
                                plat::BoundedReport& problems) {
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
        if (pieces.size() > 1 || !nameLines)
          c.where += std::string(nameLines ? "," : "") + " command " + std::to_string(k + 1);
        for (const std::string& word : w) c.text += (c.text.empty() ? "" : " ") + word;
        std::string why = "unknown command (--help lists the commands)";
        for (const CommandSpec& spec : kCommands)
          if (w[0] == spec.name) {
            c.spec = &spec;
            why = spec.parse(w, ctx, c);
          }
        if (why.empty()) commands.push_back(std::move(c));
        else problems.add(c.where + " '" + c.text + "': " + why);
      }
    }
  }
  return commands;
}

// Standard input, to its end or the script's size limit.
bool readStream(std::istream& in, std::string& text, std::string& why) {
  char buf[65536];
  // The last block is usually short, which makes read fail although it delivered bytes; gcount
  // lets that block in, and the next round, with none, ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > kMaxScriptBytes) {
      why = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end also sets the stream's fail bit, so only bad() tells a real read error from a
  // normal end.
  if (in.bad()) {
    why = "read error";
    return false;
  }
  return true;
}

// What the command line asks for.
struct Config {
  bool help = false;
  long long frames = -1;  // -1: none given
  std::string pngDir, saveDir;
  long long pngEvery = 1;
  bool pngEveryGiven = false, invulnerable = false;
  std::uint64_t seed = 1;
  std::vector<ScriptPart> parts;
  app::OutputFile wavFile;
  std::string wavPath;
};

// An option: how usage shows it, and what its value does to the run (an empty answer when
// the value is good, else why not). `value` is null for an option that takes none.
struct OptionSpec {
  const char* name;
  const char* alias;
  const char* value;
  const char* help;
  std::string (*apply)(Config& cfg, const std::string& v, std::istream& in);
};

const OptionSpec kOptions[] = {
    {"--frames", nullptr, "N",
     "run until N ticks have run in all, after the script (30 ticks a\n"
     "second; 0 to 1000000000; default 90 without a script, else none)",
     [](Config& cfg, const std::string& v, std::istream&) -> std::string {
       if (!parseWhole(v, 0LL, kMaxTicks, cfg.frames))
         return "--frames wants a whole number from 0 to " + kTicksRange + ", not '" + v + "'";
       return "";
     }},
    {"--png", nullptr, "DIR", "write PNG frames of the screen into DIR (created if missing)",
     [](Config& cfg, const std::string& v, std::istream&) {
       cfg.pngDir = v;
       return app::checkFolder("--png", v);
     }},
    {"--png-every", nullptr, "K",
     "one frame every K ticks, 1 to 1000000000 (default 1: every tick);\nneeds --png",
     [](Config& cfg, const std::string& v, std::istream&) -> std::string {
       if (!parseWhole(v, 1LL, kMaxTicks, cfg.pngEvery))
         return "--png-every wants a whole number from 1 to " + kTicksRange + ", not '" + v + "'";
       cfg.pngEveryGiven = true;
       return "";
     }},
    {"--seed", nullptr, "S", "seed of the random source, 0 to 18446744073709551615 (default 1)",
     [](Config& cfg, const std::string& v, std::istream&) -> std::string {
       if (!parseWhole(v, std::uint64_t{0}, UINT64_MAX, cfg.seed))
         return "--seed wants a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + v + "'";
       return "";
     }},
    {"--save-dir", nullptr, "DIR", "keep the save record in DIR (default: in memory, forgotten)",
     [](Config& cfg, const std::string& v, std::istream&) {
       cfg.saveDir = v;
       return app::checkFolder("--save-dir", v);
     }},
    {"--invulnerable", nullptr, nullptr, "hits do the ship no harm, so any level can be played to its end",
     [](Config& cfg, const std::string&, std::istream&) -> std::string {
       cfg.invulnerable = true;
       return "";
     }},
    {"--wav", nullptr, "FILE",
     "write the run's sound, as the real mixer mixes it, to FILE (16-bit\nmono WAV, 44100 samples a second)",
     [](Config& cfg, const std::string& v, std::istream&) {
       cfg.wavPath = v;
       return cfg.wavFile.open("--wav", v);
     }},
    {"--script", nullptr, "FILE",
     "run the commands in FILE, one a line ('-' reads stdin; a pipe such\nas <(...) is read to its end)",
     [](Config& cfg, const std::string& v, std::istream& in) -> std::string {
       std::string text, why;
       if (v == "-") {
         if (!readStream(in, text, why)) return "--script: cannot read stdin: " + why;
         cfg.parts.push_back({"stdin", std::move(text)});
         return "";
       }
       if (why = app::readInputFile("--script", v, kMaxScriptBytes, true, text); !why.empty()) return why;
       cfg.parts.push_back({v, std::move(text)});
       return "";
     }},
    {"--do", nullptr, "\"CMD; ...\"", "run ';'-separated commands (after any --script given before it)",
     [](Config& cfg, const std::string& v, std::istream&) -> std::string {
       cfg.parts.push_back({"--do", v, true});
       return "";
     }},
    {"--help", "-h", nullptr, "print this and exit",
     [](Config& cfg, const std::string&, std::istream&) -> std::string {
       cfg.help = true;
       return "";
     }},
};

void usage(std::ostream& out) {
  out << "usage: lumen-sim [OPTION]...\n"
         "Plays Lumen Drift without a window, from the start-up to the main menu and on as a\n"
         "script of clicks and pointer moves says, and prints a JSON summary on stdout.\n"
         "\n";
  for (const OptionSpec& o : kOptions)
    usageRows(out, std::string(o.alias ? std::string(o.alias) + ", " : "") + o.name + (o.value ? std::string(" ") + o.value : ""),
              o.help);
  out << "\nCommands (a line starting with '#' is a comment):\n";
  for (const CommandSpec& c : kCommands) usageRows(out, c.synopsis, c.help);
  out << "\n"
         "The way into a level: menu_Main.start, menu_Difficulty.easy (or medium, hard, crazy,\n"
         "quorvel), menu_Ship.ship1 (to ship3; ship4 and ship5 once unlocked),\n"
         "menu_Level.ep1But (or ep2But, ep3But), then a press on the ship starts play. After a\n"
         "level's tally, menu_Shop.next goes on to the next level.\n"
         "\n"
         "Exit codes:\n"
         "  0  the script ran and every command in it worked\n"
         "  1  the software renderer could not start\n"
         "  2  bad command line: an unknown option, a value out of range, a file that cannot\n"
         "     be read or written (a folder, a device, a pipe or a socket for --wav), a folder\n"
         "     that cannot be written, a save folder another copy of the game is using, or a\n"
         "     script command unknown or out of range; the whole script is checked first, so\n"
         "     nothing is run and nothing is made\n"
         "  3  the run finished but a command failed while running (an until that ran out, a\n"
         "     click on nothing there), a PNG or the WAV could not be written (that output\n"
         "     stops at the first failure) or a save failed; the summary lists why under\n"
         "     \"errors\"\n";
}

// Reads the command line and every script it names; false after the messages that refuse
// it. Nothing is made on the disk here but a --wav file, which `cfg` removes unless run.
bool readArguments(const std::vector<std::string>& args, std::istream& in, std::ostream& err, Config& cfg,
                   std::vector<Command>& commands) {
  // A value or a path quoted in a message may hold a line break: it stays one line.
  auto fail = [&](const std::string& why) {
    err << "lumen-sim: " << app::oneLine(why) << "\n";
    return false;
  };
  for (std::size_t i = 0; i < args.size() && !cfg.help; ++i) {
    const std::string& a = args[i];
    const OptionSpec* opt = nullptr;
    for (const OptionSpec& o : kOptions)
      if (a == o.name || (o.alias && a == o.alias)) opt = &o;
    if (!opt) return fail(app::unexpectedArgument(a));
    if (opt->value && i + 1 == args.size()) return fail(app::missingValue(a));
    if (std::string why = opt->apply(cfg, opt->value ? args[++i] : "", in); !why.empty()) return fail(why);
  }
  if (cfg.help) return true;
  if (cfg.pngEveryGiven && cfg.pngDir.empty()) return fail("--png-every needs --png DIR");
  plat::BoundedReport problems;
  commands = readScript(cfg.parts, ScriptContext{!cfg.pngDir.empty()}, problems);
  for (const std::string& p : problems.lines()) err << "lumen-sim: " << app::oneLine(p) << "\n";
  return problems.empty();
}

// The whole command line read and accepted: only now are its folders made.
bool parseArguments(const std::vector<std::string>& args, std::istream& in, std::ostream& err, Config& cfg,
                    std::vector<Command>& commands) {
  if (!readArguments(args, in, err, cfg, commands)) return false;
  if (cfg.help) return true;
  auto fail = [&](const std::string& why) {
    err << "lumen-sim: " << app::oneLine(why) << "\n";
    return false;
  };
  for (const auto& [option, folder] : {std::pair{"--png", &cfg.pngDir}, std::pair{"--save-dir", &cfg.saveDir}})
    if (!folder->empty())
      if (std::string why = app::makeFolder(option, *folder); !why.empty()) return fail(why);
  if (cfg.frames < 0 && cfg.parts.empty()) cfg.frames = 90;
  return true;
}

// The summary's game fields, read once the run is over.
nlohmann::json gameSummary(const Sim& sim) {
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
  for (const auto& c : sim.hp.stage.root()->children())
    if (c->name.rfind("menu_", 0) == 0) screens.push_back(c->name);
  summary["screens"] = screens;
  summary["soundsPlayed"] = sim.hp.sound.played();
  return summary;
}

plat::HeadlessPlatform::Options platformOptions(const Config& cfg) {
  plat::HeadlessPlatform::Options o;
  o.seed = cfg.seed;
  o.storeFolder = cfg.saveDir;
  return o;
}

// Everything one run holds, built in this order and taken down in the reverse.
struct Session {
  Session(const Config& cfg, std::ostream& err)
      : hp(platformOptions(cfg)),
        tee(hp.sound, mixer),
        messages("lumen-sim: ", err),
        // With --wav every sound goes to the mixer too.
        sound(cfg.wavPath.empty() ? static_cast<plat::SoundService&>(hp.sound) : tee),
        pf{hp.stage, hp.library, hp.time, sound, *hp.store, hp.advert, hp.rating,
           hp.links, hp.app, hp.random, hp.settings, hp.debugOut},
        sim(hp, err, messages) {}

  // The outputs asked for, then the game; kCannotStart when the renderer cannot start.
  int setUp(Config& cfg) {
    // A record another copy writes is not this run's to change: it would play for nothing.
    if (const std::string why = hp.store->neverSaves(); !why.empty()) {
      messages << "--save-dir: " << why << "; nothing runs\n";
      messages.flush();
      return kBadUsage;
    }
    if (!cfg.wavPath.empty()) {
      sim.wavPath = cfg.wavPath;
      sim.wav = &wav;
      sim.tee = &tee;
      if (wav.open(cfg.wavFile.take())) {
        sim.mixer = &mixer;
      } else {
        sim.errors.add("--wav: cannot write '" + cfg.wavPath + "': " + wav.error() + "; no sound written");
        tee.stopMixing();
      }
    }
    if (!cfg.pngDir.empty()) {
      sim.png = std::make_unique<plat::sdl::OffscreenRenderer>();
      if (!sim.png->ok()) {
        messages << "software renderer: " << sim.png->error() << "\n";
        return kCannotStart;
      }
      sim.pngDir = cfg.pngDir;
      sim.pngEvery = cfg.pngEvery;
    }
    assets::registerAllClips(hp.library);
    assets::registerAllSounds(sound);
    sim.game = std::make_unique<GameRoot>(pf);
    sim.game->shipInvulnerable = cfg.invulnerable;
    return kOk;
  }

  // The script, then on up to `frames` ticks in all; a last picture unless the cadence took it.
  void play(const std::vector<Command>& commands, long long frames) {
    for (const Command& c : commands) c.spec->run(sim, c);
    if (frames > sim.ticks) sim.tick(frames - sim.ticks);
    if (sim.png && sim.ticks % sim.pngEvery != 0) sim.writePng("final");
  }

  // The game's state, then every output closed and its failures listed; the exit code.
  int summarise(std::ostream& out) {
    nlohmann::json summary = gameSummary(sim);
    if (const std::string debug = hp.debugText(); !debug.empty()) messages << debug;
    messages.flush();
    sim.game.reset();
    if (sim.wav) {
      const bool failedBefore = wav.failed();
      if (!wav.close() && !failedBefore) sim.errors.add("--wav: cannot finish '" + sim.wavPath + "': " + wav.error());
    }
    for (const std::string& f : hp.store->saveFailures()) sim.errors.add("save: " + f);
    summary["errors"] = sim.errors.lines();
    out << summary.dump(2) << "\n";
    return sim.errors.empty() ? kOk : kScriptFailed;
  }

  plat::HeadlessPlatform hp;
  plat::Mixer mixer;
  TeeSound tee;
  WavWriter wav;
  app::PrefixedStream messages;
  plat::SoundService& sound;
  plat::Platform pf;
  Sim sim;  // after the platform it holds the game of
};

}  // namespace

int check(const std::vector<std::string>& args, std::istream& in, std::ostream& err) {
  Config cfg;
  std::vector<Command> commands;
  return readArguments(args, in, err, cfg, commands) ? kOk : kBadUsage;
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Config cfg;
  std::vector<Command> commands;
  if (!parseArguments(args, in, err, cfg, commands)) return kBadUsage;
  if (cfg.help) {
    usage(out);
    return kOk;
  }
  Session session(cfg, err);
  if (const int code = session.setUp(cfg); code != kOk) return code;
  session.play(commands, cfg.frames);
  return session.summarise(out);
}

}  // namespace sim
