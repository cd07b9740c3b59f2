/*
 * Maps store links to role names and back through one table, so both directions agree and a new
 * link needs one new row.
 */
#include "app/store_links.h"

#include <array>
#include <utility>

namespace farm {
namespace {

constexpr std::array<std::pair<StoreLink, std::string_view>, 6> kRoles{{
    {StoreLink::Game, "game"},
    {StoreLink::Developer, "developer"},
    {StoreLink::OtherGame1, "other1"},
    {StoreLink::OtherGame2, "other2"},
    {StoreLink::OtherGame3, "other3"},
    {StoreLink::OtherGame4, "other4"},
}};

}  // namespace

std::string_view storeLinkRole(StoreLink link) {
  for (auto [l, role] : kRoles)
    if (l == link) return role;
  // A link without a row gets this mark, which does not convert back to a link.
  return "?";
}

std::optional<StoreLink> storeLinkFromRole(std::string_view role) {
  for (auto [l, r] : kRoles)
    if (r == role) return l;
  return std::nullopt;
}

}  // namespace farm
