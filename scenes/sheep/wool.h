#pragma once
// A piece of the sheep's wool. It lies still on the sheep until the trimmer
// cuts it and switches this script on; from then on the child can carry it,
// and dropped onto "wool bucket" it vanishes and its fill shows in the bucket.
#include <array>
#include <cstddef>
#include <string_view>

#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class Wool : public DraggableScript {
 public:
  RefArray<GameObject> wool;  // the bucket's four fill images

  void onDrag() override { FollowPointer(); }
  void onContact(GameObject& other) override;

  struct Piece {
    std::string_view name;
    std::size_t fill;  // the `wool` element it shows
  };
  static const std::array<Piece, 20> kPieces;
};

const ScriptClass& woolClass();

}  // namespace farm
