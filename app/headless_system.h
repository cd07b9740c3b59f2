#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace farm {

// Links and quit in a run without a window: nothing leaves the process, every
// request is recorded for the scenario runner.
class HeadlessSystem : public System {
 public:
  void openStoreLink(StoreLink link) override { links_.push_back(link); }
  void quit() override { ++quits_; }

  std::vector<StoreLink> takeLinks() { return std::exchange(links_, {}); }
  int quits() const { return quits_; }
  void clear() {
    links_.clear();
    quits_ = 0;
  }

 private:
  std::vector<StoreLink> links_;
  int quits_ = 0;
};

}  // namespace farm
