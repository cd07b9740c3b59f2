// The controls every activity scene shares, checked on the real scene data of all six:
// each scene places the controls prefab as "control buttons" and carries its activity
// script on "controls". The bindings are read from the data, and every control is played
// through the real input path, so a field bound to the wrong object in any one scene
// shows up as that scene's failure.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/scenario_runner.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr const char* kChain = "ShowInterstitialChain";

struct ActivityScene {
  std::string_view name;
  std::string_view reloads;
  const char* homeAdvert;
  const char* reloadAdvert;
};

const ActivityScene kScenes[] = {
    {"CowScene", "CowScene", kChain, kChain},
    {"HorseScene", "CowScene", kChain, kChain},
    {"SheepScene", "SheepScene", kChain, kChain},
    {"HenScene", "HenScene", kChain, kChain},
    {"FishingScene", "FishingScene", kChain, kChain},
    {"PLantScene", "PLantScene", "ShowInterstitial", "ShowRewardedVideo"},
};

// The six shared fields and the object of the controls prefab each is bound to, by its path
// under "control buttons".
struct ControlField {
  const char* field;
  const char* object;
};
const ControlField kControlFields[] = {{"popup", "popup"},         {"popup1", "popup1"},
                                       {"sound", "music"},         {"musicOff", "popup/musicOff"},
                                       {"volume", "popup/volume"}, {"layer", "layer"}};

struct Control {
  const char* what;
  // Scenario text. {popup1} and the other field names stand for their objects, {yes} and the
  // other button names for the button of that name under "control buttons"; {scene},
  // {reloads}, {homeAdvert} and {reloadAdvert} come from the scene's row.
  const char* play;
};

const Control kControls[] = {
    {"back key and popup1", R"(
android off
backkey down
backkey up
expect inactive "{popup1}"
android on
backkey down
expect active "{popup1}"
wait 0.1
backkey up
expect active "{popup1}"
expect scene "{scene}"
expect advert none
)"},
    {"no and yes", R"(
android on
backkey down
backkey up
tap "{no}"
expect inactive "{popup1}"
expect scene "{scene}"
backkey down
backkey up
tap "{yes}"
wait 0.1
expect scene "Selection Scene"
expect advert none
)"},
    {"setting and cross", R"(
expect inactive "{popup}"
tap "{setting}"
expect active "{popup}"
tap "{cross}"
expect inactive "{popup}"
expect advert none
)"},
    {"music switches", R"(
wait 0.1
expect active "{sound}"
expect playing "{sound}"
expect inactive "{musicOff}"
tap "{setting}"
tap "{music on}"
expect inactive "{sound}"
expect stopped "{sound}"
expect active "{musicOff}"
wait 0.5
expect stopped "{sound}"
tap "{music off}"
expect active "{sound}"
expect playing "{sound}"
expect inactive "{musicOff}"
)"},
    {"volume switches", R"(
tap "{setting}"
expect active "{volume}"
tap "{volume off}"
expect inactive "{volume}"
tap "{volume on}"
expect active "{volume}"
expect active "{sound}"
)"},
    {"home and layer", R"(
expect inactive "{layer}"
tap "{home}"
expect active "{layer}"
expect advert {homeAdvert}
wait 1.9
expect scene "{scene}"
wait 0.2
expect scene "Selection Scene"
)"},
    {"reload", R"(
tap "{reload}"
expect advert {reloadAdvert}
wait 0.1
expect scene "{reloads}"
expect inactive "{layer}"
)"},
};

const GameObject* findUnder(const GameObject& under, std::string_view name) {
  if (under.name() == name) return &under;
  for (const GameObject* child : under.children())
    if (const GameObject* found = findUnder(*child, name)) return found;
  return nullptr;
}

