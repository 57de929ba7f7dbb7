// lumen-drift: the game in a window (src/app/drift.cpp holds the program).
#include <iostream>
#include <string>
#include <vector>

#include "app/drift.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return drift::run(args, std::cout, std::cerr);
}
