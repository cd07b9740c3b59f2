// farmplay: see app/farmplay.h for what it runs.
#include <iostream>
#include <string>
#include <vector>

#include "app/allocator_tuning.h"
#include "app/farmplay.h"

int main(int argc, char** argv) {
  farm::tuneAllocator();
  return farm::runFarmplay(std::vector<std::string>(argv + 1, argv + argc), argv[0], std::cout, std::cerr);
}
