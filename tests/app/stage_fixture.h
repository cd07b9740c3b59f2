#pragma once
// A small stage for the scenario runner: fixture scenes in tests/app/fixtures
// built by the real scene loader, with one test script class, played through
// the real game loop.
#include <memory>
#include <sstream>
#include <string>

#include "app/basket_prop.h"
#include "app/headless_system.h"
#include "app/scenario_runner.h"
#include "engine/data/scene_loader.h"
#include "interaction/drag_steps.h"
#include "platform/script_class.h"
#include "shell/ad_layer.h"

namespace farm::testing {

// Dragged onto "goal" it raises its flag and, 1 s later, its "later" object.
// Its click handler serves the stage's buttons.
class StageProp : public DraggableScript {
 public:
  Ref<GameObject> flag;
  Ref<GameObject> later;
  Ref<GameObject> missing;  // left empty in the data on purpose
  RefArray<GameObject> items;

  void onDrag() override { FollowPointer(); }
  void onContact(GameObject& other) override {
    if (other.name() != "goal") return;
    flag->setActive(true);
    invoke("Later", 1.0f);
  }
  void Later() { later->setActive(true); }
  void Click() {
    const std::string& name = ui().pressedControlName();
    if (name == "ad") ads().ShowInterstitial();
    if (name == "link") system().openStoreLink(StoreLink::Developer);
    if (name == "quit") system().quit();
    if (name == "empty") missing->setActive(true);
    if (name == "broken") scenes().loadScene("Broken");
    if (name == "timer") invoke("Later", 1.0f);
  }
};

inline const ScriptClass& stagePropClass() {
  static const ScriptClass cls = ScriptClassBuilder<StageProp>("StageProp")
                                     .draggable()
                                     .field("flag", &StageProp::flag)
                                     .field("later", &StageProp::later)
                                     .field("missing", &StageProp::missing)
                                     .field("items", &StageProp::items)
                                     .method("Later", &StageProp::Later)
                                     .method("Click", &StageProp::Click)
                                     .build();
  return cls;
}

inline std::string fixturesDir() { return std::string(FARM_SOURCE_DIR) + "/tests/app/fixtures"; }
inline std::string assetsDir() { return std::string(FARM_SOURCE_DIR) + "/assets"; }

inline const ScriptRegistry& stageRegistry() {
  static const ScriptRegistry registry = [] {
    ScriptRegistry r;
    r.add(stagePropClass());
    r.add(basketPropClass());
    return r;
  }();
  return registry;
}

// Plays scenario text on the fixture scenes and keeps what it printed.
class Stage {
 public:
  Stage() : loader_(fixturesDir(), assetsDir(), stageRegistry()) {}

  ScenarioResult play(const std::string& text, const std::string& firstScene = "Stage") {
    out.str("");
    log.str("");
    ScenarioEnvironment env(loader_, ads, system);
    env.firstScene = firstScene;
    env.shotsDir = ::testing::TempDir();
    return runScenario(parseScenario(text, "stage.scn"), env, out, log);
  }

  std::ostringstream out;
  std::ostringstream log;
  AdLayer ads;
  HeadlessSystem system;

 private:
  SceneLoader loader_;
};

}  // namespace farm::testing
