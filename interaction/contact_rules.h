#pragma once
#include <functional>
#include <span>
#include <string_view>

#include "platform/game_object.h"

namespace farm {

// A contact rule is a pair of exact, case-sensitive names: the script's own
// object and the other party. The other name is read only when the own one matches.
inline bool contactMatches(const GameObject& self, const GameObject& other, std::string_view ownName,
                           std::string_view otherName) {
  return self.name() == ownName && other.name() == otherName;
}

template <class S>
struct ContactRule {
  std::string_view own;
  std::string_view other;
  std::function<void(S&)> effect;
};

// Tests every rule in order and runs every one that matches: no rule ends the handler.
template <class S>
void runContactRules(S& script, const GameObject& other, std::span<const ContactRule<S>> rules) {
  for (const auto& rule : rules)
    if (contactMatches(script.gameObject(), other, rule.own, rule.other)) rule.effect(script);
}

}  // namespace farm
