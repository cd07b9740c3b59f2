#pragma once
#include "platform/script_class.h"

namespace farm {

// The title scene: the title pops up, "playbtn" leads to the farm map, the
// store buttons open their pages, and the back key asks before quitting.
class MainScene : public Script {
 public:
  Ref<Animator> title;
  Ref<GameObject> popup;
  Ref<GameObject> ads;  // hides Script::ads(): the advert layer is reached as Script::ads()

  void start() override { invoke("TitleGEtTrue", 1.3f); }
  void update() override { OnBackKeyPressed(); }

  // Held, not newly pressed: the popup is switched on again every frame.
  void OnBackKeyPressed();
  void OnBtn();
  void TitleGEtTrue() { title->play("titlepopup"); }
};

const ScriptClass& mainSceneClass();

}  // namespace farm
