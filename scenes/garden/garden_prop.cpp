/*
 * Turns the names of two touching objects into planting or watering. Each kind has twelve rules,
 * one for its seed bag on the bed and eleven for the can on its numbered spots, and the lists of
 * all three kinds are built together on first use. runGardenRules picks a list by the kind's
 * number and applies the matches to the fields it is handed, so the rules hold no scene objects
 * and scripts of one kind can share them.
 */
#include "scenes/garden/garden_prop.h"

#include <functional>
#include <string>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

using ObjectField = Ref<GameObject> GardenFields::*;

// Pointers to members: a table names the field, and the object is supplied at the call through
// f.*. Index k belongs to kind k + 1.
constexpr std::array<ObjectField, 3> kGroups{&GardenFields::flowercollider1, &GardenFields::flowercollider2,
                                             &GardenFields::flowercollider3};
constexpr std::array<ObjectField, 3> kKindObjects{&GardenFields::beeg1, &GardenFields::beeg2, &GardenFields::beeg3};
constexpr std::array<ObjectField, kGardenFlowers> kFlowers{
    &GardenFields::flower1, &GardenFields::flower2,  &GardenFields::flower3, &GardenFields::flower4,
    &GardenFields::flower5, &GardenFields::flower6,  &GardenFields::flower7, &GardenFields::flower8,
    &GardenFields::flower9, &GardenFields::flower10, &GardenFields::flower11};

constexpr std::string_view kBed = "garden";
constexpr std::string_view kCan = "Waterpot";

// Names are owned here: the watering spots' are built from the kind's prefix.
struct GardenRule {
  std::string own;
  std::string other;
  std::function<void(GardenFields&)> effect;
};

// The chosen kind's group and kind object on, the others off, each set in field order;
// then every flower of the other kinds off. The kind's own flowers stay as they are.
void plant(GardenFields& f, const GardenKind& kind) {
  // For kind 2 the test holds at k = 1 alone, so the second group goes on and the first and third
  // go off.
  for (std::size_t k = 0; k < kGroups.size(); ++k) (f.*kGroups[k])->setActive(k + 1 == kind.number);
  for (std::size_t k = 0; k < kKindObjects.size(); ++k) (f.*kKindObjects[k])->setActive(k + 1 == kind.number);
  // Elements 0 to 10 are used in both arrays, so each must be bound with at least eleven objects.
  for (std::size_t i = 0; i < kGardenFlowers; ++i) f.flowers1[i].setActive(false);
  for (std::size_t i = 0; i < kGardenFlowers; ++i) f.flowers2[i].setActive(false);
}

std::vector<GardenRule> rulesOf(const GardenKind& kind) {
  std::vector<GardenRule> rules;
  // The lambda keeps a reference to the kind, which stays valid because rulesFor passes rows of
  // the static table kGardenKinds.
  rules.push_back({std::string(kind.plantingProp), std::string(kBed), [&kind](GardenFields& f) { plant(f, kind); }});
  // For kind 2, n = 4 pairs the can with "cal4" and switches on flower4.
  for (std::size_t n = 1; n <= kGardenFlowers; ++n)
    rules.push_back({std::string(kCan), std::string(kind.targetPrefix) + std::to_string(n),
                     [flower = kFlowers[n - 1]](GardenFields& f) { (f.*flower)->setActive(true); }});
  return rules;
}

const std::vector<GardenRule>& rulesFor(const GardenKind& kind) {
  static const std::array<std::vector<GardenRule>, kGardenKinds.size()> rules{
      rulesOf(kGardenKinds[0]), rulesOf(kGardenKinds[1]), rulesOf(kGardenKinds[2])};
  // A number outside 1 to 3 makes at() throw; 0 is caught too, as it wraps to a huge index.
  return rules.at(kind.number - 1);
}

}  // namespace

void runGardenRules(GardenFields& fields, const GardenKind& kind, const GameObject& self, const GameObject& other) {
  for (const auto& rule : rulesFor(kind))
    if (contactMatches(self, other, rule.own, rule.other)) rule.effect(fields);
}

}  // namespace farm
