#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace farm {

// One fault of scene or config data, as one line:
//   data/scenes/CowScene.json: root/yard/cow: field 'pipe': no object 'root/pipes/pipe9'
// Empty parts are left out; a syntax error carries its line and column in `file`.
struct LoadFault {
  std::string file;
  std::string objectPath;
  std::string field;
  std::string message;

  std::string line() const {
    std::string out = file;
    auto add = [&out](const std::string& part) {
      if (part.empty()) return;
      if (!out.empty()) out += ": ";
      out += part;
    };
    add(objectPath);
    if (!field.empty()) add("field '" + field + "'");
    add(message);
    return out;
  }
};

// A scene refused for its data: every fault found, the first one as what().
class SceneDataError : public std::runtime_error {
 public:
  explicit SceneDataError(std::vector<LoadFault> faults)
      : std::runtime_error(faults.empty() ? std::string("scene data error") : faults.front().line()),
        faults_(std::move(faults)) {}
  const std::vector<LoadFault>& faults() const { return faults_; }
  // Every fault's line, each after `before`: "\n  " indents them under a heading.
  std::string lines(const std::string& before) const {
    std::string out;
    for (const auto& fault : faults_) out += before + fault.line();
    return out;
  }

 private:
  std::vector<LoadFault> faults_;
};

}  // namespace farm
