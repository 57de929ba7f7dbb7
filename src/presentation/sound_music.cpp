// The sound driver: plays the queued sound names with their throttles and volumes, and keeps
// the menu, level and boss music and the strike's beam loop running in the right state.
#include <cmath>
#include <string>

#include "shell/game_root.hpp"

namespace {

enum Throttle { noThrottle, explosions, pickups, rebounds };

struct SoundRow {
  const char* text;
  std::string SoundState::*asset;
  double startMs;
  double volume;       // music on
  double volumeMuted;  // music off
  Throttle group;
};

// Fixed volumes, by the name queued.
constexpr SoundRow kSounds[] = {
    {"boom", &SoundState::snd_Explode, 50, 0.8, 0.6, explosions},
    {"boomq", &SoundState::snd_Explode, 50, 0.6, 0.3, explosions},
    {"pup", &SoundState::snd_Pup, 150, 0.9, 0.7, pickups},
    {"coin", &SoundState::snd_Coin, 0, 0.7, 0.7, pickups},
    {"eshoot", &SoundState::snd_eShoot, 0, 0.3, 0.3, noThrottle},
    {"phit", &SoundState::snd_pHit, 0, 0.8, 0.8, noThrottle},
    {"phitP", &SoundState::snd_reboundP, 0, 0.6, 0.6, rebounds},
    {"eshit", &SoundState::snd_rebound, 0, 0.3, 0.3, rebounds},
    {"addon", &SoundState::snd_addOn, 0, 0.7, 0.7, noThrottle},
    {"addoff", &SoundState::snd_addOff, 0, 0.7, 0.7, noThrottle},
    {"noadd", &SoundState::snd_NoAdd, 0, 0.7, 0.7, noThrottle},
    {"tense", &SoundState::snd_Tension, 0, 0.7, 0.7, noThrottle},
    {"click", &SoundState::snd_Button, 0, 0.7, 0.7, noThrottle},
    {"rocketoff", &SoundState::snd_RocketD, 0, 0.8, 0.8, noThrottle},
    {"rocket", &SoundState::snd_Rocket, 0, 0.8, 0.7, noThrottle},
    {"pgun", &SoundState::snd_Gun, 0, 0.6, 0.3, noThrottle},
    {"mother", &SoundState::snd_Mother, 0, 0.3, 0.3, noThrottle},
};

const SoundRow* findSound(const std::string& text) {
  for (const auto& row : kSounds)
    if (text == row.text) return &row;
  return nullptr;
}

constexpr int kMusicLoops = 999;
constexpr double kBeamStartMs = 300;

void stopChannel(const plat::ChannelPtr& ch) {
  if (ch) ch->stop();
}

// A stored offset can hold anything; the music plays between silent and full, and a value
// that is not a number counts as silent. The stored value itself is left alone.
double musicVolume(double mVolOffset) {
  double v = 0.5 + mVolOffset;
  if (std::isnan(v)) return 0;
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

}  // namespace

void GameRoot::setupSounds() {
  auto prime = [this](const std::string& name) {
    auto ch = pf.sound.play(name, 0, 9999, 1);
    ch->stop();
    return ch;
  };
  chan_Beam = prime(snd_Beam);
  mainMusicPos = bossMusicPos = menuMusicPos = 0;
  chan_Main = prime(snd_Main);
  chan_Menu = prime(snd_Menu);
  chan_Boss = prime(snd_Boss);
  trans_m = {0.6};
  trans_0 = {0.3};
  trans_1 = {0.6};
  trans_2 = {0.7};
  trans_3 = {0.8};
  trans_4 = {0.9};
  trans_7 = {1.2};
}

void GameRoot::startMusic(int track) {
  trans_m = {musicVolume(mVol)};
  if (muteM) return;
  switch (track) {
    case 0: chan_Main = pf.sound.play(snd_Main, mainMusicPos, kMusicLoops, trans_m.volume); break;
    case 1: chan_Boss = pf.sound.play(snd_Boss, bossMusicPos, kMusicLoops, trans_m.volume); break;
    default: chan_Menu = pf.sound.play(snd_Menu, menuMusicPos, kMusicLoops, trans_m.volume); break;
  }
}

void GameRoot::playSounds() {
  // Self-playing clips (the title animation) read the effects switch from their ancestors.
  pf.stage.root()->props["muteS"] = muteS ? 1 : 0;
  // Effects, with one sound per throttle group every other tick at most.
  if (!muteS) {
    int* counters[] = {&sBoomTicks, &sCoinTicks, &sHitTicks};
    for (int* c : counters) {
      *c -= 1;
      if (*c < 2) *c = 0;
    }
    for (const auto& text : soundsList) {
      const SoundRow* row = findSound(text);
      if (!row) continue;
      int* counter = row->group == explosions ? &sBoomTicks
                     : row->group == pickups  ? &sCoinTicks
                     : row->group == rebounds ? &sHitTicks
                                              : nullptr;
      if (counter) {
        if (*counter >= 2) continue;
        *counter = 3;
      }
      pf.sound.play(this->*(row->asset), row->startMs, 1, muteM ? row->volumeMuted : row->volume);
    }
  }
  // This tick's requests are spent, played or dropped: none wait for the next.
  soundsList.clear();

  // Starting the track the screen calls for (the menu's at the tally and in menus, the boss's
  // once the boss is ready to fight, the level's otherwise) and the beam strike's hum.
  if (!gamePaused) {
    if (inMenu_End) {
      if (!menuOnce) {
        menuOnce = true;
        startMusic(2);
      }
      stopChannel(chan_Boss);
      stopChannel(chan_Main);
      bossOnce = mainOnce = false;
    } else {
      if (addActive && addType == addStrike && (playerType == shipBeam || playerType == shipBlackHole) && !beamOnce) {
        beamOnce = true;
        chan_Beam = pf.sound.play(snd_Beam, kBeamStartMs, kMusicLoops, trans_7.volume);
      }
      if (bossMode && endBoss) {
        // The level track plays on through the entrance.
        if ((bossTicks > 400 || bossReady) && !bossOnce) {
          bossOnce = true;
          startMusic(1);
          stopChannel(chan_Main);
          stopChannel(chan_Menu);
          mainOnce = menuOnce = false;
        }
      } else if (!mainOnce) {
        mainOnce = true;
        startMusic(0);
        stopChannel(chan_Boss);
        stopChannel(chan_Menu);
        bossOnce = menuOnce = false;
      }
    }
  } else if (inAnyMenu && !menuOnce) {
    menuOnce = true;
    startMusic(2);
    stopChannel(chan_Boss);
    stopChannel(chan_Main);
    bossOnce = mainOnce = false;
  }

  // Stopping what is muted, paused or no longer on screen.
  if (muteM) {
    stopChannel(chan_Main);
    stopChannel(chan_Boss);
    stopChannel(chan_Menu);
    mainOnce = bossOnce = menuOnce = false;
  }
  if (muteS) {
    stopChannel(chan_Beam);
    beamOnce = false;
  }
  if (gamePaused) {
    stopChannel(chan_Beam);
    stopChannel(chan_Main);
    stopChannel(chan_Boss);
    beamOnce = mainOnce = bossOnce = false;
  }
  if (!inAnyMenu) {
    stopChannel(chan_Menu);
    menuOnce = false;
  }
  if (!addActive || (playerType == shipBlackHole && allyTicks > 110)) {
    stopChannel(chan_Beam);
    beamOnce = false;
  }
}
