// Medals worked out from the lifetime statistics, and the medals and statistics screens.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "shell/game_root.hpp"

namespace {

// Turns a stored difficulty into its label, or null for any other value, so callers must test the
// result; the statistics screen takes null to mean that no finish is recorded.
const char* difficultyName(int d) {
  switch (d) {
    case difEasy: return "Easy";
    case difMedium: return "Medium";
    case difHard: return "Hard";
    case difIntense: return "Intense";
    case difQuorvel: return "Quorvel";
    default: return nullptr;
  }
}

// Seconds shown as whole numbers rounded up, so any time at all shows as at least 1. A stored
// time outside what play can reach (negative, NaN, beyond the counters' top, infinite) is held
// inside 0 .. 2147483647 like the counters, so it always fits its box.
std::string secsText(double s) {
  // NaN is dealt with first because it fails every comparison and would pass through the clamp.
  // Otherwise 0.2 rounds up to 1, -3.4 ends at 0 and infinity at 2147483647.
  double up = std::isnan(s) ? 0 : std::clamp(std::ceil(s), 0.0, 2147483647.0);
  // Rounding -0.3 up gives -0.0, which the clamp keeps because it equals 0; assigning a plain 0
  // drops the sign.
  if (up == 0) up = 0;  // no "-0"
  char buf[24];
  std::snprintf(buf, sizeof buf, "%.0fsecs", up);
  return buf;
}

}  // namespace

// Works from the statistics alone, so it can be called repeatedly; the medals screen and the shop
// call it before they read the flags.
void GameRoot::checkMedals() {
  // Flags only ever turn on: a medal earned stays earned for the whole run.
  if (statComboAll >= 70) medCard1 = true;
  if (statAddAll >= 15) medCard2 = true;
  if (statHitTimes >= 2) medCard3 = true;
  if (statWep) medCard4 = true;
  // This limit is strict, so 300 close kills are not enough and 301 are, while the scrape limit
  // below accepts exactly 240.
  if (statCloseAll > 300) medCard5 = true;
  if (statPow) medCard6 = true;
  if (statLaser >= 30) medCard7 = true;
  if (statScrape >= 240) medCard8 = true;
  if (statAddNone) medCard9 = true;
  if (statEp1 > 0 || statEp2 > 0 || statEp3 > 0) medCard10 = true;
  // Any recorded finish satisfies the line above, but this needs the value 5, the top difficulty,
  // in at least one episode.
  if (statEp1 == 5 || statEp2 == 5 || statEp3 == 5) medMode2 = true;
  if (statKillsAll >= 3333) medMode4 = true;
  if (statMult > 50) medShip1 = true;
  if (statMult > 100) medShip2 = true;
  medMode1 = true;
}

void GameRoot::addMenu_Medals() {
  inAnyMenu = true;
  playerScore = 0;
  scoreCounter = 0;
  checkMedals();
  menu_Medals = openMenuClip("medalsMenu", "menu_Medals");
  // The table copies the flags, so checkMedals has to run before it is built.
  const std::pair<const char*, bool> pictures[] = {
      {"fade1", medCard1}, {"fade2", medCard2},   {"fade3", medCard3},   {"fade4", medCard4},
      {"fade5", medCard5}, {"fade6", medCard6},   {"fade7", medCard7},   {"fade8", medCard8},
      {"fade9", medCard9}, {"fade10", medCard10}, {"fade22", medMode2},  {"fade24", medMode4},
      {"fade31", medShip1}, {"fade32", medShip2},
  };
  // An unearned picture keeps the frame it opened with.
  for (const auto& [name, earned] : pictures)
    if (earned) menu_Medals->child(name)->gotoAndStop(2);
  menu_Medals->child("back")->onClick([this] { medalsBack_Click(); });
  menu_Medals->child("stats")->onClick([this] { medalsStats_Click(); });
}

void GameRoot::removeMenu_Medals() { closeMenuClip(menu_Medals); }

void GameRoot::medalsBack_Click() {
  // Closing comes first, since it clears inAnyMenu and the menu opened next has to set it again.
  removeMenu_Medals();
  addMenu_Main();
  soundsList.push_back("click");
}

void GameRoot::medalsStats_Click() {
  removeMenu_Medals();
  addMenu_Stats();
  soundsList.push_back("click");
}

void GameRoot::addMenu_Stats() {
  inAnyMenu = true;
  playerScore = 0;
  scoreCounter = 0;
  menu_Stats = openMenuClip("statsMenu", "menu_Stats");
  auto& m = *menu_Stats;
  m.child("kills")->setText(std::to_string(statKillsAll));
  m.child("combo")->setText(std::to_string(statComboAll));
  m.child("mult")->setText("x" + std::to_string(statMult));
  m.child("scrape")->setText(secsText(statScrape));
  m.child("laser")->setText(secsText(statLaser));
  m.child("power")->setText(std::to_string(statAddAll));
  m.child("closekills")->setText(std::to_string(statCloseAll));
  const int best[3] = {statEp1, statEp2, statEp3};
  const bool stillHit[3] = {statHitEp1, statHitEp2, statHitEp3};
  const int bestClean[3] = {statEp1h, statEp2h, statEp3h};
  for (int e = 0; e < 3; ++e) {
    const std::string n = std::to_string(e + 1);
    const char* done = difficultyName(best[e]);
    m.child("ep" + n)->setText(done ? done : "Not Complete");
    // A set hit flag wins over any recorded clean finish. With neither, the box keeps the text it
    // was opened with.
    if (stillHit[e]) {
      m.child("ep" + n + "h")->setText("Not Acheived");
    } else if (const char* clean = difficultyName(bestClean[e])) {
      m.child("ep" + n + "h")->setText(clean);
    }
  }
  m.child("back")->onClick([this] { statsBack_Click(); });
}

void GameRoot::removeMenu_Stats() { closeMenuClip(menu_Stats); }

void GameRoot::statsBack_Click() {
  removeMenu_Stats();
  addMenu_Medals();
  soundsList.push_back("click");
}
