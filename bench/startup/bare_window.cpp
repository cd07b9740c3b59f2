// The yardstick for the game's start: a bare SDL program that opens a window of
// the same size, clears it, presents once and quits.
#include <SDL.h>

#include "yardstick.h"

int main(int argc, char** argv) {
  const auto [width, height] = yardstick::windowSize(argc, argv);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                  : nullptr;
  if (!renderer) return 3;
  SDL_SetRenderDrawColor(renderer, 120, 190, 90, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  yardstick::reportFirstFrame();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
