#pragma once
// The script fixture read as one ordered record of what the scripts asked for:
// scene loads, advert requests, store links, quitting and delayed calls, so a
// test can check a handler's effects and their order in one comparison.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/script_fixture.h"

namespace farm::testing {

class ShellFixture : public ScriptFixture {
 public:
  using ScriptFixture::attach;
  // Attaches a script made by the test (a subclass, say) as one of class `cls`.
  template <class T = Script>
  T& attach(GameObject& on, const ScriptClass& cls, std::unique_ptr<Script> script) {
    return static_cast<T&>(cls.addTo(on, platform, std::move(script)));
  }

  // Everything asked for since the last look, oldest first.
  std::vector<std::string> takeEvents() { return std::exchange(events.lines, {}); }
  // Runs due delayed calls on the fixture's clock.
  void advance(float seconds) { calls.advance(seconds); }
  bool pending(std::string_view method) const { return calls.has(method); }
  float now() const { return calls.now; }
};

}  // namespace farm::testing
