// Enemy bullets: queued shots become bullets, bullets move by their behaviour, hit the ship or
// are scraped for tension and points.
#include <array>
#include <cmath>
#include <string>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

// Six size groups of five graphics each; spawnEnemyBullets has one radius per group, so a larger
// count needs a longer radius table as well.
constexpr int kGraphics = 30;

// Clip names are built once; the bullet step makes hundreds of clips a second.
const std::string& bulletClipName(int g, bool dark) {
  static const auto names = [] {
    std::array<std::array<std::string, 2>, kGraphics> n;
    for (int i = 0; i < kGraphics; ++i) {
      n[static_cast<std::size_t>(i)][0] = "eBullet_" + std::to_string(i);
      n[static_cast<std::size_t>(i)][1] = "eBullet_" + std::to_string(i) + "b";
    }
    return n;
  }();
  // Holds a name outside the table; the returned reference is good only until the next such call
  // on the same thread.
  static thread_local std::string other;
  if (g < 0 || g >= kGraphics) {
    other = "eBullet_" + std::to_string(g) + (dark ? "b" : "");
    return other;
  }
  return names[static_cast<std::size_t>(g)][dark ? 1 : 0];
}

bool isTurned(int g) { return g >= 10 && g <= 24; }

}  // namespace

// Drains the shots queued by moveEnemies: each valid request yields one bullet per direction of
// its pattern, with speed, slow motion and behaviour settled here, so enemyBullets only has to
// step them.
void GameRoot::spawnEnemyBullets() {
  const double speedFactor = (difHp - 1) * 1.5 + 1;
  const bool slow = slowMoRunning();
  const double sx = player ? player->x : 0;
  const double sy = player ? player->y : 0;
  // Flipped before the test and never reset between requests, so easy keeps the 1st, 3rd, 5th
  // bullet of the whole batch, not of each pattern.
  bool skip = true;
  int created = 0;

  for (const ShotRequest& req : eShotSpawn) {
    const ShotRow& row = req.shotRow;
    if (row.shotPattern < 0 || row.shotPattern >= static_cast<int>(enemyShots.size())) continue;
    const ShotPattern& pattern = enemyShots[static_cast<std::size_t>(row.shotPattern)];
    static const BulletBehaviour plainBehaviour{};
    const BulletBehaviour& beh =
        req.bulletType >= 0 && req.bulletType < static_cast<int>(specialBullets.size())
            ? specialBullets[static_cast<std::size_t>(req.bulletType)]
            : plainBehaviour;
    const double fx = toInt(req.posX);
    const double fy = toInt(req.posY);
    // One-colour mode keeps the size group and swaps the colour: graphic 13 with blackGfx 2 gives
    // 5 * 2 + 2 - 1 = 11.
    const int g = oneCol ? 5 * (row.bulletGfx / 5) + blackGfx - 1 : row.bulletGfx;
    const int group = g >= 0 && g < kGraphics ? g / 5 : 0;
    static const int GameRoot::*const kRadius[6] = {&GameRoot::eBullet_Rad_1, &GameRoot::eBullet_Rad_3,
                                                    &GameRoot::eBullet_Rad_2, &GameRoot::eBullet_Rad_3,
                                                    &GameRoot::eBullet_Rad_2, &GameRoot::eBullet_Rad_4};
    const int hitRad = this->*kRadius[group];
    // The second modulo keeps a negative graphic within 1..5: -1 gives 5.
    const int colourIndex = ((g % 5) + 5) % 5 + 1;
    // Flipped before each use, so a shooter in the right half sends its first dropping bullet
    // right, the next left, and so on.
    bool dropSide = fx >= 250;

    // An aimed request flies one velocity for all its bullets.
    const double ax = sx - fx, ay = sy - fy;
    const double dist = std::sqrt(ax * ax + ay * ay);

    for (const BulletDir& d : pattern) {
      if (gameDifficulty == difEasy) {
        skip = !skip;
        if (skip) continue;
      }
      if (++created <= 3) soundsList.emplace_back("eshoot");

      plat::ClipPtr clip = pf.library.create(bulletClipName(g, blackBg));
      // The offsets turn with the direction: for (0, 1), a side offset of 5 and a forward offset
      // of 10 start the bullet at (fx - 5, fy + 10).
      clip->x = fx + row.sideOffset * -d.dirY + row.fwdOffset * d.dirX;
      clip->y = fy + row.sideOffset * d.dirX + row.fwdOffset * d.dirY;
      double vx = d.dirX * row.shotSpeed;
      double vy = d.dirY * row.shotSpeed;
      if (isTurned(g)) clip->setRotation(d.bulletRot);
      dropSide = !dropSide;
      if (beh.aimed && dist > 0) {
        // On the firing point itself the pattern's own direction stands.
        vx = ax / dist * row.shotSpeed;
        vy = ay / dist * row.shotSpeed;
      }
      if (slow) {
        vx *= slowFactor;
        vy *= slowFactor;
      }
      if (eBulletClip) eBulletClip->addChild(clip);
      vx *= speedFactor;
      vy *= speedFactor;

      EnemyBullet b;
      b.clip = std::move(clip);
      b.velX = vx;
      b.velY = vy;
      b.hitRad = hitRad;
      b.colourIndex = colourIndex;
      b.stopTicks = beh.stopTicks;
      b.accel = beh.accel;
      b.accelTicks = beh.accelTicks;
      b.baseVelX = vx;
      b.baseVelY = vy;
      b.dropTicks = beh.dropTicks;
      b.dropVelX = dropSide ? -1.6 : 1.6;
      b.dropVelY = 3.6;
      b.wrapOnce = beh.wrapOnce;
      b.bounceOnce = beh.bounceOnce;
      // Slow motion is left out here because enemyBullets applies it to gravity on each pass.
      b.gravity = beh.gravity * speedFactor;
      eBullets.push_back(std::move(b));
    }
  }
  eShotSpawn.clear();
}

