#pragma once
#include <string>
#include <vector>

#include "platform/color32.h"
#include "platform/component.h"

namespace farm {

class Script;

// A named method of a script instance, bound in scene data.
struct MethodBinding {
  Script* script = nullptr;
  std::string method;
};

// A control the child presses. A disabled button takes no presses at all.
class Button : public Component {
 public:
  using Component::Component;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  // Set from scene data.
  std::vector<MethodBinding> onClick;    // release over the button, no drag
  std::vector<MethodBinding> onPress;    // pointer down on it
  std::vector<MethodBinding> onRelease;  // pointer up after a press on it
  // Multiplies the colour of its picture, and of every picture on it, while it takes no
  // presses, so a child can see that it will not answer. White leaves them as they are.
  Color32 disabledTint{};

 private:
  bool enabled_ = true;
};

}  // namespace farm
