// libFuzzer: any bytes as a scene file. The loader must answer with faults or a
// scene that plays; never a crash, a hang or a sanitizer report.
#include "scene_play.h"

namespace {
const farm::fuzz::FuzzFolder& folder() {
  static const farm::fuzz::FuzzFolder f;
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folder().write("scenes/Fuzzed.json", data, size);
  farm::fuzz::checkAndPlay(folder(), "Fuzzed");
  return 0;
}
