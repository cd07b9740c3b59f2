#include "frontend/renderer_choice.h"

#include <filesystem>
#include <string>

#include <SDL.h>

namespace farm {

std::optional<RendererChoice> parseRendererChoice(std::string_view name) {
  if (name == "auto") return RendererChoice::Automatic;
  if (name == "gpu") return RendererChoice::Gpu;
  if (name == "software") return RendererChoice::Software;
  return std::nullopt;
}

bool gpuPresent() {
  if (std::string_view(SDL_GetPlatform()) != "Linux") return true;
  // Mesa runs GL on a GPU only through a DRM render node; without one it emulates it.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

RendererChoice resolve(RendererChoice choice) {
  if (choice != RendererChoice::Automatic) return choice;
  return gpuPresent() ? RendererChoice::Gpu : RendererChoice::Software;
}

}  // namespace farm
