#pragma once
// The thirty built-in bosses: how the rest of the game reads their literal tables.
//
// The storage is built once on first use and never changes; references stay valid for the run.
#include <array>
#include <string>
#include <vector>

#include "data/boss_types.hpp"
#include "data/levels.hpp"

namespace data {

inline constexpr int kBossSets = kEpisodes * kLevelsPerEpisode * 2;

// The seven tables of one boss; every index in a row points into the same set.
struct BossSet {
  BossRow row;       // boss_E_L_N
  BossPath path;     // bossPath_E_L_N
  BossWeps weps;     // bossWeps_E_L_N
  BossShots shots;   // bossShots_E_L_N
  BossParts parts;   // bossParts_E_L_N
  BossTurs turs;     // bossTurs_E_L_N
  BossCols cols;     // bossCols_E_L_N
};

constexpr int bossSetIndex(int episode, int level, int kind) {
  return ((episode - 1) * kLevelsPerEpisode + (level - 1)) * 2 + (kind - 1);
}

// Episode 1..3, level 1..5, kind 1 (mini boss) or 2 (main boss); anything else throws
// std::out_of_range.
const BossSet& bossSet(int episode, int level, int kind);

// bossPartData: index = partType.
const std::vector<BossPartKind>& bossPartData();

// Every boss clip name the tables make the game ask the library for.
const std::vector<std::string>& bossClipNames();

}  // namespace data
