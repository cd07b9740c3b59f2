#pragma once
// The list of component kinds. Each kind says its own names and settings in its
// header; whatever walks every kind (an object's slots, the scene loader, field
// binding, the scenario language) walks this list.
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/particle_emitter.h"
#include "platform/rigid_body_2d.h"

namespace farm {

template <class... Kinds>
struct KindList {
  // Calls f.template operator()<K>() for each kind, in order.
  template <class F>
  static void each(F&& f) {
    (f.template operator()<Kinds>(), ...);
  }
  using Slots = std::tuple<std::unique_ptr<Kinds>...>;                      // an object's components
  using Settings = std::tuple<std::optional<typename Kinds::Settings>...>;  // an object's scene data
};

// In the order scene data reads them and an object builds them.
using ComponentKinds = KindList<Image, BoxCollider, RigidBody2D, Button, AudioSource, ParticleEmitter, Animator>;

// A field that holds a whole object, for the messages that name what a field needs.
inline constexpr ComponentKind kObjectKind{"", "object"};

}  // namespace farm
