#pragma once
#include <cstdio>
#include <string>

#include <SDL.h>

namespace farm::testing {

// Where two surfaces of 32-bit pixels first differ, "(x, y): aaaaaaaa against bbbbbbbb", the
// unused byte included; "" when they are the same.
inline std::string firstDifference(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h)
    return std::to_string(a.w) + " x " + std::to_string(a.h) + " against " + std::to_string(b.w) + " x " +
           std::to_string(b.h);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const Uint32 pa = *(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch) + x);
      const Uint32 pb = *(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch) + x);
      if (pa != pb) {
        char text[64];
        std::snprintf(text, sizeof text, "(%d, %d): %08x against %08x", x, y, unsigned(pa), unsigned(pb));
        return text;
      }
    }
  return "";
}

}  // namespace farm::testing
