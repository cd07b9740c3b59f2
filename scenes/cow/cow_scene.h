#pragma once
// The cow yard and the horse yard. The child drags one of three small animals
// to the washing place, where it grows and its soap and hose come out; five
// soap passes build the lather, five rinse passes wash lather and dirt away,
// and dragging the animal onto "limit2" sends it back home. The grass feeds
// an animal at its face or goes to a character of the bar, the milking
// control shows the milk, the bucket fills at the milk spots, and the fan
// runs for 2 s. One class sits on every prop; its object's name picks the
// steps that apply.
#include <cstdint>

#include "scenes/yard/yard.h"

namespace farm {

class CowScene : public Yard {
 public:
  CowScene();

  RefArray<Image> bubbles;       // lather: 0-4 group 1, 5-9 group 2, 10-14 group 3
  RefArray<GameObject> bubble1;  // element i is on while animal i is at the washing place
  // item: Yard
  Ref<GameObject> pipe;  // the spray, on while the hose is dragged
  Ref<Image> dirt;
  Ref<Image> dirt2;
  Ref<Image> dirt3;
  Ref<GameObject> milk;
  Ref<GameObject> limit1;
  Ref<GameObject> limit2;
  Ref<GameObject> cow1;  // the animal named "cow"
  Ref<GameObject> cow2;  // the animal named "cow1"
  Ref<GameObject> cow3;  // the animal named "cow2"
  Ref<GameObject> milk1;
  // grass: Yard
  // popup, popup1, sound, musicOff, volume, layer: ActivityControls
  Ref<GameObject> soap1;
  Ref<GameObject> soap2;
  Ref<GameObject> soap3;
  Ref<GameObject> soap4;
  Ref<GameObject> soap5;
  Ref<GameObject> soap6;
  Ref<GameObject> pipe1;  // each with a box collider
  Ref<GameObject> pipe2;
  Ref<GameObject> pipe3;
  // fan1, fan2: Yard
  RefArray<ParticleEmitter> eating;
  Ref<AudioSource> clip;
  Ref<AudioSource> shower;

  void start() override;
  void onDrag() override;
  void onEndDrag() override;
  void onContact(GameObject& other) override;

  void onbtnPress();
  void onbtnRelease();

  // The lather counters, read by tests.
  std::int32_t counter(int group) const;

 private:
  struct Animal;
  struct WashingGroup;
  struct Tables;

  void soapStep(const WashingGroup& group);
  void rinseStep(const WashingGroup& group);
  void arrive(const Animal& animal);
  void depart(const Animal& animal);

  std::int32_t soapcount1 = 0;
  std::int32_t soapcount2 = 0;
  std::int32_t soapcount3 = 0;
};

const ScriptClass& cowSceneClass();

}  // namespace farm
