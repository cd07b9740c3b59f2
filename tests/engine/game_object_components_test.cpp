// An object's components by kind: one slot each, found by get<T>, built fresh by add<T>.
#include <gtest/gtest.h>

#include "platform/game_object.h"

namespace farm {
namespace {

TEST(GameObjectComponents, AddBuildsOneOfItsKindOnTheObjectAndAddingAgainReplacesIt) {
  GameObject cow("cow");
  EXPECT_EQ(cow.get<Image>(), nullptr);
  Image& first = cow.add<Image>();
  first.picture = "images/cow.png";
  EXPECT_EQ(cow.get<Image>(), &first);
  EXPECT_EQ(&first.gameObject(), &cow);
  EXPECT_EQ(cow.get<BoxCollider>(), nullptr) << "only the kind added";
  EXPECT_EQ(cow.get<AudioSource>(), nullptr);

  Image& second = cow.add<Image>();
  EXPECT_EQ(cow.get<Image>(), &second);
  EXPECT_EQ(second.picture, "") << "a fresh one, not the old one's values";
  EXPECT_EQ(cow.image(), &second);
}

}  // namespace
}  // namespace farm
