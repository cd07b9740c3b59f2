#pragma once
#include <cstdint>

namespace farm {

// 8-bit colour, as the scene data and the lather levels speak it.
struct Color32 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace farm
