// Adrenaline specials: a press spends a tier of the meter on the Shield, Slow Motion or the
// ship's Strike, which runs 200 working ticks while the meter drains, then ends by itself.
#include <algorithm>

#include "shell/game_root.hpp"

namespace {

constexpr int kWorkingTicks = 200;
constexpr std::uint32_t kRefuseColour = 0xFF3333;
constexpr std::uint32_t kStartColour = 0xE78BF0;
constexpr std::uint32_t kEndColour = 0xCC3366;

// Ships outside 1..5 fly as ship 1 everywhere else, so their strike is ship 1's too.
int strikeShip(int playerType) {
  return playerType >= shipBeam && playerType <= shipBlackHole ? playerType : shipBeam;
}

const char* strikeClass(int ship) {
  switch (ship) {
    case shipAllies: return "alliesBomb";
    case shipRockets: return "rocketsBomb";
    case shipComet: return "cometBomb";
    case shipBlackHole: return "blackBomb";
    default: return "beamBomb";
  }
}

void dropChild(const plat::ClipPtr& clip, const char* name) {
  if (auto c = clip->getChildByName(name)) clip->removeChild(c);
}

}  // namespace

void GameRoot::activateAddBonus() {
  addActive = true;
  if (cardWingDamage || gameMode == modeSurvival) {
    addActive = false;
    addTimer = 0;
    hudMessage("Specials Disabled!", kRefuseColour);
    soundsList.emplace_back("noadd");
    return;
  }

  // Only the tier's lower bound is spent; what lies above it is lost.
  if (cardSlowMo) addType = addSlowMo;
  struct Tier { double from; int type; int keep; };
  static constexpr Tier kTiers[] = {{1200, addStrike, 600}, {1000, addStrike, 400}, {800, addStrike, 200},
                                    {600, addStrike, 0},    {400, addSlowMo, 0},    {200, addShield, 0}};
  for (const Tier& t : kTiers) {
    if (playerAdd >= t.from) {
      if (!cardSlowMo) addType = t.type;
      playerAdd = t.from;
      addMax = t.keep;
      break;
    }
  }

  // Also catches a meter that is NaN: no tier takes it.
  if (!(playerAdd >= 200)) {
    addActive = false;
    addTimer = 0;
    hudMessage("Not Enough Addrenaline", kRefuseColour);
    soundsList.emplace_back("noadd");
    return;
  }

  addHeld(statAddLevel, 1);
  addTimer = kWorkingTicks;
  addLast = toInt(playerAdd);
  const plat::ClipPtr& display = pf.stage.root();
  switch (addType) {
    case addShield:
      hudMessage("Shield Activated", kStartColour);
      hudParts.pGlow->alpha = 1;
      addClip = pf.library.create("playerShield");
      if (player) {
        addClip->x = player->x;
        addClip->y = player->y;
      }
      break;
    case addSlowMo:
      hudMessage("Slow Motion Activated", kStartColour);
      addClip = pf.library.create("slowGlow");
      slowMo_On();
      break;
    default: {
      hudMessage("Strike Activated", kStartColour);
      absorbBullets = true;
      allyTicks = allyTicks2 = allyTicks3 = allyTicks4 = 0;
      weaponsOff = true;
      const int ship = strikeShip(playerType);
      addClip = pf.library.create(strikeClass(ship));
      if (ship == shipBeam) addClip->alpha = 0.9;
      break;
    }
  }
  if (addType != addShield) addClip->x = addClip->y = 0;
  // The black hole lies under the whole field; every other special sits over the HUD.
  if (addType == addStrike && strikeShip(playerType) == shipBlackHole) display->addChildAt(addClip, 0);
  else display->addChild(addClip);

  hudParts.fadeInFast->gotoAndPlay(2);
  soundsList.emplace_back("addon");
}

