#pragma once
// GameHarness: one GameRoot on the headless platform, art and sounds registered, started up
// to its main menu (unless Options::startUp is false).
//
//   GameHarness h;                      // start-up done, main menu open, timer running
//   h.tick(5);                          // five main ticks (each with its display frame)
//   h.press(250, 500); h.release(250, 500);
//   h.click("menu_Main.start");         // fires the button's click; fails the test if missing
//   h.tap("menu_Main.start");           // a finger's press and release at the button's centre
//   h.chooseFirstLevel(); h.passGate();  // into the first level's play, as a player goes
//   h.game().playerHealth;              // fields by their game names
//   h.record();                         // the 44 slots of the save record as stored
//   h.sounds();                         // names of the sounds played lately, oldest first
//   h.seed(7);                          // reseed the random source
//
// Options::prepareStore runs on the opened save store before the game exists, to start from a
// given record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "shell/game_root.hpp"

class GameHarness {
 public:
  struct Options {
    std::uint64_t seed = 1;
    std::string storeFolder;                            // a folder store there (memory otherwise)
    bool startUp = true;                                // run start-up (one display frame)
    std::function<void(plat::Record&)> prepareStore;    // the store before the game exists
    std::function<void(plat::HeadlessPlatform&)> prepare;  // settings, etc.
  };
  GameHarness() : GameHarness(Options{}) {}
  static Options seeded(std::uint64_t seed) {
    Options o;
    o.seed = seed;
    return o;
  }
  explicit GameHarness(Options opt);
  ~GameHarness();

  GameRoot& game() { return *game_; }
  plat::HeadlessPlatform& platform() { return *hp_; }

  void tick(int n = 1) { hp_->tick(n); }
  void press(double x, double y) { hp_->press(x, y); }
  void move(double x, double y) { hp_->move(x, y); }
  void release(double x, double y) { hp_->release(x, y); }
  // Fires the click of the clip at a dotted path from the stage root; returns false (and
  // fails the test) when nothing is there.
  bool click(const std::string& path);
  // Presses and releases at the centre of the button at a dotted path, as a finger does;
  // returns false (and fails the test) when it is missing or something else takes the press.
  bool tap(const std::string& path);
  // From the main menu to the first level of a game on easy with the first ship, a tap on
  // each menu and a tick between them (none after the last).
  void chooseFirstLevel();
  // Through a level's touch gate: its tables arrive, a finger lands on the ship, and
  // `ticksAfter` ticks later the level plays.
  void passGate(int ticksAfter = 1);
  // The stage point at the centre of a clip's own area.
  static void centreOf(const plat::Clip& c, double& x, double& y);
  // The clip at a dotted path from the stage root, or null.
  plat::ClipPtr find(const std::string& path) const;

  std::vector<plat::Value> record() const;  // the stored "saved" list (empty when absent)
  plat::Record& store() const;
  std::vector<std::string> sounds() const { return hp_->sound.names(); }
  void seed(std::uint64_t s) { hp_->random.setSeed(s); }

 private:
  std::unique_ptr<plat::HeadlessPlatform> hp_;
  std::unique_ptr<GameRoot> game_;
};
