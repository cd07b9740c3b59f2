#pragma once
// How far outside input may go. Scene, prefab and config files are typed by hand
// or by tools that slip: every number, count, depth and size is bounded here, so
// a broken file is refused with one line instead of reaching physics, memory or
// the stack. The bounds sit far beyond anything a scene needs.
#include <cstddef>

namespace farm::data {

// A closed range of numbers a field accepts.
struct Range {
  double low;
  double high;
  bool holds(double x) const { return x >= low && x <= high; }  // false for NaN
};

inline constexpr Range kCoordinate{-1e5, 1e5};   // positions, sizes, offsets, angles, in local units
inline constexpr Range kScale{-1e3, 1e3};
inline constexpr Range kPivot{-100.0, 100.0};
inline constexpr Range kGravityScale{-1e3, 1e3};
inline constexpr Range kUnit{0.0, 1.0};          // volumes
inline constexpr Range kSeconds{0.0, 3600.0};    // lengths, durations, key times
inline constexpr Range kLifetime{0.0, 60.0};
inline constexpr Range kParticleCount{0.0, 1000.0};
inline constexpr Range kMagnitude{0.0, 1e5};     // speeds and sizes that cannot be negative
inline constexpr Range kDegreesOfSpread{0.0, 360.0};
inline constexpr Range kAlpha{0.0, 255.0};
inline constexpr Range kOnOff{0.0, 1.0};
inline constexpr Range kViewSize{1e-3, 1e5};     // the camera must show something
inline constexpr Range kTouchSide{0.0, 1920.0};  // reference pixels: at most the screen's width

// Where the tree of a scene may reach once every parent's scale and place apply.
inline constexpr double kMaxWorldScale = 1e4;
inline constexpr double kMaxWorldReach = 1e6;  // world units from the origin, also for sizes

inline constexpr std::size_t kMaxFileBytes = 4u << 20;  // any one data file
inline constexpr int kMaxJsonDepth = 64;                // nested lists and objects in one file
inline constexpr int kMaxObjectDepth = 24;              // nested children, templates and prefabs applied
inline constexpr std::size_t kMaxObjects = 20000;       // objects of one scene, prefabs and templates applied
inline constexpr std::size_t kMaxExpandedValues = 4000000;  // JSON values once templates and prefabs are copied in
inline constexpr std::size_t kMaxLayers = 16;           // Box2D filters carry 16 category bits

}  // namespace farm::data
