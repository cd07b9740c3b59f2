#pragma once
#include "shell/ad_source.h"

namespace farm {

// The default: no network configured, so nothing is ever ready.
class NoAdSource : public AdSource {
 public:
  bool ready(AdKind) const override { return false; }
  void show(AdKind) override {}
};

}  // namespace farm
