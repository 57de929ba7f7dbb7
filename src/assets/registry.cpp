/*
 * Keeps the clip and sound registrars that static objects hand in at start-up and runs them when
 * registerAllClips or registerAllSounds is called.
 */
#include "assets/registry.hpp"
#include <vector>

namespace assets {
namespace {
// Built on first use, so static initialisers in any file find it ready.
std::vector<ClipRegistrar>& clipRegistrars() { static std::vector<ClipRegistrar> v; return v; }
std::vector<SoundRegistrar>& soundRegistrars() { static std::vector<SoundRegistrar> v; return v; }
}  // namespace

AutoClips::AutoClips(ClipRegistrar r) { clipRegistrars().push_back(r); }
AutoSounds::AutoSounds(SoundRegistrar r) { soundRegistrars().push_back(r); }

void registerAllClips(plat::ClipLibrary& lib) {
  for (auto r : clipRegistrars()) r(lib);
}
void registerAllSounds(plat::SoundService& snd) {
  for (auto r : soundRegistrars()) r(snd);
}
}  // namespace assets
