#pragma once
// Advert banner, rating prompt, web links, application control, settings, random source.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Identifiers and addresses live here, never in game code. Empty by default; read from an
// optional settings file.
struct Settings {
  std::string advertPublisherId;
  std::string makerSite;    // https address
  std::string sponsorSite;  // https address; the game adds the query
  std::array<std::string, 22> scoreBoardIds{};
  // Reads "key = value" lines; `#` at the start of a line or after a space begins a comment.
  // Every problem is one line on `err` with the file's name and line number: a line that is
  // not "key = value", an unknown key, a key given again (the last one counts), a value the
  // game could never use (then left unset). A missing file is silently empty unless
  // `mustExist` (a file the player named); one that cannot be read is always reported.
  static Settings load(const std::string& path, std::string* err = nullptr, bool mustExist = false);
  // The same for text already read; `name` is what the messages call it.
  static Settings parse(const std::string& text, const std::string& name, std::string* err = nullptr);
};

class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual void init(const std::string& publisherId) = 0;
  virtual void showBottomCenter() = 0;
  virtual void setVisible(bool v) = 0;
  virtual void destroy() = 0;
  std::function<void()> onFailedToReceive;
};

class RatingService {
 public:
  virtual ~RatingService() = default;
  virtual void create(const std::string& title, const std::string& rateText, const std::string& laterText,
                      int launchesUntilPrompt, int eventsUntilPrompt) = 0;
  virtual void countLaunch() = 0;
  virtual void countEvent() = 0;
  virtual void show() = 0;
};

class LinkService {
 public:
  virtual ~LinkService() = default;
  // Opens an https address with the query encoded; refuses anything else. Returns whether
  // it was opened.
  virtual bool open(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query,
                    const std::string& target) = 0;
};
// Builds address + encoded query; empty when the address is not a plain https address.
std::string buildSafeUrl(const std::string& address, const std::vector<std::pair<std::string, std::string>>& query);

enum class Key { Back, Home, Other };
enum class Quality { Low, Medium, High };

class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void exit(int code) = 0;
  virtual void setQuality(Quality q) = 0;
  virtual void setExactFit() = 0;
  std::function<bool(Key)> onKey;     // return true: default action suppressed
  std::function<void()> onActivate;   // application activated (focus gained)
};

// Uniform in [0, 1), seedable; one per game.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  double next();
  // a * u - a * v, u drawn before v: two draws in one expression would leave their order
  // to the compiler, and a seed would no longer give one run.
  double spread(double a) {
    const double u = next();
    const double v = next();
    return a * u - a * v;
  }

 private:
  std::uint64_t s_[4];
};

}  // namespace plat
