// The functions of SDL_mixer, SDL_ttf and SDL_image this game calls, defined here where the
// program is not linked with those libraries (FARM_LATE_SDL_LIBRARIES, FARM_LATE_SDL_IMAGE):
// each opens its library on the first call and hands on to it. Where a library cannot be opened
// they fail as the library itself would, with SDL_GetError saying why: no sound, no advert's
// text, or a placeholder for a picture that had to be rasterised.
#if defined(FARM_LATE_SDL_LIBRARIES) || defined(FARM_LATE_SDL_IMAGE)
#include <SDL.h>

#include "frontend/late_library.h"
#endif

#ifdef FARM_LATE_SDL_LIBRARIES

#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace {

farm::LateLibrary& mixer() {
  static farm::LateLibrary library("libSDL2_mixer-2.0.so.0");
  return library;
}

farm::LateLibrary& ttf() {
  static farm::LateLibrary library("libSDL2_ttf-2.0.so.0");
  return library;
}

}  // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  static auto* const real = mixer().function<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
  return real ? real(frequency, format, channels, chunksize) : -1;
}

void Mix_CloseAudio(void) {
  static auto* const real = mixer().function<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
  if (real) real();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  static auto* const real = mixer().function<decltype(Mix_QuerySpec)>("Mix_QuerySpec");
  return real ? real(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int numchans) {
  static auto* const real = mixer().function<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
  return real ? real(numchans) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  static auto* const real = mixer().function<decltype(Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
  if (real) return real(src, freesrc);
  if (src && freesrc) SDL_RWclose(src);
  return nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  static auto* const real = mixer().function<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
  if (real) real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  static auto* const real = mixer().function<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
  return real ? real(channel, chunk, loops) : -1;
}

int Mix_Volume(int channel, int volume) {
  static auto* const real = mixer().function<decltype(Mix_Volume)>("Mix_Volume");
  return real ? real(channel, volume) : 0;
}

int Mix_HaltChannel(int channel) {
  static auto* const real = mixer().function<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
  return real ? real(channel) : 0;
}

int Mix_Playing(int channel) {
  static auto* const real = mixer().function<decltype(Mix_Playing)>("Mix_Playing");
  return real ? real(channel) : 0;
}

int TTF_Init(void) {
  static auto* const real = ttf().function<decltype(TTF_Init)>("TTF_Init");
  return real ? real() : -1;
}

void TTF_Quit(void) {
  static auto* const real = ttf().function<decltype(TTF_Quit)>("TTF_Quit");
  if (real) real();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
  static auto* const real = ttf().function<decltype(TTF_OpenFont)>("TTF_OpenFont");
  return real ? real(file, ptsize) : nullptr;
}

void TTF_CloseFont(TTF_Font* font) {
  static auto* const real = ttf().function<decltype(TTF_CloseFont)>("TTF_CloseFont");
  if (real) real(font);
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
  static auto* const real = ttf().function<decltype(TTF_RenderUTF8_Blended)>("TTF_RenderUTF8_Blended");
  return real ? real(font, text, fg) : nullptr;
}

}  // extern "C"

#endif  // FARM_LATE_SDL_LIBRARIES

// The prepared pictures need no SDL_image: it is opened for the first picture rasterised from its
// source or saved as a PNG, which the first frame of a prepared game does not do.
#ifdef FARM_LATE_SDL_IMAGE

#include <SDL_image.h>

namespace {

farm::LateLibrary& image() {
  static farm::LateLibrary library("libSDL2_image-2.0.so.0");
  return library;
}

}  // namespace

extern "C" {

int IMG_Init(int flags) {
  static auto* const real = image().function<decltype(IMG_Init)>("IMG_Init");
  return real ? real(flags) : 0;
}

SDL_Surface* IMG_Load(const char* file) {
  static auto* const real = image().function<decltype(IMG_Load)>("IMG_Load");
  return real ? real(file) : nullptr;
}

SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
  static auto* const real = image().function<decltype(IMG_LoadPNG_RW)>("IMG_LoadPNG_RW");
  return real ? real(src) : nullptr;
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
  static auto* const real = image().function<decltype(IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
  return real ? real(src, width, height) : nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
  static auto* const real = image().function<decltype(IMG_SavePNG)>("IMG_SavePNG");
  return real ? real(surface, file) : -1;
}

int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
  static auto* const real = image().function<decltype(IMG_SavePNG_RW)>("IMG_SavePNG_RW");
  if (real) return real(surface, dst, freedst);
  if (dst && freedst) SDL_RWclose(dst);
  return -1;
}

}  // extern "C"

#endif  // FARM_LATE_SDL_IMAGE
