// lumen-sim: the game without a window (src/app/sim.cpp holds the program).
#include <iostream>
#include <string>
#include <vector>

#include "app/sim.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return sim::run(args, std::cin, std::cout, std::cerr);
}
