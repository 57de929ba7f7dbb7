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

// Steps each bullet once, testing bounds and hits on its position before the move. Doomed indices
// are collected in ascending order and removed after the loop, which keeps the indices valid
// meanwhile.
void GameRoot::enemyBullets() {
  const int t0 = playerTension;
  int sparks = 0;
  const double sx = player ? player->x : 0;
  const double sy = player ? player->y : 0;
  const bool slow = slowMoRunning();
  const bool shield = addActive && addType == addShield;
  // Stops, acceleration and drops pause during any special, and after a slow motion for as long as
  // addType still names it. Bounces and gravity carry on.
  const bool behave = !addActive && addType != addSlowMo;
  const int scrapeRad = cardScrapeRange ? scrape_Rad_2 : scrape_Rad_1;

  const int count = static_cast<int>(eBullets.size());
  for (int i = 0; i < count; ++i) {
    EnemyBullet& b = eBullets[static_cast<std::size_t>(i)];
    auto& clip = *b.clip;
    const int wx = toInt(clip.x);
    const int wy = toInt(clip.y);
    if (wx < -30 || wx > 530 || wy < -30 || wy > 630) {
      // Only the sides wrap. Leaving by the top or bottom merely spends the allowance, and the
      // next pass removes the bullet.
      if (b.wrapOnce && b.wrapCount == 0) {
        b.wrapCount = 1;
        if (wx < -30) {
          clip.x = 520;
        } else if (wx > 530) {
          clip.x = -20;
        }
      } else {
        eBullets_Splice.push_back(i);
      }
      continue;
    }

    const double dx = sx - clip.x;
    const double dy = sy - clip.y;
    // Twice the squared distance, to match radii stored as r*r + r*r: radius 10 is 200, so a
    // bullet 9 away (162) hits.
    const double q = 2 * (dx * dx + dy * dy);

    // A bullet once caught stays caught after absorbBullets ends. It drifts for seven passes, is
    // then pulled to the ship, and can neither hit nor be scraped.
    if (absorbBullets || b.absorbTicks > 0) {
      clip.alpha = 0.3;
      if (b.absorbTicks < 7) {
        ++b.absorbTicks;
        clip.x += b.velX;
        clip.y += b.velY;
      } else {
        // This is the distance times the root of 2, so the limit of 30 below means about 21
        // pixels.
        const double dd = std::sqrt(q);
        if (dd > 0) {
          const double step = std::max(20.0, dd / 10);
          clip.x += dx / dd * step;
          clip.y += dy / dd * step;
        }
        if (dd <= 30) eBullets_Splice.push_back(i);
      }
      continue;
    }

    clip.x += b.velX;
    clip.y += b.velY;

    if (b.bounceOnce && b.wrapCount == 0 && (wx > 500 || wx < 0)) {
      // The base flips too, so a later stop or acceleration keeps the new heading.
      b.wrapCount = 1;
      b.velX = -b.velX;
      b.baseVelX = -b.baseVelX;
      clip.x = wx > 500 ? 500 : 0;
    }

    if (b.gravity != 0) b.velY += b.gravity * (slow ? slowFactor : 1.0);

    if (behave) {
      // With stopTicks 3 the speed falls to 0.729 over three passes; the fourth restores the base
      // velocity, and any acceleration starts in that same pass.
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
        // The count must start at 2 or more to reach this switch, which replaces the slowed
        // velocity outright.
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

    if (q <= b.hitRad) {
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
      continue;
    }

    if (q <= scrapeRad) {
      int level;
      if (slow) {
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
        // From a tension of 100, successive scrapes in one pass give 135, 125, 160, 125; playerAdd
        // grows only on the raising ones.
        if (playerTension > t0 + 25) {
          playerTension = t0 + 25;
        } else {
          playerTension += 35;
          if (cardScrapeAdd) playerAdd += 0.5;
        }
        level = 9;
      }
      // Limits the sparks of one pass: full bursts of six run 6, 12, then pairs follow up to 22,
      // then none.
      if (sparks > 20) {
        level = -10;
      } else if (sparks > 10) {
        level = 0;
      }
      const double toward = std::atan2(-dy, -dx) * radToDeg;
      const double away = std::atan2(dy, dx) * radToDeg;
      // Level 9 lets -8, 0 and 8 through, level 0 only -8, and -9 or lower nothing; each angle
      // makes two opposite sparks.
      for (int k = -8; k <= 8 && k < level; k += 8) {
        for (double rot : {toward, away}) {
          fxSpawn.push_back(sparkAt(sx, sy, shield ? 6 : b.colourIndex, rot + k));
        }
        sparks += 2;
      }
    }
  }

  if (eBullets_Splice.empty()) return;
  sweepOut(eBullets, eBullets_Splice, eBulletClip.get(), true);
  eBullets_Splice.clear();
  eBulletsOff = 0;
}
