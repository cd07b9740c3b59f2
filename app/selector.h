#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace farm {

class GameObject;
class Scene;
class Script;

// A selector could not be read, or names nothing in the scene.
class SelectorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a scenario names an object, so scenarios can speak the scripts' field
// names whatever the layout:
//   "cow1"                 unique name        "root/yard/cow1"  path from a root
//   "egg"#3                third "egg" in scene order
//   "soap":CowScene.pipe2  a field of a script on that object ("...".field[2] for arrays)
//   MainScene.popup        the field of the first instance of the class that has it set
// A field that holds a component stands for that component's object.
struct Selector {
  std::string text;       // as written, for messages
  std::string object;     // name or path; empty for the class form
  int nth = 0;            // 1-based; 0 = the name must be unique
  std::string className;  // empty for the plain object forms
  std::string field;
  std::optional<int> index;

  bool hasField() const { return !field.empty(); }
};

Selector parseSelector(std::string_view text);                      // throws SelectorError
GameObject& resolve(const Scene& scene, const Selector& selector);  // throws SelectorError
// The first script of class `cls` on the object, or null.
const Script* scriptOfClass(const GameObject& o, const std::string& cls);

}  // namespace farm
