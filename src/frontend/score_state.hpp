#pragma once
// Score, multiplier and money.
#include <cstdint>

struct ScoreState {
  std::uint32_t playerScore = 0;
  int scoreCounter = 0;
  int scoreAdd = 0;
  double scoreMult = 1;
  int displayScore = 0;
  int displayMult = 0;
  int displayMoney = 0;
  int playerMoney = 0;
  int comboTimer = 0;
  int comboCount = 0;
  std::uint32_t corvantide = 0;  // final score of the last game (unsigned like the score it copies)
};
