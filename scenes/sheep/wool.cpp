/*
 * Puts cut wool into the bucket: when a piece touches "wool bucket", its row in the contact table
 * switches on one of four fill images and switches the piece off. The rows are made from kPieces,
 * so a piece's name and its fill are changed there alone.
 */
#include "scenes/sheep/wool.h"

#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

// Fill image 0 takes ten pieces, 1 and 3 three each, 2 four.
const std::array<Wool::Piece, 20> Wool::kPieces{{
    {"wool1", 0},  {"wool2", 2},  {"wool3", 3},  {"wool4", 0},  {"wool5", 0},  {"wool6", 2},  {"wool7", 1},
    {"wool8", 0},  {"wool9", 0},  {"wool10", 1}, {"wool11", 0}, {"wool12", 2}, {"wool13", 0}, {"wool14", 3},
    {"wool15", 0}, {"wool16", 1}, {"wool17", 0}, {"wool18", 2}, {"wool19", 0}, {"wool20", 3},
}};

namespace {

const std::vector<ContactRule<Wool>>& contactRules() {
  static const std::vector<ContactRule<Wool>> rules = [] {
    std::vector<ContactRule<Wool>> r;
    for (const auto& p : Wool::kPieces)
      r.push_back({p.name, "wool bucket", [fill = p.fill](Wool& w) {
                     // Pieces share fills, so this is often a repeat: "wool7" shows fill 1, and
                     // "wool10" and "wool16" then leave it on.
                     w.wool[fill].setActive(true);
                     w.gameObject().setActive(false);
                   }});
    return r;
  }();
  return rules;
}

}  // namespace

void Wool::onContact(GameObject& other) { runContactRules<Wool>(*this, other, contactRules()); }

const ScriptClass& woolClass() {
  static const ScriptClass cls = ScriptClassBuilder<Wool>("Wool").draggable().field("wool", &Wool::wool).build();
  return cls;
}

}  // namespace farm
