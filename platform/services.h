#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace farm {

class AdService;
class Script;

// Loads a scene by name. The load happens at the start of the next frame, so
// the handler that asks still runs to its end in the old scene.
class SceneLoading {
 public:
  virtual ~SceneLoading() = default;
  virtual void loadScene(std::string_view name) = 0;
  virtual const std::string& currentScene() const = 0;
};

// The one pointer (mouse or first finger) and the keys the game polls.
class Input {
 public:
  virtual ~Input() = default;
  virtual glm::vec2 pointerPosition() const = 0;  // screen pixels, origin bottom-left
  virtual bool backKeyHeld() const = 0;           // Escape / Android back, key code 27
  virtual bool isAndroid() const = 0;
};

// The main camera.
class Camera {
 public:
  virtual ~Camera() = default;
  // (x, y) in screen pixels, z = distance in front of the camera.
  virtual glm::vec3 screenToWorld(const glm::vec3& screen) const = 0;
  virtual glm::vec3 worldToScreen(const glm::vec3& world) const = 0;
};

// What the UI event system holds as selected while a click handler runs.
class UiEvents {
 public:
  virtual ~UiEvents() = default;
  virtual const std::string& pressedControlName() const = 0;
};

// The store pages of the title scene, by role; their addresses are configuration.
enum class StoreLink { Game, Developer, OtherGame1, OtherGame2, OtherGame3, OtherGame4 };

// The role names configuration and scenarios call the links by, in StoreLink order.
inline constexpr std::array<std::string_view, 6> kStoreLinkRoles{"game",   "developer", "other1",
                                                                 "other2", "other3",    "other4"};
static_assert(static_cast<std::size_t>(StoreLink::OtherGame4) + 1 == kStoreLinkRoles.size());

inline std::string_view storeLinkRole(StoreLink link) { return kStoreLinkRoles[static_cast<std::size_t>(link)]; }
inline std::optional<StoreLink> storeLinkFromRole(std::string_view role) {
  for (std::size_t i = 0; i < kStoreLinkRoles.size(); ++i)
    if (kStoreLinkRoles[i] == role) return static_cast<StoreLink>(i);
  return std::nullopt;
}

// Leaving the game for the system: a web address, or quitting.
class System {
 public:
  virtual ~System() = default;
  virtual void openStoreLink(StoreLink link) = 0;
  virtual void quit() = 0;
};

// Delayed calls of a script's own methods by name, in game time.
class DelayedCalls {
 public:
  virtual ~DelayedCalls() = default;
  virtual void request(Script& script, std::string_view method, float delaySeconds) = 0;
};

// Everything a script may reach, handed to it when the scene is built.
struct Platform {
  SceneLoading& scenes;
  Input& input;
  Camera& camera;
  UiEvents& ui;
  System& system;
  DelayedCalls& calls;
  AdService& ads;
};

}  // namespace farm
