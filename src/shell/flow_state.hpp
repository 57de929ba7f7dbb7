#pragma once
// Flow of a level and a game, and the difficulty factors.
#include "platform/time.hpp"
#include "shell/enums.hpp"

struct FlowState {
  bool gamePaused = true;
  bool gameLoaded = false;
  bool playerDelay = false;  // the touch gate waits for the finger
  bool pausePauseDelay = false;
  int pausePauseDelayTicks = 0;
  bool levelDone = false;
  int levelDoneTicks = 0;
  int gameMode = modeNormal;
  int currentStage = 1;
  int currentLevel = 1;
  bool survivalMode = false;
  int blackGfx = 1;
  int controlMode = 1;
  plat::TimerPtr mainTimer;
};

struct DifficultyState {
  int gameDifficulty = difEasy;
  double difRate = 1;
  double difAmt = 0;
  double difHp = 1;
  double difMoney = 1;
};
