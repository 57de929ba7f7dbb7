// Coins and power-ups: drop requests become falling pick-ups, which are pulled toward the ship
// and collected into money, score, adrenaline and primary-weapon power.
#include <cmath>
#include <cstdint>
#include <string>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

// maxFall is the speed at which falling stops accelerating, not a hard cap: a pull toward the ship
// can exceed it.
struct BonusKind {
  const char* clip;
  int maxFall;
  int money;
  int score;
  const char* text;  // coins only
};

// Indexed by BonusType 1..9; entry 0 is unused.
constexpr BonusKind kBonusKinds[10] = {
    {"", 0, 0, 0, ""},
    {"bonus_coin1", 3, 10, 33, "$10"},
    {"bonus_coin5", 5, 50, 77, "$50"},
    {"bonus_coin10", 7, 100, 133, "$100"},
    {"bonus_coin20", 9, 200, 177, "$200"},
    {"bonus_coin100", 10, 1000, 233, "$1000"},
    {"bonus_red", 6, 0, 133, ""},
    {"bonus_green", 6, 0, 133, ""},
    {"bonus_blue", 6, 0, 133, ""},
    {"bonus_purple", 9, 0, 788, ""},
};

constexpr std::uint32_t kCoinText = 0xFF9900;
constexpr std::uint32_t kRedText = 0xFF0066;
constexpr std::uint32_t kGreenText = 0x00CC33;
constexpr std::uint32_t kBlueText = 0x0066CC;

bool isCoin(int kind) { return kind < 6; }

}  // namespace

// Each call flips bonusLR, so successive texts land 20 units to either side of the ship instead of
// on top of each other.
void GameRoot::floatText(std::uint32_t colour, const std::string& text) {
  bonusLR = !bonusLR;
  const double sx = player ? player->x : 0, sy = player ? player->y : 0;
  fxSpawn.push_back(floatingTextAt(bonusLR ? sx + 20 : sx - 20, sy, colour, text));
}

// Spends at most one charge of 20 per call and carries the rest: 19 plus a purple feed of 2 gives
// 21, so the stat rises by 1 and 1 remains.
void GameRoot::feedPowerUp(int& counter, int& stat, std::uint32_t colour) {
  if (counter < 20) return;
  // At the cap the 20 are spent all the same.
  counter -= 20;
  if (stat < weaponMax) {
    stat += 1;
    floatText(colour, "PowerUp!");
  }
}

// Turns each queued request into a live clip, after the game mode has had its say on the type. The
// queue is emptied at the end, rejected types included.
void GameRoot::spawnBonuses() {
  for (PickupRequest& req : bonusSpawn) {
    int kind = req.bonusType;
    if (kind < 1 || kind > 9) continue;  // not a pick-up: nothing to make

    switch (gameMode) {
      case modeBosses:
      case modeArcade:
        // No shop in these modes: coins turn into power.
        if (kind <= 3) kind += 5;
        else if (kind <= 5) kind = powerPurple;
        break;
      case modeSurvival:
        if (currentLevel == 1) kind = pf.random.next() < 0.3 ? cash1000 : cash200;
        else kind = powerPurple;
        break;
      case modeEndurance:
        // Each coin drops one value, so $50 pays $10; the $10 coin has nothing lower and stays.
        if (kind >= 2 && kind <= 5) kind -= 1;
        break;
      default:
        break;
    }
    req.bonusType = kind;

    const BonusKind& bk = kBonusKinds[kind];
    Pickup p;
    p.clip = pf.library.create(bk.clip);
    p.bonusType = kind;
    p.velY = -6;
    p.maxFall = bk.maxFall;
    const double u1 = pf.random.next();
    const double u2 = pf.random.next();
    p.velX = u1 * 2 - u2 * 2;
    // A drop too near a side edge is placed afresh, at x 50 to 450 and up to 50 units above the
    // stage.
    if (req.posX > 490 || req.posX < 10) {
      const double ux = pf.random.next();
      const double uy = pf.random.next();
      req.posX = ux * 400 + 50;
      req.posY = -(uy * 50);
    }
    p.clip->x = req.posX;
    p.clip->y = req.posY;
    if (bonusClip) bonusClip->addChild(p.clip);
    if (blackBg && kind > 5) {
      if (auto ring = p.clip->getChildByName("ring")) ring->gotoAndStop(2);
    }
    p.attracted = false;
    bonus.push_back(std::move(p));
  }
  bonusSpawn.clear();
}

