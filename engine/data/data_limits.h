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

inline constexpr Range kCoordinate{-1e5, 1e5};  // positions, sizes, offsets, angles, in local units
inline constexpr Range kScale{-1e3, 1e3};
inline constexpr Range kPivot{-100.0, 100.0};
inline constexpr Range kGravityScale{-1e3, 1e3};
inline constexpr Range kUnit{0.0, 1.0};        // volumes
inline constexpr Range kSeconds{0.0, 3600.0};  // lengths, durations, key times
inline constexpr Range kLifetime{0.0, 60.0};
inline constexpr Range kParticleCount{0.0, 1000.0};
inline constexpr Range kMagnitude{0.0, 1e5};  // speeds and sizes that cannot be negative
inline constexpr Range kDegreesOfSpread{0.0, 360.0};
inline constexpr Range kAlpha{0.0, 255.0};
inline constexpr Range kOnOff{0.0, 1.0};
inline constexpr Range kViewSize{1e-3, 1e5};     // the camera must show something
inline constexpr Range kTouchSide{0.0, 1920.0};  // reference pixels: at most the screen's width

// Where the tree of a scene may reach once every parent's scale and place apply.
inline constexpr double kMaxWorldScale = 1e4;
inline constexpr double kMaxWorldReach = 1e6;  // world units from the origin, also for sizes

inline constexpr std::size_t kMaxFileBytes = 4u << 20;      // any one data file
inline constexpr int kMaxJsonDepth = 64;                    // nested lists and objects in one file
inline constexpr int kMaxObjectDepth = 24;                  // nested children, templates and prefabs applied
inline constexpr std::size_t kMaxObjects = 20000;           // objects of one scene, prefabs and templates applied
inline constexpr std::size_t kMaxExpandedValues = 4000000;  // JSON values once templates and prefabs are copied in
inline constexpr std::size_t kMaxLayers = 16;               // Box2D filters carry 16 category bits

// Chains of references and what physics is asked to carry: each link of a chain is
// a step of recursion, and bodies piled on one another cost every step.
inline constexpr int kMaxChainLinks = 16;            // templates naming the next, or prefabs placed one inside the next
inline constexpr std::size_t kMaxObjectKeys = 1000;  // keys of one JSON object: each key is looked up among the others
inline constexpr std::size_t kMaxBodies = 1000;      // objects with a collider or a rigid body, in one scene
inline constexpr std::size_t kMaxStartingOverlaps =
    256;  // pairs of solid colliders, one of them falling, that start overlapped

// What a picture or sound file may cost before a decoder gets it: the size of the file,
// the pixels it decodes to, the work of rasterising an SVG, the length of a sound. Far
// beyond the game's own (SVGs of 12 KB and 181 shapes at most, sounds of 1.4 MB and 16 s).
inline constexpr std::size_t kMaxPictureFileBytes = 16u << 20;  // a PNG
inline constexpr std::size_t kMaxSvgFileBytes = 1u << 20;
inline constexpr std::size_t kMaxPicturePixels = 4096u * 4096u;  // decoded, or rasterised
inline constexpr std::size_t kMaxSvgShapes = 4000;               // drawn elements of one SVG
inline constexpr std::size_t kMaxSvgPathNumbers = 20000;         // coordinates in its paths and points
// Pixels the rasteriser fills, every shape's box counted over the picture's own
// pixels: about three seconds of SDL_image's rasteriser.
inline constexpr double kMaxSvgFill = 2e8;
// Points of one path squared, over the raster's rows: a path of thousands of curves crossing
// each other costs the rasteriser seconds even when small.
inline constexpr double kMaxSvgCrossings = 2e9;
inline constexpr std::size_t kMaxSoundFileBytes = 16u << 20;
inline constexpr double kMaxSoundSeconds = 300.0;                // 53 MB as the mixer holds it, 44.1 kHz stereo
inline constexpr std::size_t kMaxPreparedIndexBytes = 1u << 20;  // the prepared pictures' index

}  // namespace farm::data
