// The five activity scripts as scene data sees them: the six shared control fields,
// declared in one order in each, and the three shared methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/cow/cow_scene.h"
#include "scenes/fishing/fish_scene.h"
#include "scenes/garden/beeg2.h"
#include "scenes/hen/hen_scene.h"
#include "scenes/sheep/sheep_scene.h"

namespace farm {
namespace {

const ScriptClass& (*const kActivityClasses[])() = {cowSceneClass, sheepSceneClass, henSceneClass, fishSceneClass,
                                                    beeg2Class};

const std::vector<std::string> kShared{"popup", "popup1", "sound", "musicOff", "volume", "layer"};

TEST(ActivityScriptFields, EachDeclaresTheSixSharedFieldsInTheirOrder) {
  for (auto cls : kActivityClasses) {
    const ScriptClass& c = cls();
    std::vector<std::string> shared;
    for (const FieldInfo& field : c.fields)
      if (std::find(kShared.begin(), kShared.end(), field.name) != kShared.end()) shared.push_back(field.name);
    EXPECT_EQ(shared, kShared) << c.name;
    for (const char* method : {"OnBtnSetting", "OnBackKeyPressed", "SceneGetTrue"})
      EXPECT_NE(c.method(method), nullptr) << c.name << "." << method;
  }
}

}  // namespace
}  // namespace farm
