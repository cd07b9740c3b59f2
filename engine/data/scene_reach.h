#pragma once
#include <vector>

#include "engine/data/json_reader.h"
#include "engine/data/scene_definition.h"

namespace farm::data {

// Each value may be in range while the tree multiplies them past anything physics or
// drawing can take: the first object that reaches too far out, or grows too large, is a fault.
void checkReach(const Reader& r, const std::vector<ObjectDef>& objects);

}  // namespace farm::data
