#pragma once
// The synthesised sounds. Registering them is cached per process; these make them afresh
// (for the synthesis benchmark and the sound tests).
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/sound.hpp"

namespace assets {
using SoundList = std::vector<std::pair<std::string, std::shared_ptr<const plat::PcmSound>>>;
SoundList synthesiseEffectSounds();  // the 17 effects and the beam loop
SoundList synthesiseMusic();         // s_Main, s_Menu, s_Boss
}  // namespace assets
