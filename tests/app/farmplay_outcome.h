#pragma once
// The game's command line run in-process: its exit code and what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "app/farmplay.h"

namespace farm::testing {

struct Outcome {
  int code;
  std::string out, err;
};

inline Outcome farmplay(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = runFarmplay(args, "farmplay", out, err);
  return {code, out.str(), err.str()};
}

}  // namespace farm::testing
