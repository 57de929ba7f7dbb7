// The level-end sequence: the tally screen counted up under the still-running level, the
// difficulty factor, the lifetime statistics and the way on by game mode.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "shell/game_root.hpp"

namespace {

// All three are values of levelDoneTicks. The screen opens at 55, the figures are written one by
// one up to 200, the finished tally stays until 290, and 291 leaves the level.
constexpr int kTallyOpens = 55;
constexpr int kTallyCounted = 200;
constexpr int kWayOn = 291;

}  // namespace

void GameRoot::addMenu_End() {
  admobad.setVisibility(true);
  inAnyMenu = true;
  inMenu_End = true;
  menu_End = pf.library.create("endMenu");
  menu_End->name = "menu_End";
  menu_End->x = 0;
  menu_End->y = 0;
  pf.stage.root()->addChild(menu_End);
  gameTimeSecs = 0;
  gameTimeMins = 0;
  gameTimeTicks = 0;
  rateBox.onFinishedLevel();
}

// Does no harm with no screen open. clearGame calls it only while inMenu_End is set, so a close
// here makes that later call unnecessary.
void GameRoot::removeMenu_End() {
  inAnyMenu = false;
  inMenu_End = false;
  if (menu_End) menu_End->removeFromParent();
  menu_End.reset();
}

// Multiplies playerScore in place and returns the label for the tally, so it must run once per
// level; endOfLevel calls it at tick 100 only. Fractions are dropped: 1005 on medium gives 1105.5,
// stored as 1105. Easy, or an unknown difficulty, leaves the score alone.
std::string GameRoot::applyDifficultyFactor() {
  double factor = 1;
  const char* text = "x1.0";
  switch (gameDifficulty) {
    case difMedium: factor = 1.1; text = "x1.1"; break;
    case difHard: factor = 1.3; text = "x1.3"; break;
    case difIntense: factor = 1.6; text = "x1.6"; break;
    case difQuorvel: factor = 2; text = "x2.0"; break;
    default: return text;
  }
  // Compounded over a long game the product outgrows 32 bits: hold it at the top.
  const double product = std::floor(static_cast<double>(playerScore) * factor);
  // The limit is tested while the product is still a double, because converting an out-of-range
  // double to an integer is undefined.
  constexpr double top = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
  playerScore = product >= top ? std::numeric_limits<std::uint32_t>::max()
                               : static_cast<std::uint32_t>(static_cast<std::uint64_t>(product));
  return text;
}

// Only the table index is clamped to 1..3; gameDifficulty takes the episode number as it is, so
// episodes 1, 2 and 3 play as easy, medium and hard.
void GameRoot::applyEnduranceDifficulty(int episode) {
  const DifficultyRow& row = diffData[static_cast<std::size_t>(std::clamp(episode, 1, 3))];
  difRate = row.difRate;
  difAmt = row.difAmt;
  difHp = row.difHp;
  gameDifficulty = episode;
}

// Each call is one tick of the sequence, and levelDoneTicks alone decides which stage runs.
void GameRoot::endOfLevel() {
  ++levelDoneTicks;
  delayAddOn = 0;
  const plat::ClipPtr& display = pf.stage.root();

  if (levelDoneTicks <= 60) {
    if (levelDoneTicks != kTallyOpens) return;
    checkMedals();
    shakeTicks = 0;
    addMenu_End();
    for (const char* f : {"scoreText", "difText", "coinText", "enemyText", "comboText", "multText"})
      menu_End->child(f)->setText("");
    menu_End->alpha = 0;
    // Jumps over the rest of the opening range, so the next call counts 62 and begins the fade. At
    // 0.03 a tick the screen is opaque by tick 95.
    levelDoneTicks = 61;
    return;
  }

  // The clean-up may have closed the screen already; the count then writes nowhere.
  auto field = [this](const char* name, const std::string& text) {
    if (menu_End) menu_End->child(name)->setText(text);
  };

  if (levelDoneTicks <= kTallyCounted) {
    if (menu_End) menu_End->alpha = std::min(1.0, menu_End->alpha + 0.03);
    // The tally shakes whatever the stored option says.
    --shakeTicks;
    // A figure sets shakeTicks to 3 and the decrement comes first, so the display shakes for two
    // ticks and is put back on the third: a figure at 80 shakes 81 and 82, and 83 restores the
    // origin.
    if (shakeTicks > 0) {
      double dx = pf.random.spread(9);
      double dy = pf.random.spread(9);
      display->x = std::clamp(dx, -4.0, 4.0);
      display->y = std::clamp(dy, -4.0, 4.0);
    } else {
      shakeTicks = 0;
      display->x = 0;
      display->y = 0;
    }
    bool counted = true;
    switch (levelDoneTicks) {
      case 80: field("scoreText", std::to_string(playerScore)); break;
      // The plain score has been showing since tick 80; now the factor is applied and the raised
      // score replaces it. Points that arrive after this tick are not multiplied.
      case 100:
        field("difText", applyDifficultyFactor());
        field("scoreText", std::to_string(playerScore));
        break;
      case 120: field("coinText", std::to_string(playerMoney)); break;
      case 140: field("enemyText", std::to_string(statKillsLevel)); break;
      case 160: field("comboText", std::to_string(statComboLevel)); break;
      case 180: field("multText", "x" + std::to_string(displayMult)); break;
      default: counted = false; break;
    }
    if (counted) {
      shakeTicks = 3;
      soundsList.emplace_back("boom");
    }
    weaponsOff = true;
    return;
  }

  if (levelDoneTicks < kWayOn) {
    // Pick-ups still land and pending points still reach the score under the tally.
    field("coinText", std::to_string(playerMoney));
    field("scoreText", std::to_string(playerScore));
    return;
  }

  levelEndWayOn();
}