// Counters must be raised before feedPowerUp runs, so the pick-up that reaches 20 pays out at
// once. The caller queues the removal.
void GameRoot::collectBonus(Pickup& p) {
  const int kind = p.bonusType;
  const BonusKind& bk = kBonusKinds[kind];
  addHeld(statPowers, 1);
  if (isCoin(kind)) {
    floatText(kCoinText, bk.text);
    playerMoney += bk.money;
  } else if (kind == powerPurple) {
    const int feed = gameMode == modeSurvival ? 3 : 2;
    bRed += feed;
    bGreen += feed;
    bBlue += feed;
  } else if (kind == powerRed) {
    bRed += 1;
  } else if (kind == powerGreen) {
    bGreen += 1;
  } else {
    bBlue += 1;
  }
  scoreAdd += bk.score;
  switch (kind) {
    case powerRed: feedPowerUp(bRed, wRate, kRedText); break;
    case powerGreen: feedPowerUp(bGreen, wSpeed, kGreenText); break;
    case powerBlue: feedPowerUp(bBlue, wSpread, kBlueText); break;
    case powerPurple:
      // Blue, green, red: their texts alternate sides in that order.
      feedPowerUp(bBlue, wSpread, kBlueText);
      feedPowerUp(bGreen, wSpeed, kGreenText);
      feedPowerUp(bRed, wRate, kRedText);
      break;
    default: break;
  }
  playerAdd += 0.5;
  soundsList.emplace_back(isCoin(kind) ? "coin" : "pup");
}

void GameRoot::moveBonuses() {
  // Spawning first lets new pick-ups move and be collected in this same tick.
  spawnBonuses();

  // While protected every pick-up on the field comes in. The square of the magnet radius
  // does not fit 32 bits.
  const std::int64_t wholeField = static_cast<std::int64_t>(bonusA_Rad_L) * bonusA_Rad_L;

  for (std::size_t i = 0; i < bonus.size(); ++i) {
    Pickup& p = bonus[i];
    plat::Clip& c = *p.clip;
    c.y += p.velY;
    if (!p.attracted) {
      // Sideways drift ends together with the acceleration: a $10 coin goes from -6 to 3.2 in 23
      // steps of 0.4, then drops straight down.
      if (p.velY < p.maxFall) {
        p.velY += 0.4;
        c.x += p.velX;
      }
    } else {
      c.x += p.velX;
    }
    if (c.y > 620) {
      bonus_Splice.push_back(static_cast<int>(i));
      continue;
    }
    if (!player) continue;

    const double dx = player->x - c.x, dy = player->y - c.y;
    // This is twice the squared distance, so the radii it is compared with are on that doubled
    // scale too.
    const double d2 = 2 * (dx * dx + dy * dy);
    double threshold = (isCoin(p.bonusType) && cardMagnet) ? bonusA_Rad_L : bonusA_Rad;
    if (absorbBullets) threshold = static_cast<double>(wholeField);

    if (d2 <= threshold) {
      const double d = std::sqrt(d2);
      // Exactly on the ship there is no direction to pull in; it is collected below anyway.
      if (d > 0) {
        // The pull is 2750 / d, capped at 20: d = 275 gives 10, and the cap holds up to d = 137.5.
        // As d is about 1.41 times the real distance, a pull of 20 moves the pick-up about 14
        // units a tick.
        double s = (50 / d) * 55;
        if (s > 20) s = 20;
        if (absorbBullets) s *= 2;
        p.velY = dy / d * s;
        p.velX = dx / d * s;
      }
      p.attracted = true;
      if (d2 <= bonus_Rad) {
        collectBonus(p);
        bonus_Splice.push_back(static_cast<int>(i));
      }
    } else {
      // Out of range again, it keeps its last velY and resumes accelerating only if that is below
      // maxFall.
      p.attracted = false;
    }
  }

  // Removal waits until the loop is done, so the queued indices stay valid; each is queued once,
  // in ascending order.
  if (bonus_Splice.empty()) return;
  sweepOut(bonus, bonus_Splice, bonusClip.get(), false);
  bonus_Splice.clear();
  bonusOff = 0;
}
