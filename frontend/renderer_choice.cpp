#include "frontend/renderer_choice.h"

#include <filesystem>
#include <string>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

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
#ifdef __EMSCRIPTEN__
  // In the browser the software renderer's frames go onto a 2D canvas: no WebGL context to make,
  // which alone held the first frame back 80-350 ms without a GPU (startsSoftwareThenGpu). SDL's
  // canvas framebuffer has one pixel per CSS pixel, though, which a denser screen would blur;
  // such screens (phones) get WebGL at their own density from the start.
  return emscripten_get_device_pixel_ratio() > 1.0 ? RendererChoice::Gpu : RendererChoice::Software;
#else
  return gpuPresent() ? RendererChoice::Gpu : RendererChoice::Software;
#endif
}

bool startsSoftwareThenGpu(RendererChoice choice) {
#ifdef __EMSCRIPTEN__
  return choice == RendererChoice::Automatic && resolve(choice) == RendererChoice::Software;
#else
  (void)choice;
  return false;
#endif
}

}  // namespace farm
