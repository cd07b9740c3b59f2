// libFuzzer: any bytes as a prefab, placed under a scaled root as the scenes place theirs.
#include "scene_play.h"

namespace {
const farm::fuzz::FuzzFolder& folder() {
  static const farm::fuzz::FuzzFolder f;
  return f;
}
constexpr const char* kPlacing = R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [
    { "name": "placed", "prefab": "fuzzed" }, { "name": "again", "prefab": "fuzzed", "position": [300, 0] } ] } ] })";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folder().write("scenes/Placing.json", kPlacing);
  folder().write("prefabs/fuzzed.json", data, size);
  farm::fuzz::checkAndPlay(folder(), "Placing");
  return 0;
}
