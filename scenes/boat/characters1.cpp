#include "scenes/boat/characters1.h"

#include <array>
#include <string_view>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

constexpr float kHomeScale = 0.3774156f;
constexpr float kCarriedScale = 0.6f;

// A seat on a bench, with the arms' resting pose there. Rows go "character1" to "character8";
// the first four sit on parent1, the others on parent2.
struct Seat {
  std::string_view name;
  glm::vec3 position;
  glm::vec3 arm1Rotation;
  glm::vec3 arm1Position;
  glm::vec3 arm2Position;
};

constexpr std::array<Seat, 8> kSeats{{
    {"character1",
     {-343.7003f, -15.90182f, 2.084169f},
     {0.6210001f, 181.569f, -0.386f},
     {-68.33923f, -18.8f, 2.718894f},
     {67.8f, -18.8f, 0.0f}},
    {"character2",
     {-141.7008f, 1.098957f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-93.4f, -49.4f, 4.3f},
     {91.4f, -48.7f, 0.0f}},
    {"character3",
     {76.29999f, 5.099506f, 2.212373f},
     {0.0f, 183.607f, 0.0f},
     {-71.7f, -31.2f, 2.9f},
     {76.3f, -29.0f, 0.0f}},
    {"character4",
     {302.3004f, 3.099506f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-95.3f, -52.2f, 4.4f},
     {92.4f, -49.4f, 0.0f}},
    {"character5",
     {-343.6992f, -14.9006f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-68.3f, -15.8f, 2.7f},
     {67.83925f, -15.8f, -0.01888616f}},
    {"character6",
     {-139.6981f, 2.099415f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-93.9f, -52.2f, 4.3f},
     {90.9f, -49.7f, -0.01888616f}},
    {"character7",
     {78.30206f, -14.9006f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-68.3f, -15.9f, 2.7f},
     {67.2f, -17.7f, 0.0f}},
    {"character8",
     {300.3013f, -17.9006f, 2.084169f},
     {0.0f, 183.607f, 0.0f},
     {-71.3f, -19.5f, 2.9f},
     {69.3f, -17.3f, 0.0f}},
}};

// How each character sits in the boat. The angles above 360 and the near-whole values
// (33.99992, 63.00004, 1.499991) are the poses as they were made: kept as they are.
struct Pose {
  glm::vec3 arm1Rotation;
  glm::vec3 arm2Rotation;
  glm::vec3 arm1Position;
  glm::vec3 arm2Position;
  glm::vec3 position;
  float scale;
};

constexpr std::array<Pose, 8> kPoses{{
    {{-2.47f, 362.053f, 3.282f},
     {-0.721f, -178.792f, 2.878f},
     {-26.7f, -14.3f, 1.5f},
     {25.9f, -14.3f, 0.0f},
     {-26.0f, 33.99992f, 2.084233f},
     0.6401035f},
    {{-1.693f, 360.738f, 2.354f},
     {-2.454f, 180.745f, 1.042f},
     {-32.6f, -48.7f, 1.5f},
     {28.5f, -43.5f, 0.0f},
     {-26.0f, 63.0f, 2.084233f},
     0.6401035f},
    {{-0.799f, 360.564f, 10.499f},
     {0.151f, 179.956f, 1.495f},
     {-25.1f, -29.0f, 1.5f},
     {30.9f, -29.2f, 0.0f},
     {-26.0f, 73.0f, 2.084233f},
     0.5410219f},
    {{-4.245f, 360.289f, 10.758f},
     {1.529f, 177.498f, 12.776f},
     {-28.3f, -44.5f, 1.5f},
     {25.7f, -40.3f, 0.1171276f},
     {-26.0f, 66.0f, 2.084233f},
     0.6401035f},
    {{-3.179f, 361.228f, -5.35f},
     {0.007f, 176.988f, -6.253f},
     {-26.7f, -14.3f, 1.5f},
     {31.0f, -18.0f, 0.0f},
     {-26.0f, 33.99992f, 2.084233f},
     0.6401035f},
    {{-0.075f, 360.616f, 13.215f},
     {0.0f, 180.0f, 12.953f},
     {-29.8f, -44.7f, 1.5f},
     {21.5f, -37.8f, 0.0f},
     {-26.0f, 63.00004f, 2.084233f},
     0.6401035f},
    {{-0.087f, 360.615f, 14.354f},
     {0.0f, 180.0f, 18.941f},
     {-26.7f, -14.3f, 1.5f},
     {20.4f, -9.2f, 0.0f},
     {-26.0f, 33.99992f, 2.084233f},
     0.6401035f},
    {{-0.013f, 360.621f, 7.515f},
     {0.0f, 180.0f, 19.207f},
     {-27.4f, -10.8f, 1.499991f},
     {23.3f, -8.8f, 0.0f},
     {-26.0f, 33.99992f, 2.084233f},
     0.6401035f},
}};

