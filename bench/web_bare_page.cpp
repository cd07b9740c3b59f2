// The floor for the web build's start, built by bench/web_load.mjs with the game's own SDL2: a
// page whose program opens SDL's window and software renderer on the canvas, clears it once and
// presents, and tells the page when (as the game's first frame does).
#include <SDL.h>
#include <emscripten.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0x6c, 0xc7, 0xff, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM(window['farmFirstFrameMs'] = performance.now());  // quoted: the minifier keeps the name
  return 0;
}
