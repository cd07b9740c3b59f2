#pragma once
#include <string_view>

#include "platform/ad_service.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/services.h"

namespace farm {

class ScriptClass;

// Base of every scene script. The engine calls the handlers; a disabled script
// gets no update, drag or drag-end calls, but contacts and its delayed calls
// still reach it.
class Script {
 public:
  virtual ~Script() = default;

  virtual void start() {}
  virtual void update() {}
  virtual void onDrag() {}
  virtual void onEndDrag() {}
  virtual void onContact(GameObject& /*other*/) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  GameObject& gameObject() const { return *object_; }
  const ScriptClass& scriptClass() const { return *class_; }

  // Engine side: set once when the scene is built.
  void attach(GameObject& object, const ScriptClass& cls, Platform& platform) {
    object_ = &object;
    class_ = &cls;
    platform_ = &platform;
  }
  bool started = false;

 protected:
  // Runs one of this script's own named methods after `seconds` of game time.
  void invoke(std::string_view method, float seconds) { platform_->calls.request(*this, method, seconds); }

  SceneLoading& scenes() const { return platform_->scenes; }
  Input& input() const { return platform_->input; }
  Camera& camera() const { return platform_->camera; }
  UiEvents& ui() const { return platform_->ui; }
  System& system() const { return platform_->system; }
  AdService& ads() const { return platform_->ads; }

 private:
  bool enabled_ = true;
  GameObject* object_ = nullptr;
  const ScriptClass* class_ = nullptr;
  Platform* platform_ = nullptr;
};

}  // namespace farm