// What the bullet pass reads once for all its bullets, and the sparks it has shown so far.
struct GameRoot::EnemyBulletPass {
  int t0;  // the tension before the pass, which bounds what its scrapes add
  int sparks;
  double sx, sy;
  bool slow, shield, behave;
  int scrapeRad;
};

void GameRoot::enemyBullets() {
  EnemyBulletPass pass{};
  pass.t0 = playerTension;
  pass.sparks = 0;
  pass.sx = player ? player->x : 0;
  pass.sy = player ? player->y : 0;
  pass.slow = slowMoRunning();
  pass.shield = addActive && addType == addShield;
  pass.behave = !addActive && addType != addSlowMo;
  pass.scrapeRad = cardScrapeRange ? scrape_Rad_2 : scrape_Rad_1;

  const int count = static_cast<int>(eBullets.size());
  for (int i = 0; i < count; ++i) {
    EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
    const int wx = toInt(b.clip->x);
    const int wy = toInt(b.clip->y);
    if (wx < -30 || wx > 530 || wy < -30 || wy > 630) {
      bulletOffField(i, wx);
      continue;
    }
    const double dx = pass.sx - b.clip->x;
    const double dy = pass.sy - b.clip->y;
    const double q = 2 * (dx * dx + dy * dy);
    if (absorbBullets || b.absorbTicks > 0) {
      absorbBullet(i, dx, dy, q);
      continue;
    }
    flyBullet(i, wx, pass);
    if (q <= b.hitRad) {
      bulletOnShip(i, pass.shield);
      continue;
    }
    if (q <= pass.scrapeRad) scrapeBullet(i, dx, dy, pass);
  }

  if (eBullets_Splice.empty()) return;
  sweepOut(eBullets, eBullets_Splice, eBulletClip.get(), true);
  eBullets_Splice.clear();
  eBulletsOff = 0;
}

