// SDL keeps per-thread state (its error text) until SDL_Quit; quit once after
// every render test so the leak checker sees a clean exit.
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

class SdlEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { SDL_Quit(); }
};

const auto* const kSdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

}  // namespace
