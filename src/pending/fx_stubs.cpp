// Stand-ins for methods fx has not written yet; fx deletes each as it lands.
#include "shell/game_root.hpp"

void GameRoot::playSounds() { soundsList.clear(); }
void GameRoot::loopFx() {}
void GameRoot::spawnFx() {}
void GameRoot::updateHUD() {}
// Until the sound driver lands: leave a stopped channel in every channel field, as start-up
// promises the rest of the game.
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
}
