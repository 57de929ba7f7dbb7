// The game object: construction, the start-up script, device keys and the main timer.
#include "shell/game_root.hpp"

#include "shell/save_record.hpp"
#include "shell/startup_tables.hpp"

namespace {
constexpr double kTickMs = 33.3333333;
constexpr int kTimerRepeats = 100000;
}  // namespace

GameRoot::GameRoot(plat::Platform& platform) : pf(platform) {
  rateBox.RateBoxStart();
  admobad.admobshow();
  pf.app.onKey = [this](plat::Key k) { return exitgame(k); };
  glue::registerLinkButtons(pf);
  // Start-up waits for the object's second display frame: one frame is shown first.
  startupFrame_ = plat::Clip::make();
  startupFrame_->name = "startupFrame";
  startupFrame_->mouseEnabled = false;
  startupFrame_->onEnterFrame([this] {
    auto self = startupFrame_;  // keep it alive while it removes itself
    self->clearEnterFrame();
    self->removeFromParent();
    startupFrame_.reset();
    startUp();
  });
  pf.stage.root()->addChild(startupFrame_);
}

GameRoot::~GameRoot() {
  // The platform outlives the game in tests: leave no handler pointing at a dead object.
  if (mainTimer) {
    mainTimer->stop();
    mainTimer->onTick = nullptr;
    mainTimer->onComplete = nullptr;
  }
  pf.app.onKey = nullptr;
  pf.app.onActivate = nullptr;
  pf.stage.onPress = nullptr;
  pf.stage.onRelease = nullptr;
  pf.advert.onFailedToReceive = nullptr;
  if (startupFrame_) {
    startupFrame_->clearEnterFrame();
    startupFrame_->removeFromParent();
  }
}

bool GameRoot::exitgame(plat::Key key) {
  if (key == plat::Key::Home || key == plat::Key::Back) {
    pf.app.exit(0);
    return true;  // exited already; nothing else may act on the key
  }
  return true;  // every other key: default action suppressed, nothing else
}

void GameRoot::main_onTick() { main(); }

void GameRoot::main_onComplete() {
  mainTimer->reset();
  mainTimer->start();
}

void GameRoot::startUp() {
  if (startedUp) return;
  startedUp = true;
  // The play field fills the screen in both directions.
  pf.app.setExactFit();
  // State defaults and empty lists: this object is fresh, its members hold them already.
  // The six layers, off the display until a level stacks them.
  auto layer = [](const char* name) {
    auto c = plat::Clip::make();
    c->name = name;
    return c;
  };
  pBulletClip = layer("pBulletClip");
  pBulletClip->alpha = bulletFade;
  bonusClip = layer("bonusClip");
  enemyClip = layer("enemyClip");
  eBulletClip = layer("eBulletClip");
  fxClip = layer("fxClip");
  wingClip = layer("wingClip");
  // The HUD, its pause button wired.
  auto made = assets::makeHud();
  hud = made.clip;
  hudParts = made.parts;
  hud->name = "hud";
  hudParts.stopbtn->onClick([this] { ongamestop(); });
  // The black background.
  blackBack = pf.library.create("blackBackground");
  blackBack->name = "blackBack";
  // Collision radii and angle constants are member defaults; the turret radius copies
  // the large-enemy radius of level 3.
  bossTurret_Rad = lBullet_Rad_3_1;
  // Difficulty table.
  loadDifficultyTable(*this);
  // The save store; an empty one gets the default record.
  sharedObj = &pf.store.open(save::kStoreName);
  if (sharedObj->empty()) save::fillDefaults(*sharedObj);
  // Boss, level, weapon and drop tables.
  loadBossTables(*this);
  loadLevelTables(*this);
  loadWeaponTables(*this);
  loadDropTables(*this);
  // Statistics, card switches, medals and slots: member defaults.
  // Shop, bullet-behaviour and survival enemy tables.
  loadShopTables(*this);
  loadBulletTables(*this);
  // Shot patterns.
  enemyShots.clear();
  genShots();
  // Sound state defaults are members; the sounds and their primed channels.
  setupSounds();
  inMenu_End = false;
  // Every press and release on the screen, buttons included.
  pf.stage.onPress = [this] { reportDown(); };
  pf.stage.onRelease = [this] { reportUp(); };
  // Stored statistics and options.
  loadSo();
  // The display always runs at low quality, whatever is stored.
  pf.app.setQuality(plat::Quality::Low);
  // Survival pools from the level tables.
  setSurvivalPaths();
  // The main timer.
  mainTimer = pf.time.createTimer(kTickMs, kTimerRepeats);
  mainTimer->onTick = [this] { main_onTick(); };
  mainTimer->onComplete = [this] { main_onComplete(); };
  mainTimer->start();
  // The main menu.
  addMenu_Main();
}