void GameRoot::addLoop() {
  if (addType == addShield && addClip && player) {
    addClip->x = player->x;
    addClip->y = player->y;
  }
  if (addTimer <= 0) {
    const plat::ClipPtr& display = pf.stage.root();
    display->x = 0;
    display->y = 0;
    addTimer = 0;
    deactivateAddBonus();
    return;
  }

  // Gains since the last working tick are lost; the drain stops at what the special keeps.
  playerAdd = addLast;
  if (playerAdd > addMax) playerAdd -= addType;
  --addTimer;

  if (addType == addSlowMo) {
    // Ends the ticks at 2, 4, 6, 8, 10, 0: the enemy side acts on the tick it stands at 10.
    ++slowTimer;
    if (slowTimer >= 10.0 / (10.0 * slowFactor) + 1) slowTimer = 0;
    else ++slowTimer;
  }

  if (addType == addStrike) {
    const plat::ClipPtr& display = pf.stage.root();
    auto& rnd = pf.random;
    double dx = 7 * rnd.next();
    dx -= 7 * rnd.next();
    display->x = std::clamp(display->x + dx, -3.0, 3.0);
    double dy = 7 * rnd.next();
    dy -= 7 * rnd.next();
    display->y = std::clamp(display->y + dy, -3.0, 3.0);
    // A lost life's protection or a boss entrance may have ended and cleared it this tick.
    absorbBullets = true;
    // The strike's picture follows the tick it stands at: its clip plays on through a pause's
    // countdown, while the strike itself waits.
    if (addClip) addClip->props["strikeTick"] = kWorkingTicks - addTimer;
    switch (strikeShip(playerType)) {
      case shipAllies: bombAllies(); break;
      case shipRockets: bombRockets(); break;
      case shipComet: bombComet(); break;
      case shipBlackHole: bombBlack(); break;
      default: bombBeam(); break;
    }
  }

  playerTension = 5;
  addLast = toInt(playerAdd);
}

void GameRoot::deactivateAddBonus() {
  soundsList.emplace_back("addoff");
  hitDelay = 10;
  weaponsOff = false;
  absorbBullets = false;
  hudParts.pGlow->alpha = 0;
  hudMessage("Bonus Deactivated", kEndColour);
  addTimer = 0;
  addActive = false;
  if (addClip) {
    if (addType == addStrike) {
      const int ship = strikeShip(playerType);
      if (ship == shipBlackHole) {
        for (const char* n : {"hole", "part", "elec", "bg"}) dropChild(addClip, n);
      } else if (ship == shipRockets || ship == shipComet) {
        dropChild(addClip, "bg");
      }
    }
    addClip->removeFromParent();
    addClip.reset();
  }
  playerAdd = addMax;
  if (addType == addSlowMo) slowMo_Off();
}

void GameRoot::slowMo_On() {
  slowFactor = 0.1;
  const double f = slowFactor;
  const double k = 10.0 / (10.0 * slowFactor);
  for (auto& b : eBullets) {
    b.velX *= f;
    b.velY *= f;
  }
  for (auto& r : eRockets) {
    r.velX *= f;
    r.velY *= f;
  }
  for (auto& e : enemies) {
    e.velX *= f;
    e.velY *= f;
    e.segmentLength *= k;
    e.segmentTicks *= k;
  }
  bossV_x *= f;
  bossV_y *= f;
  bossV_l = toInt(bossV_l * k);
}

void GameRoot::slowMo_Off() {
  // Records made during slow motion were made slow, so everything alive is sped up alike.
  const double k = 10.0 / (10.0 * slowFactor);
  for (auto& b : eBullets) {
    b.velX *= k;
    b.velY *= k;
  }
  for (auto& r : eRockets) {
    r.velX *= k;
    r.velY *= k;
  }
  for (auto& e : enemies) {
    e.velX *= k;
    e.velY *= k;
    e.segmentLength /= k;
    e.segmentTicks /= k;
  }
  bossV_x *= k;
  bossV_y *= k;
  bossV_l = toInt(bossV_l / k);
  bossSlowTicks = 0;
}
