#pragma once
// The garden's planting and watering. The child drags one of three seed bags
// ("beeg1", "beeg2", "beeg3") onto the bed "garden": that kind's watering spots
// come out, the other kinds' flowers go. Then the watering can "Waterpot",
// carrying all three classes, makes one flower bloom at each spot it touches.
// The three classes differ only in the kind they stand for, so they share this
// one body and each passes its row of the kind table.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

// What sets one kind of planting apart from the other two.
struct GardenKind {
  std::size_t number;             // 1, 2 or 3: the group and kind object it switches on
  std::string_view plantingProp;  // the seed bag that plants this kind
  std::string_view targetPrefix;  // its watering spots are this followed by 1..11
};

// One row for each class: BEEG1, BEEG2, BEEG3.
inline constexpr std::array<GardenKind, 3> kGardenKinds{{
    {1, "beeg1", "col"},
    {2, "beeg2", "cal"},
    {3, "beeg3", "coll"},
}};

inline constexpr std::size_t kGardenFlowers = 11;

// The scene-bound fields of every garden class, in their declared order.
struct GardenFields {
  Ref<GameObject> flowercollider1;  // the watering spots of kinds 1, 2 and 3
  Ref<GameObject> flowercollider2;
  Ref<GameObject> flowercollider3;
  Ref<GameObject> flower1;  // this kind's flowers, one for each watering spot
  Ref<GameObject> flower2;
  Ref<GameObject> flower3;
  Ref<GameObject> flower4;
  Ref<GameObject> flower5;
  Ref<GameObject> flower6;
  Ref<GameObject> flower7;
  Ref<GameObject> flower8;
  Ref<GameObject> flower9;
  Ref<GameObject> flower10;
  Ref<GameObject> flower11;
  Ref<GameObject> beeg1;  // shown for kinds 1, 2 and 3
  Ref<GameObject> beeg2;
  Ref<GameObject> beeg3;
  Ref<Image> item1;               // the prop at rest; hidden while dragged
  Ref<GameObject> item2;          // the prop while dragged
  RefArray<GameObject> flowers1;  // elements 0..10 of both go at every planting
  RefArray<GameObject> flowers2;

  template <class S>
  static void declare(ScriptClassBuilder<S>& c);
};

// Planting and watering, tested in order; every rule that matches runs.
void runGardenRules(GardenFields& fields, const GardenKind& kind, const GameObject& self, const GameObject& other);

// A garden class over `Base`: a plain returning prop, or one that also carries
// the scene's controls.
template <class Base>
class GardenProp : public Base, public GardenFields {
 public:
  void start() override { this->RecordStartPosition(); }

  void onDrag() override {
    this->FollowPointer();
    item1->setEnabled(false);
    item2->setActive(true);
    this->BringToFront();
  }

  void onEndDrag() override {
    this->ReturnToStart();
    item1->setEnabled(true);
    item2->setActive(false);
  }

  void onContact(GameObject& other) override { runGardenRules(*this, kind_, this->gameObject(), other); }

 protected:
  template <class... BaseArgs>
  explicit GardenProp(const GardenKind& kind, BaseArgs&&... args)
      : Base(std::forward<BaseArgs>(args)...), kind_(kind) {}

 private:
  const GardenKind& kind_;
};

template <class S>
void GardenFields::declare(ScriptClassBuilder<S>& c) {
  // The builder takes S's own members; these are inherited ones.
  using Object = Ref<GameObject> S::*;
  using Objects = RefArray<GameObject> S::*;
  using Picture = Ref<Image> S::*;
  c.field("flowercollider1", Object{&GardenFields::flowercollider1})
      .field("flowercollider2", Object{&GardenFields::flowercollider2})
      .field("flowercollider3", Object{&GardenFields::flowercollider3})
      .field("flower1", Object{&GardenFields::flower1})
      .field("flower2", Object{&GardenFields::flower2})
      .field("flower3", Object{&GardenFields::flower3})
      .field("flower4", Object{&GardenFields::flower4})
      .field("flower5", Object{&GardenFields::flower5})
      .field("flower6", Object{&GardenFields::flower6})
      .field("flower7", Object{&GardenFields::flower7})
      .field("flower8", Object{&GardenFields::flower8})
      .field("flower9", Object{&GardenFields::flower9})
      .field("flower10", Object{&GardenFields::flower10})
      .field("flower11", Object{&GardenFields::flower11})
      .field("beeg1", Object{&GardenFields::beeg1})
      .field("beeg2", Object{&GardenFields::beeg2})
      .field("beeg3", Object{&GardenFields::beeg3})
      .field("item1", Picture{&GardenFields::item1})
      .field("item2", Object{&GardenFields::item2})
      .field("flowers1", Objects{&GardenFields::flowers1})
      .field("flowers2", Objects{&GardenFields::flowers2});
}

// A garden class's builder with the drag handlers and the shared fields declared.
template <class S>
ScriptClassBuilder<S> gardenPropBuilder(std::string name) {
  ScriptClassBuilder<S> c(std::move(name));
  c.draggable();
  GardenFields::declare(c);
  return c;
}

}  // namespace farm
