#pragma once
// The script fixture with one ordered record of what the scripts asked for:
// scene loads, advert requests, store links, quitting and delayed calls, so a
// test can check a handler's effects and their order in one comparison.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/script_fixture.h"

namespace farm::testing {


class ShellFixture : public ScriptFixture {
 public:
  ShellFixture() : recorded{scenes_, input, camera, ui, system_, calls_, ads_} {}

  // Attaches a script of a registered class to the recording platform.
  template <class T>
  T& attach(GameObject& on, const ScriptClass& cls) {
    return attach<T>(on, cls, cls.create());
  }
  template <class T = Script>
  T& attach(GameObject& on, const ScriptClass& cls, std::unique_ptr<Script> script) {
    return static_cast<T&>(cls.addTo(on, recorded, std::move(script)));
  }

  // Everything asked for since the last look, oldest first.
  std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
  // Runs due delayed calls on the fixture's clock.
  void advance(float seconds) { calls_.advance(seconds); }
  bool pending(std::string_view method) const { return calls_.has(method); }
  float now() const { return calls_.now; }

  std::vector<std::string> events;

 private:
  struct Scenes : SceneLoading {
    ShellFixture& f;
    std::string current = "TestScene";
    explicit Scenes(ShellFixture& fixture) : f(fixture) {}
    void loadScene(std::string_view name) override { f.events.push_back("load " + std::string(name)); }
    const std::string& currentScene() const override { return current; }
  };
  struct Ads : AdService {
    ShellFixture& f;
    explicit Ads(ShellFixture& fixture) : f(fixture) {}
    void ShowInterstitial() override { f.events.push_back("advert ShowInterstitial"); }
    void ShowRewardedVideo() override { f.events.push_back("advert ShowRewardedVideo"); }
    void ShowSecondaryInterstitial() override { f.events.push_back("advert ShowSecondaryInterstitial"); }
    void ShowInterstitialChain() override { f.events.push_back("advert ShowInterstitialChain"); }
  };
  struct Links : System {
    ShellFixture& f;
    explicit Links(ShellFixture& fixture) : f(fixture) {}
    void openStoreLink(StoreLink link) override { f.events.push_back("link " + std::string(storeLinkRole(link))); }
    void quit() override { f.events.push_back("quit"); }
  };
  struct Calls : FakeCalls {
    ShellFixture& f;
    explicit Calls(ShellFixture& fixture) : f(fixture) {}
    void request(Script& script, std::string_view method, float delay) override {
      FakeCalls::request(script, method, delay);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", delay);
      f.events.push_back("call " + std::string(method) + " " + buf);
    }
  };

  Scenes scenes_{*this};
  Ads ads_{*this};
  Links system_{*this};
  Calls calls_{*this};

 public:
  Platform recorded;
};

}  // namespace farm::testing
