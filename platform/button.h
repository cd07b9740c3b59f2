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

// What scene data sets on a button.
struct ButtonSettings {
  bool enabled = true;  // switched through Button from then on
  // "<object>:<Class>.<Method>", as written; the loader binds them into onClick, onPress, onRelease.
  std::vector<std::string> click, press, release;
  // Multiplies the colour of its picture, and of every picture on it, while it takes no
  // presses, so a child can see that it will not answer. White leaves them as they are.
  Color32 disabledTint{};
};

// A control the child presses. A disabled button takes no presses at all.
class Button : public SwitchedComponent<ButtonSettings> {
 public:
  static constexpr ComponentKind kind{"button", "button"};
  using SwitchedComponent::SwitchedComponent;

  using Settings::disabledTint;
  std::vector<MethodBinding> onClick;    // release over the button, no drag
  std::vector<MethodBinding> onPress;    // pointer down on it
  std::vector<MethodBinding> onRelease;  // pointer up after a press on it
};

}  // namespace farm
