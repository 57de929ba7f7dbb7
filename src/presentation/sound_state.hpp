#pragma once
// Sounds, music channels and their volumes.
#include <string>
#include <vector>

#include "platform/sound.hpp"

// A volume setting of the sound service (pan is always 0 in this game).
struct SoundTransform {
  double volume = 1;
  double pan = 0;
};

struct SoundState {
  std::vector<std::string> soundsList;  // sound names queued this tick
  // Sound assets, by class name (made at start-up in this order).
  std::string snd_Explode = "s_Boom";
  std::string snd_Coin = "s_Coin";
  std::string snd_Pup = "s_Pup";
  std::string snd_eShoot = "s_eShoot";
  std::string snd_pHit = "s_pHit";
  std::string snd_rebound = "s_rebound";
  std::string snd_reboundP = "s_reboundP";
  std::string snd_addOn = "s_powerUp";
  std::string snd_addOff = "s_powerDown";
  std::string snd_Button = "s_Button";
  std::string snd_Tension = "s_Tension";
  std::string snd_NoAdd = "s_NoAdd";
  std::string snd_RocketD = "s_RocketDisable";
  std::string snd_Rocket = "s_Rocket";
  std::string snd_Gun = "s_Gun";
  std::string snd_Mother = "s_Mother";
  std::string snd_Beam = "s_Beam";
  std::string snd_Main = "s_Main";
  std::string snd_Menu = "s_Menu";
  std::string snd_Boss = "s_Boss";
  // Looping channels; start-up leaves a stopped channel in each.
  plat::ChannelPtr chan_Beam;
  plat::ChannelPtr chan_Main;
  plat::ChannelPtr chan_Menu;
  plat::ChannelPtr chan_Boss;
  SoundTransform trans_0{0.3};
  SoundTransform trans_1{0.6};
  SoundTransform trans_2{0.7};
  SoundTransform trans_3{0.8};
  SoundTransform trans_4{0.9};
  SoundTransform trans_7{1.2};
  SoundTransform trans_m{0.6};  // music; made again at each music start
  int sBoomTicks = 0;
  int sCoinTicks = 0;
  int sHitTicks = 0;
  bool mainOnce = false;
  bool menuOnce = false;
  bool bossOnce = false;
  bool beamOnce = false;
  int mainMusicPos = 0;
  int bossMusicPos = 0;
  int menuMusicPos = 0;
};
