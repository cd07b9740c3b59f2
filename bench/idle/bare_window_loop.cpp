// The yardsticks for a game left alone: a bare SDL window on the software renderer, as the game
// opens it under X, that either waits for events (the floor: what a still window can cost) or
// clears and presents every frame at 60 a second (what drawing the same picture again costs).
//   bare_window_loop wait|redraw WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bare_window_loop wait|redraw WIDTH HEIGHT\n");
    return 2;
  }
  const bool redraw = std::strcmp(argv[1], "redraw") == 0;
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window_loop: %s\n", SDL_GetError());
    return 3;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window_loop: %s\n", SDL_GetError());
    return 3;
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  for (bool running = true; running;) {
    SDL_SetRenderDrawColor(renderer, 120, 190, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event event;
    if (!redraw && SDL_WaitEvent(&event) && event.type == SDL_QUIT) running = false;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    const Uint64 spent = SDL_GetPerformanceCounter() - start;
    if (redraw && spent < frequency / 60) SDL_Delay(Uint32((frequency / 60 - spent) * 1000 / frequency));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
