#pragma once
// Art and sound register themselves: each assets file declares its registrar with
// LD_REGISTER_CLIPS / LD_REGISTER_SOUNDS, and the game calls registerAll* once.
#include "platform/clip_library.hpp"
#include "platform/sound.hpp"

namespace assets {

using ClipRegistrar = void (*)(plat::ClipLibrary&);
using SoundRegistrar = void (*)(plat::SoundService&);

struct AutoClips { explicit AutoClips(ClipRegistrar r); };
struct AutoSounds { explicit AutoSounds(SoundRegistrar r); };

void registerAllClips(plat::ClipLibrary& lib);
void registerAllSounds(plat::SoundService& snd);

}  // namespace assets

#define LD_REGISTER_CLIPS(fn) static ::assets::AutoClips ld_auto_clips_##fn(fn)
#define LD_REGISTER_SOUNDS(fn) static ::assets::AutoSounds ld_auto_sounds_##fn(fn)
