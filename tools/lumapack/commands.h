// The builder's commands, callable from tests as from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumagrove::lumapack {

// Runs `lumapack ARGUMENTS...`; returns the exit status.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

}  // namespace lumagrove::lumapack
