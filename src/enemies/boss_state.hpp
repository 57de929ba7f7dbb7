#pragma once
// The boss fight.
#include <vector>

#include "data/boss_types.hpp"
#include "enemies/enemy_types.hpp"
#include "platform/clip.hpp"
#include "shell/table_ref.hpp"

// bossHealth and bossHealthMax while no boss is in play (start-up, clean-up, survival).
inline constexpr int kNoBossHp = 1000;

struct BossState {
  plat::ClipPtr theBoss;
  // The boss set in use (chosen by setupEnemies and each new boss; never copies).
  TableRef<BossRow> boss;
  TableRef<BossCols> bossCols;
  TableRef<BossPath> bossPath;
  TableRef<BossWeps> bossWeps;
  TableRef<BossShots> bossShots;
  TableRef<BossParts> bossParts;
  TableRef<BossTurs> bossTurs;
  std::vector<BossPart> parts;
  std::vector<Turret> turs;
  std::vector<PartCircle> partCols;
  int bossHealth = kNoBossHp;
  int bossHealthMax = kNoBossHp;
  bool bossMode = false;
  bool bossReady = false;
  bool endBoss = false;
  int bossTicks = 0;
  int bossLevel = 0;  // BossPhase
  int bossCurWep = 0;
  int bossCurShot = 0;
  int bossShotTicks = 0;
  int bossPathPos = 0;
  int bossMoveTicks = 0;
  int bossDistance = 0;
  int bossSlowTicks = 0;
  double bossV_x = 0;
  double bossV_y = 0;
  int bossV_l = 0;
  double bossDelayMod = 1;
  double bossOnMod = 1;
  int bossWaitLimit = 0;
  plat::ClipPtr newWarn;
  int moreflashTicks = 0;
  bool bossDying = false;  // the death sequence runs (a heal or an exact -999 must not restart it)
};
