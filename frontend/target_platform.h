#pragma once
#include <string_view>

namespace farm {

// Whether SDL's name for a platform is Android's, where the back button sends Escape.
bool isAndroidPlatform(std::string_view sdlPlatform);

// Whether this build targets Android, as SDL reports it. Only the window build asks:
// headless runs and tests take `--android` alone, so they play alike on every machine.
bool targetIsAndroid();

}  // namespace farm
