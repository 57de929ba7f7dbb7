/*
 * Builds a game on a headless platform and drives it from tests. Input goes through the platform,
 * and tests then read the results from the game, the stage or the save store. Clips are looked up
 * by path at each call, so a path resolves only while its menu is on the stage.
 */
#include "support/game_harness.hpp"

#include <gtest/gtest.h>

#include "assets/registry.hpp"
#include "shell/save_record.hpp"

GameHarness::GameHarness(Options opt) {
  plat::HeadlessPlatform::Options po;
  po.seed = opt.seed;
  po.storeFolder = opt.storeFolder;
  hp_ = std::make_unique<plat::HeadlessPlatform>(po);
  assets::registerAllClips(hp_->library);
  assets::registerAllSounds(hp_->sound);
  // Both hooks run before the game is constructed, so it starts with whatever they set up.
  if (opt.prepare) opt.prepare(*hp_);
  if (opt.prepareStore) opt.prepareStore(hp_->platform().store.open(save::kStoreName));
  game_ = std::make_unique<GameRoot>(hp_->platform());
  // Start-up waits for the game's second display frame.
  if (opt.startUp) hp_->time.advanceFrame();
}

GameHarness::~GameHarness() {
  // The game was built on the platform's services, so it is destroyed first.
  game_.reset();
  hp_.reset();
}

plat::ClipPtr GameHarness::find(const std::string& path) const { return hp_->stage.root()->find(path); }

bool GameHarness::click(const std::string& path) {
  auto c = find(path);
  if (!c) {
    ADD_FAILURE() << "no clip at \"" << path << "\" on the stage";
    return false;
  }
  if (!c->hasClick()) {
    ADD_FAILURE() << "clip \"" << path << "\" has no click handler";
    return false;
  }
  // Fires the handler directly with no hit test, so a covered button still responds here, unlike
  // in tap.
  c->fireClick();
  return true;
}

void GameHarness::centreOf(const plat::Clip& c, double& x, double& y) {
  plat::Rect r = c.localBounds();
  // Bounds need not start at zero: x -10 with width 40 gives 10, which localToGlobal then converts
  // in place.
  x = r.x + r.width / 2;
  y = r.y + r.height / 2;
  c.localToGlobal(x, y);
}

bool GameHarness::tap(const std::string& path) {
  auto c = find(path);
  if (!c) {
    ADD_FAILURE() << "no clip at \"" << path << "\" on the stage";
    return false;
  }
  double x, y;
  centreOf(*c, x, y);
  plat::ClipPtr top = hp_->stage.buttonAt(x, y);
  if (top != c) {
    ADD_FAILURE() << "a press at the centre of \"" << path << "\" (" << x << ", " << y << ") reaches "
                  << (top ? "\"" + top->name + "\"" : std::string("no button"));
    return false;
  }
  press(x, y);
  release(x, y);
  return true;
}

void GameHarness::chooseFirstLevel() {
  // A failed ASSERT only leaves this function; the calling test carries on unless it checks for
  // the failure.
  ASSERT_TRUE(tap("menu_Main.start"));
  tick();
  ASSERT_TRUE(tap("menu_Difficulty.easy"));
  tick();
  ASSERT_TRUE(tap("menu_Ship.ship1"));
  tick();
  ASSERT_TRUE(tap("menu_Level.ep1But"));
}

void GameHarness::passGate(int ticksAfter) {
  tick(20);  // the level's tables arrive
  ASSERT_TRUE(game_->player);
  // The finger stays down afterwards, as no release follows.
  press(game_->player->x, game_->player->y);
  tick(ticksAfter);
  ASSERT_TRUE(game_->gameLoaded) << "the touch gate did not open";
}

plat::Record& GameHarness::store() const { return hp_->platform().store.open(save::kStoreName); }

std::vector<plat::Value> GameHarness::record() const {
  const plat::Value* v = store().get(save::kEntry);
  // A missing entry and one that is not a list both give an empty vector.
  if (!v || v->kind != plat::Value::Kind::List) return {};
  return v->list;
}
