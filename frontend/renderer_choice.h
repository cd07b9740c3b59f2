#pragma once
#include <optional>
#include <string_view>

namespace farm {

// Which SDL renderer draws the window. The game's pictures are flat and few, so
// SDL's own software renderer draws a frame in a few milliseconds; OpenGL only
// pays for its start-up (a tenth of a second, 80 MB) where a GPU runs it. Where
// GL would be emulated on the CPU, the software renderer starts and draws faster.
enum class RendererChoice {
  Automatic,  // the GPU's renderer where there is a GPU, else the software renderer; in the
              // browser the GPU's, after a first frame in software on a screen of one pixel
              // per CSS pixel
  Gpu,        // an accelerated renderer (falls back to software if there is none)
  Software,   // SDL's software renderer on the window's own framebuffer
};

std::optional<RendererChoice> parseRendererChoice(std::string_view name);

// Whether the machine has a GPU the window's GL would run on: true on phones and
// wherever SDL is not on Linux; on Linux, whether the kernel offers a render node.
bool gpuPresent();

// The choice made: Automatic resolved by gpuPresent(), in the browser by the screen's density.
RendererChoice resolve(RendererChoice choice);

// Whether the window's first frames are drawn in software and the GPU's renderer takes over
// once the first is painted: in the browser, where Automatic resolves to software. The first
// frame does not wait for WebGL to start, and the frames after take the page's main thread a
// few per cent of the time instead of more than half.
bool startsSoftwareThenGpu(RendererChoice choice);

}  // namespace farm