// The level's statistics must be folded into the game and lifetime ones before clearGame, which
// zeroes them through resetStatsLevel; newGame does the same to the game's.
void GameRoot::levelEndWayOn() {
  removeMenu_End();
  const bool normal = gameMode == modeNormal;
  if (normal) {
    statComboGame = std::max(statComboGame, statComboLevel);
    statComboAll = std::max(statComboAll, statComboGame);
    if (statPowers >= 200) statPow = true;
    addHeld(statKillsAll, statKillsLevel);
    // Kept as a whole number rounded up, so a multiplier of 2.3 is recorded as 3.
    if (scoreMult > statMult) statMult = toIntHeld(std::ceil(scoreMult));
  }

  if (currentLevel >= 5) {
    if (normal) {
      // The last level's specials count for the game but not for the lifetime total.
      addHeld(statAddGame, statAddLevel);
      if (statAddLevel == 0) statAddNone = true;
    }
    if (gameMode == modeEndurance) {
      if (currentStage >= 3) {
        currentLevel = 1;
        clearGame();
        newGame();
        addMenu_GameWon();
      } else {
        // currentLevel stays at 5 here, since endurance still has level 5 of the remaining
        // episodes to play.
        currentStage += 1;
        clearGame();
        addMenu_Shop();
        applyEnduranceDifficulty(currentStage);
      }
    } else {
      if (normal) {
        int* ep = &statEp1;
        int* epH = &statEp1h;
        bool* hitEp = &statHitEp1;
        if (currentStage == 2) {
          ep = &statEp2;
          epH = &statEp2h;
          hitEp = &statHitEp2;
        } else if (currentStage != 1) {
          ep = &statEp3;
          epH = &statEp3h;
          hitEp = &statHitEp3;
        }
        // The no-hit record needs a whole game without a hit, while the plain record below counts
        // any finish. Both keep the highest difficulty reached.
        if (!statHitGame) {
          *hitEp = false;
          *epH = std::max(*epH, gameDifficulty);
        }
        *ep = std::max(*ep, gameDifficulty);
        if (!statHitEp1 && !statHitEp2 && !statHitEp3) statHitAllEps = false;
      }
      currentLevel = 1;
      clearGame();
      newGame();
      addMenu_GameWon();
    }
  } else {
    if (normal) {
      addHeld(statAddGame, statAddLevel);
      addHeld(statAddAll, statAddLevel);
      if (statAddLevel == 0) statAddNone = true;
      if (!statHitLevel) addHeld(statHitTimes, 1);
    }
    if (gameMode == modeEndurance) {
      // Level 1 of each episode, then level 2 of each, and so on.
      if (currentStage >= 3) {
        // After episode 3 of level 1 comes episode 1 of level 2, and the difficulty drops back to
        // the first row with it.
        currentStage = 1;
        currentLevel += 1;
      } else {
        currentStage += 1;
      }
      applyEnduranceDifficulty(currentStage);
    } else {
      currentLevel += 1;
    }
    clearGame();
    if (gameMode == modeArcade) {
      autoShop();
      loadGame();
    } else {
      addMenu_Shop();
    }
  }

  // In arcade mode loadGame has already run, and these flags match what it leaves. playerDelay is
  // not touched, so the new level's touch gate stays up.
  gamePaused = true;
  gameLoaded = false;
  levelDone = false;
  levelDoneTicks = 0;
}