// Fills in the placeholders of a control's text for one scene.
std::string expand(const std::string& text, const ActivityScene& scene, const GameObject& buttons) {
  const std::pair<std::string_view, std::string_view> row[] = {{"scene", scene.name},
                                                               {"reloads", scene.reloads},
                                                               {"homeAdvert", scene.homeAdvert},
                                                               {"reloadAdvert", scene.reloadAdvert}};
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t open = text.find('{', at);
    out += text.substr(at, open == std::string::npos ? std::string::npos : open - at);
    if (open == std::string::npos) return out;
    const std::size_t close = text.find('}', open);
    const std::string key = text.substr(open + 1, close - open - 1);
    std::string value;
    for (const auto& [k, v] : row)
      if (k == key) value = v;
    for (const ControlField& f : kControlFields)
      if (key == f.field) value = buttons.path() + "/" + f.object;
    if (value.empty())
      if (const GameObject* button = findUnder(buttons, key)) value = button->path();
    EXPECT_FALSE(value.empty()) << scene.name << ": nothing under " << buttons.path() << " is called \"" << key << '"';
    out += value;
    at = close + 1;
  }
}

class SharedControls : public ::testing::Test {
 protected:
  SharedControls()
      : session({kSource / "data", kSource / "assets"}, [this](const std::string& l) { log.push_back(l); }, {}) {}

  // The scene as it starts, for reading its data.
  std::unique_ptr<Game> start(std::string_view scene) {
    auto game = std::make_unique<Game>(session.scenes(), session.ads(), system, GameOptions{},
                                       [this](const std::string& l) { log.push_back(l); });
    game->start(scene);
    return game;
  }

  std::vector<std::string> log;
  GameSession session;
  HeadlessSystem system;
};

const Script* activityScript(const GameObject& controls) {
  return controls.scripts().empty() ? nullptr : controls.scripts().front().get();
}

TEST_F(SharedControls, EveryActivitySceneBindsThemToItsControlButtons) {
  for (const ActivityScene& s : kScenes) {
    SCOPED_TRACE(std::string(s.name));
    auto game = start(s.name);
    GameObject* buttons = game->scene().find("control buttons");
    GameObject* controls = game->scene().find("controls");
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(controls, nullptr);
    const Script* script = activityScript(*controls);
    ASSERT_NE(script, nullptr) << "no activity script on \"controls\"";
    const ScriptClass& cls = script->scriptClass();
    for (const ControlField& f : kControlFields) {
      const FieldInfo* info = cls.field(f.field);
      ASSERT_NE(info, nullptr) << cls.name << "." << f.field;
      const auto bound = info->objects(*script);
      ASSERT_EQ(bound.size(), 1u) << cls.name << "." << f.field;
      ASSERT_NE(bound[0], nullptr) << cls.name << "." << f.field << " is empty";
      EXPECT_EQ(bound[0]->path(), buttons->path() + "/" + f.object) << cls.name << "." << f.field;
    }
    // Every instance polls the back key, so every one must open this scene's exit popup.
    const FieldInfo* popup1 = cls.field("popup1");
    const GameObject* exitPopup = popup1->objects(*script).front();
    int instances = 0;
    game->scene().forEachInHierarchy([&](GameObject& o) {
      for (const auto& other : o.scripts()) {
        if (&other->scriptClass() != &cls) continue;
        ++instances;
        const auto bound = popup1->objects(*other);
        EXPECT_TRUE(bound.size() == 1 && bound[0] == exitPopup)
            << cls.name << " on " << o.path() << ": its popup1 is not the exit popup of \"control buttons\"";
      }
    });
    EXPECT_GE(instances, 1);
  }
  for (const auto& line : log) ADD_FAILURE() << line;
}

TEST_F(SharedControls, EachControlDoesItsWorkInEveryActivityScene) {
  for (const ActivityScene& s : kScenes) {
    auto game = start(s.name);
    const GameObject* buttons = game->scene().find("control buttons");
    ASSERT_NE(buttons, nullptr) << s.name;
    for (const Control& control : kControls) {
      const std::string text = expand("scene \"{scene}\"\n" + std::string(control.play), s, *buttons);
      const std::string file = std::string(s.name) + ", " + control.what;
      ScenarioEnvironment env(session.scenes(), session.ads(), system);
      env.shotsDir = ::testing::TempDir();
      std::ostringstream out, gameLog;
      const ScenarioResult r = runScenario(parseScenario(text, file), env, out, gameLog);
      EXPECT_EQ(r.failures, 0) << out.str() << gameLog.str();
      EXPECT_FALSE(r.stopped) << out.str();
    }
  }
}

}  // namespace
}  // namespace farm
