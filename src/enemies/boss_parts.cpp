// The boss's rig of parts: arms and plates pivoted on the body or chained tip to pivot, some
// spinning by themselves, hit through circles along their axis, breaking off with explosions
// and drops when their hit points run out.
#include <cmath>
#include <string>

#include "shell/game_root.hpp"

namespace {

constexpr int kFadedSteps = 8;   // a dead part's faded clip shows this many steps
constexpr int kClipGone = 100;   // deathTicks once the clip is removed
constexpr int kDropRow = 4;      // every part drops from the last row of the richest table

const BossPartKind* kindOf(const std::vector<BossPartKind>& kinds, int partType) {
  if (partType < 0 || partType >= static_cast<int>(kinds.size())) return nullptr;
  return &kinds[static_cast<std::size_t>(partType)];
}

}  // namespace

void GameRoot::spawnBossParts() {
  const int rows = static_cast<int>(bossParts.size());
  const double bx = theBoss ? theBoss->x : 0;
  const double by = theBoss ? theBoss->y : 0;
  const std::string level = std::to_string(currentLevel);
  parts.reserve(parts.size() + static_cast<std::size_t>(rows));

  auto tipOf = [this](BossPart& p) {
    const BossPartKind* kind = kindOf(bossPartData, p.partType);
    const double len = kind ? kind->tipLength : 0;
    const double a = (p.clip->rotation() + 90) * degToRad;
    p.tipX = toInt(p.clip->x + len * std::cos(a));
    p.tipY = toInt(p.clip->y + len * std::sin(a));
  };

  // Last row first: entry k of parts is row (rows - 1 - k).
  for (int r = rows - 1; r >= 0; --r) {
    const BossPartRow& row = bossParts[static_cast<std::size_t>(r)];
    const BossPartKind* kind = kindOf(bossPartData, row.partType);
    const bool visible = kind && !kind->hitCircles.empty();

    BossPart p;
    p.clip = pf.library.create(visible ? "part_" + level + "_" + std::to_string(row.partType + 1) : "invisiblePart");
    p.onBoss = row.onBoss;
    if (row.onBoss) {
      p.anchor = row.anchor;
      double mx = 0, my = 0;
      if (row.anchor >= 0 && row.anchor < static_cast<int>(boss->mounts.size())) {
        mx = boss->mounts[static_cast<std::size_t>(row.anchor)].mountDx;
        my = boss->mounts[static_cast<std::size_t>(row.anchor)].mountDy;
      }
      p.clip->x = bx + mx;
      p.clip->y = by + my;
    } else {
      p.anchor = rows - 1 - row.anchor;
    }
    p.clip->alpha = 0.5;
    p.clip->setRotation(row.partRot);
    if (enemyClip) enemyClip->addChild(p.clip);
    p.partType = row.partType;
    p.spinFrom = row.spinFrom;
    p.spinTo = row.spinTo;
    p.spin = row.spin;
    p.health = row.partHp;
    tipOf(p);
    parts.push_back(std::move(p));
  }

  // Chained parts hang from their parent's tip; parents have the higher index.
  const int n = static_cast<int>(parts.size());
  for (int k = n - 1; k >= 0; --k) {
    BossPart& p = parts[static_cast<std::size_t>(k)];
    if (p.onBoss || p.anchor < 0 || p.anchor >= n || p.anchor == k) continue;
    const BossPart& parent = parts[static_cast<std::size_t>(p.anchor)];
    p.clip->x = parent.tipX;
    p.clip->y = parent.tipY;
    tipOf(p);
  }
}

void GameRoot::droneLoop() {
  partCols.clear();
  const int n = static_cast<int>(parts.size());
  const bool slow = slowMoRunning();
  const double bx = theBoss ? theBoss->x : 0;
  const double by = theBoss ? theBoss->y : 0;
  auto& rnd = pf.random;

  // Highest index first is row order, so every parent is placed before its children.
  for (int k = n - 1; k >= 0; --k) {
    BossPart& p = parts[static_cast<std::size_t>(k)];
    const bool chained = !p.onBoss && p.anchor >= 0 && p.anchor < n && p.anchor != k;
    if (chained && parts[static_cast<std::size_t>(p.anchor)].health <= 0) p.health = 0;
    const BossPartKind* kind = kindOf(bossPartData, p.partType);

    if (p.health > 0) {
      if (!p.clip) continue;
      plat::Clip& clip = *p.clip;
      if (chained) {
        const BossPart& parent = parts[static_cast<std::size_t>(p.anchor)];
        clip.x = parent.tipX;
        clip.y = parent.tipY;
      } else if (p.onBoss) {
        double mx = 0, my = 0;
        if (p.anchor >= 0 && p.anchor < static_cast<int>(boss->mounts.size())) {
          mx = boss->mounts[static_cast<std::size_t>(p.anchor)].mountDx;
          my = boss->mounts[static_cast<std::size_t>(p.anchor)].mountDy;
        }
        clip.x = bx + mx;
        clip.y = by + my;
      }
      if (p.spinFrom == p.spinTo) clip.setRotation(clip.rotation() + (slow ? p.spin * slowFactor : p.spin));

      const double a = (clip.rotation() + 90) * degToRad;
      const double c = std::cos(a), s = std::sin(a);
      const double len = kind ? kind->tipLength : 0;
      p.tipX = toInt(clip.x + len * c);
      p.tipY = toInt(clip.y + len * s);

      if (bossLevel == phaseBreakup) {
        // The shake accumulates; this step's tip and circles keep the rotation from before.
        const double u = rnd.next(), v = rnd.next();
        clip.setRotation(clip.rotation() + p.spin * (4 * u - 4 * v));
        if (rnd.next() > 0.98) {
          fxSpawn.push_back(effectAt(EffectKind::bossdeath, p.tipX, p.tipY));
        }
        if (rnd.next() > 0.8 && clip.currentFrame() == 1) clip.gotoAndPlay(2);
      }

      if (kind) {
        for (const AxisCircle& circle : kind->hitCircles)
          partCols.push_back(PartCircle{k, toInt(clip.x + c * circle.circleDist), toInt(clip.y + s * circle.circleDist),
                                        circle.hitRad});
      }
      continue;
    }

    if (p.deathTicks == 0) {
      soundsList.emplace_back("boom");
      shakeTicks = 7;
      if (p.clip && kind) {
        const double a = (p.clip->rotation() + 90) * degToRad;
        const double c = std::cos(a), s = std::sin(a);
        const auto& circles = kind->hitCircles;
        for (auto it = circles.rbegin(); it != circles.rend(); ++it) {
          const double px = toInt(p.clip->x + c * it->circleDist);
          const double py = toInt(p.clip->y + s * it->circleDist);
          DelayedBoom boom;
          boom.posX = px;
          boom.posY = py;
          boom.boomDelay = 5 + 10 * rnd.next();
          delayBoom.push_back(boom);
          dropDraw(ranPow4, kDropRow, px, py);
        }
      }
      p.deathTicks = 1;
      if (p.clip) p.clip->alpha = 0.2;
    } else if (p.deathTicks == kFadedSteps) {
      p.deathTicks = kClipGone;
      if (p.clip) p.clip->removeFromParent();
      p.clip.reset();
    } else {
      ++p.deathTicks;
    }
  }
}
