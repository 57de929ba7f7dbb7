// Passes of subsystems nobody builds this round. Empty on purpose: the game runs without
// bosses, wingmen, specials, strikes, rockets and survival waves until they land.
#include "shell/game_root.hpp"

