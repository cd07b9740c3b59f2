#pragma once
// A small stage for calling script handlers directly: a scene built in code,
// fake platform services that record what the scripts ask for, and a clock
// for delayed calls. No engine loop, no physics.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "platform/ad_service.h"
#include "platform/script.h"
#include "platform/script_class.h"
#include "platform/services.h"

namespace farm::testing {

// What the fakes below were asked for, in one order across all of them ("load X",
// "advert ShowInterstitial", "link game", "quit", "call Method 2"), so a test can
// check a handler's effects and their order in one comparison.
struct EventLog {
  std::vector<std::string> lines;
  void add(std::string line) { lines.push_back(std::move(line)); }
};

struct FakeScenes : SceneLoading {
  EventLog* events = nullptr;
  std::vector<std::string> loads;
  std::string current = "TestScene";
  void loadScene(std::string_view name) override {
    loads.emplace_back(name);
    if (events) events->add("load " + std::string(name));
  }
  const std::string& currentScene() const override { return current; }
};

struct FakeInput : Input {
  glm::vec2 pointer{960.0f, 540.0f};
  bool backKey = false;
  bool android = false;
  glm::vec2 pointerPosition() const override { return pointer; }
  bool backKeyHeld() const override { return backKey; }
  bool isAndroid() const override { return android; }
};

// 1920 x 1080 pixels onto 200 x 112.5 world units, camera 100 behind z = 0.
struct FakeCamera : Camera {
  glm::vec3 screenToWorld(const glm::vec3& s) const override {
    return {(s.x / 1920.0f - 0.5f) * 200.0f, (s.y / 1080.0f - 0.5f) * 112.5f, s.z - 100.0f};
  }
  glm::vec3 worldToScreen(const glm::vec3& w) const override {
    return {(w.x / 200.0f + 0.5f) * 1920.0f, (w.y / 112.5f + 0.5f) * 1080.0f, w.z + 100.0f};
  }
};

struct FakeUi : UiEvents {
  std::string pressed;
  const std::string& pressedControlName() const override { return pressed; }
};

struct FakeSystem : System {
  EventLog* events = nullptr;
  std::vector<StoreLink> links;
  int quits = 0;
  void openStoreLink(StoreLink link) override {
    links.push_back(link);
    if (events) events->add("link " + std::string(storeLinkRole(link)));
  }
  void quit() override {
    ++quits;
    if (events) events->add("quit");
  }
};

struct FakeAds : AdService {
  EventLog* events = nullptr;
  std::vector<std::string> requests;
  void ShowInterstitial() override { note("ShowInterstitial"); }
  void ShowRewardedVideo() override { note("ShowRewardedVideo"); }
  void ShowSecondaryInterstitial() override { note("ShowSecondaryInterstitial"); }
  void ShowInterstitialChain() override { note("ShowInterstitialChain"); }

 private:
  void note(const char* request) {
    requests.emplace_back(request);
    if (events) events->add(std::string("advert ") + request);
  }
};

// Delayed calls on a hand-driven clock: due by time, then by request order.
struct FakeCalls : DelayedCalls {
  struct Pending {
    Script* script;
    std::string method;
    float due;
    long order;
  };
  EventLog* events = nullptr;
  std::vector<Pending> pending;
  float now = 0.0f;
  long next = 0;

  void request(Script& script, std::string_view method, float delay) override {
    pending.push_back({&script, std::string(method), now + delay, next++});
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", delay);
    if (events) events->add("call " + std::string(method) + " " + seconds);
  }
  // Advances the clock, running every call that falls due, in due order.
  void advance(float seconds) {
    const float end = now + seconds;
    for (;;) {
      auto it = std::min_element(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
      });
      if (it == pending.end() || it->due > end + 1e-4f) break;
      Pending call = *it;
      pending.erase(it);
      now = std::max(now, call.due);
      if (const MethodInfo* m = call.script->scriptClass().method(call.method)) m->call(*call.script);
    }
    now = end;
  }
  bool has(std::string_view method) const {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& p) { return p.method == method; });
  }
};

class ScriptFixture {
 public:
  ScriptFixture() : platform{scenes, input, camera, ui, system, calls, ads} {
    scenes.events = system.events = calls.events = ads.events = &events;
  }

  // Puts the pointer over a world point, as the drag steps read it.
  void pointAt(float x, float y) {
    const glm::vec3 s = camera.worldToScreen({x, y, 0.0f});
    input.pointer = {s.x, s.y};
  }

  // An object under `parent` (or a root), optionally with an image.
  GameObject& object(std::string name, GameObject* parent = nullptr) { return scene.create(std::move(name), parent); }

  // Attaches a script of a registered class and starts nothing; call start() yourself.
  template <class T>
  T& attach(GameObject& on, const ScriptClass& cls) {
    return static_cast<T&>(cls.addTo(on, platform));
  }

  // Presses a control: the click handler reads this name.
  void press(std::string name) { ui.pressed = std::move(name); }

  Scene scene{"TestScene"};
  EventLog events;
  FakeScenes scenes;
  FakeInput input;
  FakeCamera camera;
  FakeUi ui;
  FakeSystem system;
  FakeCalls calls;
  FakeAds ads;
  Platform platform;
};

}  // namespace farm::testing
