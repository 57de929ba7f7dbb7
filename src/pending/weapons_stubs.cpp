// Empty stand-ins for methods weapons has not written yet; weapons deletes each as it lands.
#include "shell/game_root.hpp"
