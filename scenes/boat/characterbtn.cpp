/*
 * Opens and closes the bar through one click handler shared by two buttons: the pressed control's
 * name picks the branch, and a delayed call finishes the swap of buttons a second later.
 */
#include "scenes/boat/characterbtn.h"

#include <string>

namespace farm {

void Characterbtn::OnBtnBar() {
  const std::string& pressed = ui().pressedControlName();
  if (pressed == "characterbtn") {
    bar->setActive(true);
    required(bar->animator(), *bar, "animator").setEnabled(true);
    // Delayed calls find the method by name, so this string has to match the one registered in
    // characterbtnClass.
    invoke("Btn1GEtFalse", 1.0f);
  }
  if (pressed == "characterbtn1") {
    required(bar->animator(), *bar, "animator").play("bar down");
    invoke("Btn2GEtFalse", 1.0f);
  }
}

void Characterbtn::Btn1GEtFalse() {
  btn1->setActive(false);
  btn2->setActive(true);
}

// The bar is switched off only here, not at the click, which leaves "bar down" its second on
// screen.
void Characterbtn::Btn2GEtFalse() {
  btn1->setActive(true);
  btn2->setActive(false);
  bar->setActive(false);
}

const ScriptClass& characterbtnClass() {
  static const ScriptClass cls = ScriptClassBuilder<Characterbtn>("Characterbtn")
                                     .field("bar", &Characterbtn::bar)
                                     .field("btn1", &Characterbtn::btn1)
                                     .field("btn2", &Characterbtn::btn2)
                                     .method("OnBtnBar", &Characterbtn::OnBtnBar)
                                     .method("Btn1GEtFalse", &Characterbtn::Btn1GEtFalse)
                                     .method("Btn2GEtFalse", &Characterbtn::Btn2GEtFalse)
                                     .build();
  return cls;
}

}  // namespace farm
