#pragma once
#include "engine/core/game.h"
#include "engine/data/game_config.h"
#include "platform/services.h"

namespace farm {

// Links and quit in the window build: a configured, well-formed https:// address opens in
// the system's browser; quitting ends the window loop at the end of the frame.
class DesktopSystem : public System {
 public:
  DesktopSystem(StoreLinks links, LogSink log) : links_(std::move(links)), log_(std::move(log)) {}

  void openStoreLink(StoreLink link) override;
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  StoreLinks links_;
  LogSink log_;
  bool quitRequested_ = false;
};

}  // namespace farm
