/*
 * Holds a handle for each menu screen, which closeMenuClip resets to null, along with the shop
 * selection, where 99 means no card, and the score-board choice.
 */
#pragma once
// Open menu screens and menu selections.
#include "platform/clip.hpp"

struct MenuState {
  plat::ClipPtr menu_Main;
  plat::ClipPtr menu_Difficulty;
  plat::ClipPtr menu_Extras;
  plat::ClipPtr menu_Ship;
  plat::ClipPtr menu_Level;
  plat::ClipPtr menu_Guide;
  plat::ClipPtr menu_Medals;
  plat::ClipPtr menu_Stats;
  plat::ClipPtr menu_Scores;
  plat::ClipPtr menu_Shop;
  plat::ClipPtr menu_Pause;
  plat::ClipPtr menu_GameOver;
  plat::ClipPtr menu_GameWon;
  plat::ClipPtr menu_End;
  bool inAnyMenu = false;
  bool inMenu_End = false;
  int selectedType = 99;
  int selectedCard = 99;
  int sbMode = 0;
  int sbDiff = 0;
  int sbEp = 0;
  int gameTimeSecs = 0;
  int gameTimeMins = 0;
};
