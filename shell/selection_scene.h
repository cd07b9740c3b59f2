#pragma once
#include <cstddef>

#include "platform/script_class.h"

namespace farm {

// The farm map: six buttons lead to the activity scenes and "home" back to
// the title, each 2 s after the cover goes on; the trees, leaves, crow scare
// and well shake when pressed; two ambient sounds take turns.
class SelectionScene : public Script {
 public:
  RefArray<Animator> tree;
  RefArray<Animator> leaf;  // 0-5 "leaf1".."leaf6", 6 "crow scare", 7 "well btn"
  Ref<Button> well;
  Ref<GameObject> layer;
  RefArray<ParticleEmitter> particle;  // 0-2 the trees, 3-6 "leaf1".."leaf4"
  Ref<AudioSource> sound1;
  Ref<AudioSource> sound2;

  void start() override { invoke("Sound1GEtTrue", 5.0f); }
  void update() override { OnBackKeyPressed(); }

  // Held, not newly pressed: the title load is asked for every frame until it happens.
  void OnBackKeyPressed();
  void OnbtnClick();
  void Sound1GEtTrue();
  void Sound2GEtTrue();

  // Animation1GetFalse..Animation11GetFalse: the end of toy i's shake.
  void endToy(std::size_t i);
  // Scenefish..SceneMAIN: the delayed load of trip i.
  void travel(std::size_t i);
};

const ScriptClass& selectionSceneClass();

}  // namespace farm
