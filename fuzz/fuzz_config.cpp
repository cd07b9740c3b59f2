// libFuzzer: any bytes as both configuration files; faults and notes, never a crash.
#include "engine/data/game_config.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const farm::fuzz::FuzzFolder folder;
  folder.write("config/ads.json", data, size);
  folder.write("config/links.json", data, size);
  const farm::GameConfigLoad load = farm::loadGameConfig(folder.data());
  for (const auto& address : load.config.links.addresses)
    if (!address.empty() && address.rfind("https://", 0) != 0) __builtin_trap();  // only web addresses leave the game
  return 0;
}
