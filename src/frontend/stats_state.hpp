/*
 * Plain data with no methods: a fresh object has its numbers at zero, its statHit flags true and
 * its other flags false.
 */
#pragma once
// Lifetime and per-level statistics (stored in the save record).

struct StatsState {
  int statEp1 = 0;
  int statEp2 = 0;
  int statEp3 = 0;
  int statEp1h = 0;
  int statEp2h = 0;
  int statEp3h = 0;
  // True is the starting state here, so code that uses these flags must clear them explicitly.
  bool statHitEp1 = true;
  bool statHitEp2 = true;
  bool statHitEp3 = true;
  bool statHitAllEps = true;
  int statHitTimes = 0;
  bool statHitLevel = true;
  bool statHitGame = true;
  int statAddLevel = 0;
  int statAddGame = 0;
  int statAddAll = 0;
  bool statAddNone = false;
  double statScrape = 0;
  double statLaser = 0;
  bool statWep = false;
  bool statWing = false;
  int statComboLevel = 0;
  int statComboGame = 0;
  int statComboAll = 0;
  int statCloseAll = 0;
  int statKillsLevel = 0;
  int statKillsAll = 0;
  int statEnemyCount = 0;
  int statPowers = 0;
  bool statPow = false;
  int statMult = 0;
};
