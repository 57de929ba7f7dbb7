// The one place a player weapon damages something. Every weapon (primary, beam, wingmen,
// strikes) comes through here so the kill bookkeeping is the same for all of them.
#include "shell/game_root.hpp"

namespace {

void playHit(const plat::ClipPtr& clip) {
  if (clip) clip->gotoAndPlay(2);
}

}  // namespace

void GameRoot::applyHit(HitOn on, int index, double damage, int hitFlags) {
  const bool show = (hitFlags & kHitShow) != 0;
  bool bonusDue = false;

  switch (on) {
    case HitOn::turret: {
      if (index < 0 || index >= static_cast<int>(turs.size())) return;
      Turret& t = turs[static_cast<std::size_t>(index)];
      if (show) playHit(t.clip);
      const int before = t.health;
      t.health = toInt(t.health - damage);
      // A healer may lift a dead turret back above 0 before its pass removes it; the flag
      // keeps the bonus from being paid a second time.
      if (before > 0 && t.health <= 0 && !t.killCounted) {
        t.killCounted = true;
        bonusDue = true;
      }
      break;
    }
    case HitOn::bossCircle: {
      if (show && theBoss) playHit(theBoss->getChildByName("boss"));
      bossHealth = toInt(bossHealth - damage);
      break;
    }
    case HitOn::part: {
      if (index < 0 || index >= static_cast<int>(parts.size())) return;
      BossPart& p = parts[static_cast<std::size_t>(index)];
      if (show) playHit(p.clip);
      const int before = p.health;
      p.health = toInt(p.health - damage);
      if (before > 0 && p.health <= 0 && !p.killCounted) {
        p.killCounted = true;
        bonusDue = true;
      }
      break;
    }
    case HitOn::enemy: {
      if (index < 0 || index >= static_cast<int>(enemies.size())) return;
      Enemy& e = enemies[static_cast<std::size_t>(index)];
      if (show) playHit(e.clip);
      const double before = e.health;
      e.health = e.health - damage;
      // A guard can restore the health of an enemy already counted; it still counts once.
      if (before > 0 && e.health <= 0 && !e.killCounted) {
        e.killCounted = true;
        addHeld(statKillsLevel, 1);
      }
      break;
    }
  }

  if (hitFlags & kHitPrimary) {
    scoreAdd += 1;
    tensionLoss = 0;
  }
  if (bonusDue && (hitFlags & kHitPayBonus)) {
    scoreAdd += 3760;
    scoreMult += 0.222938;
    playerAdd += 20;
    playerTension += 80;
  }
}
