#pragma once
#include <functional>
#include <string>
#include <utility>

#include "shell/ad_source.h"

namespace farm {

// Draws (or, headless, records) a plain full-screen card with this caption.
using AdPresenter = std::function<void(std::string caption)>;

// A stand-in network that always has every kind ready, so the fallback
// orders can be seen without a real advert account.
// The caption names the slot it fills, so the card shows which step of a fallback order won.
class DemoAdSource : public AdSource {
 public:
  DemoAdSource(std::string slot, AdPresenter presenter) : slot_(std::move(slot)), presenter_(std::move(presenter)) {}

  bool ready(AdKind) const override { return true; }
  void show(AdKind kind) override {
    if (presenter_) presenter_("Demo advert (" + slot_ + " source): " + std::string(adKindName(kind)));
  }

 private:
  std::string slot_;
  AdPresenter presenter_;
};

}  // namespace farm
