// The yardstick for the game's start: a bare SDL program that opens a window of
// the same size, clears it, presents once and quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

namespace {
// Set before main runs, as the game's own start is.
const auto kProgramStart = std::chrono::steady_clock::now();
}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1920;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1080;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 3;
  SDL_SetRenderDrawColor(renderer, 120, 190, 90, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const auto now = std::chrono::steady_clock::now();
  std::printf("first frame presented %.1f ms after the start (steady clock %.6f s)\n",
              std::chrono::duration<double, std::milli>(now - kProgramStart).count(),
              std::chrono::duration<double>(now.time_since_epoch()).count());
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