constexpr int kCrew = static_cast<int>(kSeats.size());

}  // namespace

// The scale goes before the new parent: on a drag's first move it is relative to the bench or
// boat the character leaves, and the carrier keeps that size.
void Characters1::onDrag() {
  FollowPointer();
  gameObject().setLocalScale(glm::vec3(kCarriedScale));
  gameObject().setParent(&*parent);
  ClampToArea(-100, 100, -35, 30);
}

// Wherever it was let go, a character goes back to its own seat.
void Characters1::onEndDrag() {
  for (int row = 0; row < kCrew; ++row)
    if (gameObject().name() == kSeats[row].name) goHome(row);
}

void Characters1::onContact(GameObject& other) {
  for (int row = 0; row < kCrew; ++row)
    if (contactMatches(gameObject(), other, kSeats[row].name, "boat")) board(row);
}

void Characters1::ScriptTrue() { setScriptEnabled(true); }

void Characters1::goHome(int row) {
  const Seat& seat = kSeats[row];
  gameObject().setParent(&benchOf(row));
  gameObject().setLocalPosition(seat.position);
  gameObject().setLocalScale(glm::vec3(kHomeScale));
  arm1->setLocalEulerAngles(seat.arm1Rotation);
  arm2->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
  arm1->setLocalPosition(seat.arm1Position);
  arm2->setLocalPosition(seat.arm2Position);
}

// Disabled, the character ignores the finger still on it: it stays in the boat when lifted.
void Characters1::board(int row) {
  const Pose& pose = kPoses[row];
  arm1->setLocalEulerAngles(pose.arm1Rotation);
  arm2->setLocalEulerAngles(pose.arm2Rotation);
  gameObject().setParent(&*boat);
  arm1->setLocalPosition(pose.arm1Position);
  arm2->setLocalPosition(pose.arm2Position);
  setScriptEnabled(false);
  gameObject().setLocalPosition(pose.position);
  gameObject().setLocalScale(glm::vec3(pose.scale));
  sendOthersHome(row);
  invoke("ScriptTrue", 3.0f);
}

// Only seat and size: the others keep their arms as they were, and any lock of their own.
void Characters1::sendOthersHome(int row) {
  for (int i = 0; i < kCrew; ++i) {
    if (i == row) continue;
    GameObject& other = character[static_cast<std::size_t>(i)];
    other.setParent(&benchOf(i));
    other.setLocalPosition(kSeats[i].position);
    other.setLocalScale(glm::vec3(kHomeScale));
  }
}

GameObject& Characters1::benchOf(int row) { return row < 4 ? *parent1 : *parent2; }

// The own object's Characters1, as the scene data may put more than one script on a character.
void Characters1::setScriptEnabled(bool on) {
  required(gameObject().script<Characters1>(), gameObject(), "Characters1").setEnabled(on);
}

const ScriptClass& characters1Class() {
  static const ScriptClass cls = ScriptClassBuilder<Characters1>("Characters1")
                                     .draggable()
                                     .field("parent", &Characters1::parent)
                                     .field("parent1", &Characters1::parent1)
                                     .field("parent2", &Characters1::parent2)
                                     .field("boat", &Characters1::boat)
                                     .field("arm1", &Characters1::arm1)
                                     .field("arm2", &Characters1::arm2)
                                     .field("character", &Characters1::character)
                                     .method("ScriptTrue", &Characters1::ScriptTrue)
                                     .build();
  return cls;
}

}  // namespace farm
