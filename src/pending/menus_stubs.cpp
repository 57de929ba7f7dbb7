// Stand-ins for methods menus has not written yet; menus deletes each as it lands.
#include "shell/game_root.hpp"
