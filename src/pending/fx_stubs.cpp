// Stand-ins for methods fx has not written yet; fx deletes each as it lands.
#include "shell/game_root.hpp"
