#pragma once
// A scene that the loader accepts must also play: built, stepped with physics and
// dragged at, with the engine's invariant checks on. Box2D's assertions and the
// sanitizers turn anything absurd that got through into a crash the fuzzer reports.
#include <cstdlib>
#include <cstdio>
#include <string>

#include "app/headless_system.h"
#include "app/script_catalogue.h"
#include "engine/core/game.h"
#include "engine/core/invariants.h"
#include "engine/data/scene_loader.h"
#include "fuzz_files.h"
#include "shell/ad_layer.h"

namespace farm::fuzz {

inline const ScriptRegistry& registry() {
  static const ScriptRegistry r = makeScriptRegistry();
  return r;
}

// Checks the scene; when it has no fault, loads and plays a few frames of it.
inline void checkAndPlay(const FuzzFolder& folder, const std::string& scene) {
  SceneLoader loader(folder.data(), folder.assets(), registry());
  if (!loader.check(scene).empty()) return;
  AdLayer ads;
  HeadlessSystem system;
  GameOptions options;
  options.checkInvariants = true;
  Game game(loader, ads, system, options, [](const std::string&) {});
  try {
    game.start(scene);
  } catch (const SceneDataError& e) {
    std::fprintf(stderr, "a scene that checks clean was refused: %s\n", e.what());
    std::abort();
  }
  const glm::vec2 middle = game.screenSize() * 0.5f;
  game.pointerDown(middle);
  for (int i = 0; i < 6; ++i) {
    game.pointerMove(middle + glm::vec2(40.0f * float(i), -25.0f * float(i)));
    game.frame(1.0f / 60.0f);
  }
  game.pointerUp(middle);
  game.frame(1.0f / 60.0f);
  // Falling forever needs seconds of play; here only what breaks at once counts.
  for (const auto& b : game.invariants()->breaches())
    if (b.find("falls forever") == std::string::npos) {
      std::fprintf(stderr, "invariant broken: %s\n", b.c_str());
      std::abort();
    }
}

}  // namespace farm::fuzz
