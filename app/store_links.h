#pragma once
#include <optional>
#include <string_view>

#include "platform/services.h"

namespace farm {

// The store links by the role names that configuration and scenarios use:
// "game", "developer", "other1" .. "other4".
std::string_view storeLinkRole(StoreLink link);
std::optional<StoreLink> storeLinkFromRole(std::string_view role);

}  // namespace farm
