// lumapack: builds, inspects and unpacks packaged screen savers.
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
  return lumagrove::lumapack::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
