/*
 * Compares SDL's platform name with Android's, exactly and with case.
 */
#include "frontend/target_platform.h"

#include <SDL.h>

namespace farm {

bool isAndroidPlatform(std::string_view sdlPlatform) { return sdlPlatform == "Android"; }

bool targetIsAndroid() { return isAndroidPlatform(SDL_GetPlatform()); }

}  // namespace farm
