#pragma once
// The sheep yard. The child drags one of three small sheep onto the shearing
// stand "top", where it grows and the others are held; the trimmer buzzes at
// "sound" and cuts every wool piece it touches, which drops to the floor and
// can be carried to the wool bucket. Dragged onto "limit2" the sheep goes
// home small and rests there a second. The grass feeds the sheep at "face" or
// goes to a character of the bar, and the fan runs for 2 s. One class sits on
// every prop; its object's name picks the steps that apply.
#include <array>
#include <string_view>

#include "scenes/yard/yard.h"

namespace farm {

class SheepScene : public Yard {
 public:
  SheepScene();

  Ref<BoxCollider> top;  // the stand, closed while a sheep stands on it
  // grass: Yard
  Ref<GameObject> parent;  // holds every wool piece once it is cut
  Ref<GameObject> limit;   // on while a sheep stands on the stand
  Ref<GameObject> sheep1;
  Ref<GameObject> sheep2;
  Ref<GameObject> sheep3;
  // popup, popup1, sound, musicOff, volume, layer: ActivityControls
  // fan1, fan2: Yard
  // item: Yard
  RefArray<BoxCollider> wool;  // 0-19 cuttable while a sheep is on the stand, 20-59 never
  Ref<AudioSource> sound1;     // the trimmer's buzz
  Ref<AudioSource> sound2;     // a sheep's steps

  void start() override;
  void onDrag() override;
  void onEndDrag() override;
  void onContact(GameObject& other) override;

  void GetTrue();

  struct Sheep {
    std::string_view name;
    Ref<GameObject> SheepScene::*reference;
    float restScale;
    bool colliderOffOnStand;
    std::array<Ref<GameObject> SheepScene::*, 2> others;  // held at arrival, freed at departure, in this order
  };
  static const std::array<Sheep, 3> kSheep;
  static constexpr std::size_t kCuttableWool = 20;
  static constexpr std::size_t kWoolColliders = 60;

 private:
  struct Tables;

  void arrive(const Sheep& sheep);
  void depart(const Sheep& sheep);
  void cut(GameObject& piece);
};

const ScriptClass& sheepSceneClass();

}  // namespace farm
