#pragma once
// A caught fish hanging on the hook. The child carries it to the bucket, where
// it vanishes with a splash and a dip and the fishing button answers again;
// let go anywhere else, it goes back to its place on the hook.
#include <glm/vec3.hpp>

#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class Fish1 : public DraggableScript {
 public:
  RefArray<GameObject> fish;   // element N-1 is taken away when "FishN" reaches the bucket
  Ref<ParticleEmitter> water;  // the splash in the bucket
  Ref<GameObject> btn;         // the fishing button
  Ref<AudioSource> dip;

  // Local to the fish's parent, both when it is let go and when it is taken away.
  static constexpr glm::vec3 kRestingPlace{-12.0f, -10.0f, 0.0f};

  void onDrag() override { FollowPointer(); }
  void onEndDrag() override { gameObject().setLocalPosition(kRestingPlace); }
  void onContact(GameObject& other) override;

  // "FishN" touched the bucket, N = `number`.
  void intoBucket(int number);
};

const ScriptClass& fish1Class();

}  // namespace farm
