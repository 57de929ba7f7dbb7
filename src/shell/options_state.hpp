#pragma once
// Stored options (no screen changes them; they round-trip through the save record).
#include "shell/enums.hpp"

struct OptionsState {
  bool muteS = false;
  bool muteM = false;
  bool blackBg = false;
  bool screenShake = false;
  bool hitBox = false;
  int gameQ = qualityMedium;
  bool oneCol = false;
  bool extraFx = true;
  bool tBullets = false;
  bool autoFire = true;
  bool wingAutoFire = true;
  double mVol = 0;
};
