#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/script_catalogue.h"

namespace farm {
namespace {

TEST(ScriptCatalogue, HasEveryFamilyOnceEach) {
  const ScriptRegistry registry = makeScriptRegistry();
  for (const char* name : {"MainScene", "SelectionScene", "CowScene", "SheepScene", "HENSCENE", "FishScene", "BEEG2"})
    EXPECT_NE(registry.find(name), nullptr) << name;
  std::set<std::string> seen;
  for (const auto& cls : registry.classes()) EXPECT_TRUE(seen.insert(cls->name).second) << "twice: " << cls->name;
}

// Scene data names these classes; a class left out of the catalogue would leave its props dead.
TEST(ScriptCatalogue, HoldsTheSixteenClassesSceneDataNames) {
  const std::set<std::string> expected{
      "MainScene", "SelectionScene", "SheepScene", "Wool",  "HENSCENE", "FishScene",    "Fish1",      "BEEG1",
      "BEEG2",     "BEEG3",          "Drag",       "Piano", "CowScene", "Characterbtn", "Characters", "Characters1"};
  const ScriptRegistry registry = makeScriptRegistry();
  std::set<std::string> registered;
  for (const auto& cls : registry.classes()) registered.insert(cls->name);
  EXPECT_EQ(registered, expected);
}

// A class is made when a scene first names it, by the name the catalogue gives it: that name must
// be the one it is made with.
TEST(ScriptCatalogue, EachClassIsFoundByTheNameItIsMadeWith) {
  const ScriptRegistry registry = makeScriptRegistry();
  for (const ScriptClass* cls : registry.classes()) {
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(registry.find(cls->name), cls) << cls->name;
  }
}

}  // namespace
}  // namespace farm
