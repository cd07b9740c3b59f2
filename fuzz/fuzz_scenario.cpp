// libFuzzer: any bytes as a scenario file; every line parses or says why it does not.
#include <string_view>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    farm::parseScenario(text, "fuzzed.scn");
  } catch (const farm::ScenarioParseError& e) {
    if (e.lines().empty()) __builtin_trap();  // refused without a reason
  }
  return 0;
}
