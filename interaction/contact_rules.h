#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/game_object.h"

namespace farm {

// A contact rule is a pair of exact, case-sensitive names: the script's own
// object and the other party. The other name is read only when the own one matches.
inline bool contactMatches(const GameObject& self, const GameObject& other, std::string_view ownName,
                           std::string_view otherName) {
  return self.name() == ownName && other.name() == otherName;
}

// A rule's effect acts on the script alone, or (`onOther`) on the object touched as well.
template <class S>
struct ContactRule {
  ContactRule(std::string_view ownName, std::string_view otherName, std::function<void(S&)> e)
      : own(ownName), other(otherName), effect(std::move(e)) {}
  ContactRule(std::string_view ownName, std::string_view otherName, std::function<void(S&, GameObject&)> e)
      : own(ownName), other(otherName), onOther(std::move(e)) {}

  std::string_view own;
  std::string_view other;
  std::function<void(S&)> effect;
  std::function<void(S&, GameObject&)> onOther;
};

// Tests every rule in order and runs every one that matches: no rule ends the handler.
template <class S>
void runContactRules(S& script, GameObject& other, std::span<const ContactRule<S>> rules) {
  for (const auto& rule : rules) {
    if (!contactMatches(script.gameObject(), other, rule.own, rule.other)) continue;
    if (rule.effect) rule.effect(script);
    if (rule.onOther) rule.onOther(script, other);
  }
}

}  // namespace farm
