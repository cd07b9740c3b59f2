#pragma once
// A whole Game on scenes built in code: a provider that runs a builder per
// scene name, recording scripts, and fakes for the advert layer and the system.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "platform/script_class.h"
#include "support/script_fixture.h"

namespace farm::testing {

// What handlers did, in order: "tag:handler".
struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& line) { lines.push_back(line); }
  void clear() { lines.clear(); }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// A script that notes every handler and can be given extra steps per handler.
class Probe : public Script {
 public:
  Journal* journal = nullptr;
  Ref<GameObject> target;
  std::function<void(Probe&)> onStart, onUpdate, onDragStep, onEndDragStep, onPing;
  std::function<void(Probe&, GameObject&)> onContactStep;

  void start() override { step("start", onStart); }
  void update() override { step("update", onUpdate); }
  void onDrag() override { step("drag", onDragStep); }
  void onEndDrag() override { step("endDrag", onEndDragStep); }
  void onContact(GameObject& other) override {
    note("contact " + other.name());
    if (onContactStep) onContactStep(*this, other);
  }
  void Ping() { step("Ping", onPing); }
  void Pong() { note("Pong"); }
  void UseTarget() {
    note("UseTarget");
    target->setActive(false);
    note("UseTarget after");
  }

  // The protected platform, for test steps.
  void later(std::string_view method, float seconds) { invoke(method, seconds); }
  void load(std::string_view scene) { scenes().loadScene(scene); }
  glm::vec2 pointer() const { return input().pointerPosition(); }
  const std::string& pressedName() const { return ui().pressedControlName(); }
  // The prop's pivot under the pointer, at depth 100 in front of the camera.
  void followPointer() {
    const glm::vec2 p = input().pointerPosition();
    gameObject().setPosition(camera().screenToWorld({p.x, p.y, 100.0f}));
  }

  void note(const std::string& what) {
    if (journal) journal->add(gameObject().name() + ":" + what);
  }

 private:
  void step(const std::string& what, const std::function<void(Probe&)>& extra) {
    note(what);
    if (extra) extra(*this);
  }
};

template <class S>
ScriptClassBuilder<S> probeMethods(ScriptClassBuilder<S> b) {
  return std::move(b.field("target", static_cast<Ref<GameObject> S::*>(&S::target))
                       .method("Ping", &S::Ping)
                       .method("Pong", &S::Pong)
                       .method("UseTarget", &S::UseTarget));
}

inline const ScriptClass& probeClass() {
  static const ScriptClass cls = probeMethods(ScriptClassBuilder<Probe>("Probe")).build();
  return cls;
}

// The same, taking drags.
class DragProbe : public Probe {};
inline const ScriptClass& dragProbeClass() {
  static const ScriptClass cls = probeMethods(ScriptClassBuilder<DragProbe>("DragProbe")).draggable().build();
  return cls;
}

// Hands a scene builder what it needs to make objects and scripts.
struct SceneBuild {
  Scene& scene;
  Platform& platform;
  Journal& journal;

  GameObject& object(std::string name, GameObject* parent = nullptr) { return scene.create(std::move(name), parent); }
  // An object with an image of `size` world units (under a root it is in world units).
  GameObject& picture(std::string name, glm::vec2 at, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject& o = object(std::move(name), parent);
    o.setLocalPosition({at, 0.0f});
    o.addImage().size = size;
    return o;
  }
  template <class T = Probe>
  T& script(GameObject& on, const ScriptClass& cls = probeClass()) {
    T& s = static_cast<T&>(cls.addTo(on, platform));
    s.journal = &journal;
    return s;
  }
  DragProbe& dragScript(GameObject& on) { return script<DragProbe>(on, dragProbeClass()); }
};

class FakeProvider : public SceneProvider {
 public:
  using Builder = std::function<void(SceneBuild&)>;
  explicit FakeProvider(Journal& journal) : journal_(journal) {}
  std::map<std::string, Builder, std::less<>> builders;
  std::vector<std::string> loads;

  std::unique_ptr<Scene> load(std::string_view name, Platform& platform) override {
    auto it = builders.find(name);
    if (it == builders.end()) throw std::runtime_error("no scene '" + std::string(name) + "'");
    loads.emplace_back(name);
    auto scene = std::make_unique<Scene>(std::string(name));
    SceneBuild build{*scene, platform, journal_};
    it->second(build);
    return scene;
  }

 private:
  Journal& journal_;
};


// 1920 x 1080 by default: 9.6 pixels per world unit, world (0, 0) at the screen centre.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kPixelsPerUnit = 9.6f;
  static constexpr float kFrame = 1.0f / 60.0f;

  void boot(const std::string& first = "A", GameOptions options = {}) {
    game = std::make_unique<Game>(provider, ads, system, options, [this](const std::string& l) { log.push_back(l); });
    game->start(first);
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) game->frame(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }
  GameObject& find(std::string_view name) const {
    GameObject* o = game->scene().find(name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
  }
  static glm::vec2 screenOf(glm::vec2 world) { return world * kPixelsPerUnit + glm::vec2(960.0f, 540.0f); }
  void tap(glm::vec2 screen) {
    game->pointerDown(screen);
    game->pointerUp(screen);
    game->frame(kFrame);
  }
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  Journal journal;
  FakeProvider provider{journal};
  FakeAds ads;
  FakeSystem system;
  std::vector<std::string> log;
  std::unique_ptr<Game> game;
};

}  // namespace farm::testing
