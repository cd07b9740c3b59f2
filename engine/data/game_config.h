#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/scene_data_error.h"
#include "platform/services.h"

namespace farm {

// Store page addresses by role (data/config/links.json); empty = no link.
struct StoreLinks {
  std::array<std::string, kStoreLinkRoles.size()> addresses;  // in StoreLink order
  const std::string& address(StoreLink link) const { return addresses[static_cast<std::size_t>(link)]; }
  std::string& address(StoreLink link) { return addresses[static_cast<std::size_t>(link)]; }
};

enum class AdSourceChoice { None, Demo };

// Which source serves each of the three advert slots (data/config/ads.json).
struct AdsConfig {
  AdSourceChoice primary = AdSourceChoice::None;
  AdSourceChoice secondary = AdSourceChoice::None;
  AdSourceChoice third = AdSourceChoice::None;
};

struct GameConfig {
  StoreLinks links;
  AdsConfig ads;
};

// What was read: faults are data mistakes (that value keeps its default);
// notes say a file is missing and its defaults are used.
struct GameConfigLoad {
  GameConfig config;
  std::vector<LoadFault> faults;
  std::vector<std::string> notes;
};

GameConfigLoad loadGameConfig(const std::filesystem::path& dataDir);

// An https address with a host of letters, digits, dots and hyphens, an optional
// port, and after it only letters, digits, -._~:/?#&=+, and %XX escapes (no blanks,
// no controls, no user name before the host): nothing else is handed to the system.
bool isWebAddress(std::string_view address);

}  // namespace farm