// Flight: velocity, one bounce off a side, gravity and the bullet's behaviour (a stop, an
// acceleration, a drop that turns it toward the ground). `wx` is where the bullet stood.
void GameRoot::flyBullet(int i, int wx, const EnemyBulletPass& pass) {
  EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
  auto& clip = *b.clip;
  clip.x += b.velX;
  clip.y += b.velY;

  if (b.bounceOnce && b.wrapCount == 0 && (wx > 500 || wx < 0)) {
    // The base flips too, so a later stop or acceleration keeps the new heading.
    b.wrapCount = 1;
    b.velX = -b.velX;
    b.baseVelX = -b.baseVelX;
    clip.x = wx > 500 ? 500 : 0;
  }

  if (b.gravity != 0) b.velY += b.gravity * (pass.slow ? slowFactor : 1.0);

  if (!pass.behave) return;
  if (b.stopTicks == 0) {
    b.velX = b.baseVelX;
    b.velY = b.baseVelY;
    b.stopTicks = -1;
  } else if (b.stopTicks >= 1) {
    --b.stopTicks;
    b.velX *= 0.9;
    b.velY *= 0.9;
  }
  if (b.accelTicks > 0 && b.stopTicks < 1) {
    --b.accelTicks;
    b.velX += b.baseVelX * b.accel;
    b.velY += b.baseVelY * b.accel;
  }
  if (b.dropTicks > 0) {
    --b.dropTicks;
    b.velX -= b.baseVelX * 0.013;
    b.velY -= b.baseVelY * 0.013;
    if (b.dropTicks == 1) {
      b.velX = b.dropVelX;
      b.velY = b.dropVelY;
      clip.setRotation(90 + std::atan2(b.velY, b.velX) * radToDeg);
      b.dropTicks = 0;
      b.accelTicks = 10;
      b.accel = 0.02;
    }
  }
}

// A bullet that wraps comes in once from the other side; any other leaves.
void GameRoot::bulletOffField(int i, int wx) {
  EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
  if (b.wrapOnce && b.wrapCount == 0) {
    b.wrapCount = 1;
    if (wx < -30) {
      b.clip->x = 520;
    } else if (wx > 530) {
      b.clip->x = -20;
    }
  } else {
    eBullets_Splice.push_back(i);
  }
}

// Drawn in: it keeps its flight for 7 ticks, then heads for the ship and is gone within 30.
void GameRoot::absorbBullet(int i, double dx, double dy, double q) {
  EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
  auto& clip = *b.clip;
  clip.alpha = 0.3;
  if (b.absorbTicks < 7) {
    ++b.absorbTicks;
    clip.x += b.velX;
    clip.y += b.velY;
    return;
  }
  const double dd = std::sqrt(q);
  if (dd > 0) {
    const double step = std::max(20.0, dd / 10);
    clip.x += dx / dd * step;
    clip.y += dy / dd * step;
  }
  if (dd <= 30) eBullets_Splice.push_back(i);
}

void GameRoot::bulletOnShip(int i, bool shield) {
  if (shield) {
    hudParts.purpleFlash->gotoAndPlay(2);
    eBullets_Splice.push_back(i);
    scoreAdd += 145;
    soundsList.emplace_back("phitP");
  } else if (hitDelay <= 1) {
    soundsList.emplace_back("phit");
    takeShipHit(40);
    eBullets_Splice.push_back(i);
  }
}

// A near miss: tension and points, and sparks flying both ways, fewer as a pass shows more.
void GameRoot::scrapeBullet(int i, double dx, double dy, EnemyBulletPass& pass) {
  const EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
  int level;
  if (pass.slow) {
    ++sparkDelay;
    if (sparkDelay > 4) {
      sparkDelay = 0;
      level = 0;
    } else {
      level = -9;
    }
    playerTension += 5;
  } else {
    statScrape += 0.033;
    scoreAdd += 43;
    if (playerTension > pass.t0 + 25) {
      playerTension = pass.t0 + 25;
    } else {
      playerTension += 35;
      if (cardScrapeAdd) playerAdd += 0.5;
    }
    level = 9;
  }
  if (pass.sparks > 20) {
    level = -10;
  } else if (pass.sparks > 10) {
    level = 0;
  }
  const double toward = std::atan2(-dy, -dx) * radToDeg;
  const double away = std::atan2(dy, dx) * radToDeg;
  for (int k = -8; k <= 8 && k < level; k += 8) {
    for (double rot : {toward, away}) {
      fxSpawn.push_back(sparkAt(pass.sx, pass.sy, pass.shield ? 6 : b.colourIndex, rot + k));
    }
    pass.sparks += 2;
  }
}
