#include "engine/data/scene_reach.h"

#include <algorithm>
#include <cmath>

namespace farm::data {

namespace {

// How far an object can reach in the world, given the most its parents can scale and move it.
struct Reach {
  double scale = 1.0;
  double distance = 0.0;
};

double largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
double largest(const glm::vec2& v) { return std::max(std::abs(v.x), std::abs(v.y)); }

// Each value may be in range while the tree multiplies them past anything physics
// or drawing can take: the first object that goes too far is the fault, once.
void checkReachFrom(const Reader& r, const std::vector<ObjectDef>& objects, Reach parent) {
  constexpr double kDiagonal = 1.7320508;  // a turned vector is at most this much longer than its largest part
  for (const auto& o : objects) {
    Reach reach{parent.scale * largest(o.scale), parent.distance + parent.scale * largest(o.position) * kDiagonal};
    double size = 0.0;
    if (const auto& image = o.get<Image>())
      size = std::max(size, largest(image->size) + largest(image->size * image->pivot));
    if (const auto& collider = o.get<BoxCollider>())
      size = std::max(size, largest(collider->size) + largest(collider->offset));
    if (reach.scale > kMaxWorldScale) {
      r.fault({o.path, "scale"}, "grows to " + numberText(reach.scale) + " times in the world (at most " +
                                     numberText(kMaxWorldScale) + ")");
    } else if (reach.distance > kMaxWorldReach) {
      r.fault({o.path, "position"}, "lies up to " + numberText(reach.distance) + " units out in the world (at most " +
                                        numberText(kMaxWorldReach) + ")");
    } else if (reach.scale * size * kDiagonal > kMaxWorldReach) {
      r.fault({o.path, o.get<BoxCollider>() ? "collider.size" : "image.size"},
              "spans up to " + numberText(reach.scale * size * kDiagonal) + " units in the world (at most " +
                  numberText(kMaxWorldReach) + ")");
    } else {
      checkReachFrom(r, o.children, reach);
    }
  }
}

}  // namespace

void checkReach(const Reader& r, const std::vector<ObjectDef>& objects) { checkReachFrom(r, objects, {}); }

}  // namespace farm::data
