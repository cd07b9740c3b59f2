#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace farm {

class GameObject;
class Script;

// Delayed calls of the loaded scene. The queue lives and dies with its scene,
// so the script pointers it holds never outlive their objects.
class DelayedCallQueue {
 public:
  struct Call {
    Script* script = nullptr;
    std::string method;
    double due = 0.0;  // seconds in double: a float clock drifts a frame late within a minute
    long order = 0;
  };

  void request(Script& script, std::string_view method, double due);
  // Takes every call due at `now`, by due time then request order. Calls
  // requested while these run wait for the next take.
  std::vector<Call> takeDue(double now);
  void clear() { pending_.clear(); }
  std::size_t size() const { return pending_.size(); }
  bool has(std::string_view method) const;
  bool hasCallFor(const GameObject& object) const;  // of a script on it
  // When the earliest pending call is due; none when nothing is pending.
  std::optional<double> nextDue() const;

 private:
  std::vector<Call> pending_;
  long next_ = 0;
};

}  // namespace farm
