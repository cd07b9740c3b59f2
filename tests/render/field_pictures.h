#pragma once
// Pictures for the backdrop tests, where a pixel taken from the wrong place shows.
#include <string>

namespace farm::testing {

// A 16:9 field of coloured squares, 16 by 9 of them, no two neighbours alike: a part
// misplaced by a pixel shows. Drawn 1280 x 720 it fills 320 x 180 world units of an 800 x 450
// window: large enough that the first frame reads it itself. Not `opaque`, every other square is
// half see-through.
inline std::string checkerboard(bool opaque) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="144" viewBox="0 0 256 144">)";
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) {
      const int r = (x * 37 + y * 11) % 256, g = (y * 53 + x * 7) % 256, b = (x * y * 29 + 40) % 256;
      svg += "<rect x='" + std::to_string(x * 16) + "' y='" + std::to_string(y * 16) +
             "' width='16' height='16' fill='rgb(" + std::to_string(r) + "," + std::to_string(g) + "," +
             std::to_string(b) + ")'" + (opaque || (x + y) % 2 ? "" : " fill-opacity='0.5'") + "/>";
    }
  return svg + "</svg>";
}

}  // namespace farm::testing
