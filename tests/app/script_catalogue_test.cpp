#include <set>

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

}  // namespace
}  // namespace farm
