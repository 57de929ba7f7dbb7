// Empty stand-ins for methods enemies has not written yet; enemies deletes each as it lands.
#include "shell/game_root.hpp"

