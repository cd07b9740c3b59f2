/*
 * Builds small object hierarchies and checks how local position, Euler angles and scale combine
 * into a world pose. Most of the tests set local values, change the parent, then compare the world
 * or local values with worked numbers. Reparenting is expected to rewrite the local values so that
 * the world pose stays, which makes the order of setLocalScale and setParent matter. The sibling
 * tests check where an object lands among the scene's roots or a parent's children when it changes
 * parent or keeps the one it has.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/scene.h"

namespace farm {
namespace {

// An absolute distance, the same for unit axes and for positions in the hundreds, so rounded
// inputs such as 0.1041667 must stay within it after multiplying.
constexpr float kTol = 1e-3f;

// Returns an AssertionResult rather than a bool so that a failing EXPECT_TRUE prints both vectors.
// A NaN in either one fails too, since its comparison with kTol is false.
testing::AssertionResult near(const glm::vec3& expected, const glm::vec3& actual) {
  if (glm::distance(expected, actual) < kTol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected " << glm::to_string(expected) << ", got " << glm::to_string(actual);
}

// The w of 0 drops the translation, leaving the rotated and scaled x axis.
glm::vec3 axisX(const GameObject& o) { return glm::vec3(o.localToWorld() * glm::vec4(1, 0, 0, 0)); }

struct EulerCase {
  glm::vec3 euler;
  glm::vec3 xAxisGoesTo;
};

// Applied z, then x, then y: the other orders send the x axis elsewhere in each case.
TEST(Transforms, EulerAnglesApplyZThenXThenY) {
  // Take the second case: z by 90 degrees sends (1, 0, 0) to (0, 1, 0), and the y turn then leaves
  // it there because it lies on the turning axis.
  const EulerCase cases[] = {
      {{90, 90, 0}, {0, 0, -1}},  // x then y; y first would give (0, 1, 0)
      {{0, 90, 90}, {0, 1, 0}},   // z then y; y first would give (0, 0, -1)
      {{90, 0, 90}, {0, 0, 1}},   // z then x; x first would give (0, 1, 0)
      {{0, 0, 90}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    GameObject o("o");
    o.setLocalEulerAngles(c.euler);
    EXPECT_TRUE(near(c.xAxisGoesTo, axisX(o))) << "euler " << glm::to_string(c.euler);
  }
}

struct ParentCase {
  const char* what;
  // The scales used are uniform. A stretched parent that is also turned would shear its child, and
  // a position, rotation and scale cannot express that, so the world pose could not be kept.
  glm::vec3 parentPosition, parentEuler, parentScale;
};

TEST(Transforms, SetParentKeepsTheWorldPose) {
  const ParentCase cases[] = {
      {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"moved and scaled", {10, -5, 2}, {0, 0, 0}, {0.1041667f, 0.1041667f, 0.1041667f}},
      {"rotated", {3, 4, 0}, {0, 0, 30}, {1, 1, 1}},
      {"rotated and scaled", {-20, 7, 0}, {0, 0, -77.772f}, {2, 2, 2}},
      {"turned in 3D", {1, 2, 3}, {20, 40, 60}, {0.5f, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    Scene scene("S");
    // The first parent is moved, turned and scaled as well, so the prop's world pose differs from
    // its local one: its scale is 3 * 0.8 = 2.4 and its turn 15 + 10 = 25 degrees.
    GameObject& from = scene.create("from");
    from.setLocalPosition({5, 5, 0});
    from.setLocalEulerAngles({0, 0, 15});
    from.setLocalScale({3, 3, 3});
    GameObject& to = scene.create("to");
    to.setLocalPosition(c.parentPosition);
    to.setLocalEulerAngles(c.parentEuler);
    to.setLocalScale(c.parentScale);
    GameObject& prop = scene.create("prop", &from);
    prop.setLocalPosition({2, 1, 0});
    prop.setLocalEulerAngles({0, 0, 10});
    prop.setLocalScale({0.8f, 0.8f, 0.8f});
    // Taken by value before the parent changes, as the reference for the comparison below.
    const glm::mat4 before = prop.localToWorld();

    prop.setParent(&to);

    SCOPED_TRACE(c.what);
    EXPECT_EQ(prop.parent(), &to);
    EXPECT_EQ(to.children().back(), &prop);
    // The first three columns carry rotation and scale and the last one the position, so comparing
    // all four covers the whole pose.
    for (int col = 0; col < 4; ++col)
      EXPECT_TRUE(near(glm::vec3(before[col]), glm::vec3(prop.localToWorld()[col]))) << "column " << col;
  }
}

TEST(Transforms, LocalScaleThenParentDiffersFromParentThenLocalScale) {
  Scene scene("S");
  GameObject& big = scene.create("big");
  big.setLocalScale({2, 2, 2});
  GameObject& a = scene.create("a");
  GameObject& b = scene.create("b");

  // Scaled first, a is 0.6 in the world when it gets its parent, and keeping that under a scale of
  // 2 makes its local scale 0.6 / 2 = 0.3.
  a.setLocalScale({0.6f, 0.6f, 0.6f});
  a.setParent(&big);
  b.setParent(&big);
  // Joining the parent has already turned b's local scale from 1 into 0.5. This overwrites it, so
  // the world scale becomes 0.6 * 2 = 1.2.
  b.setLocalScale({0.6f, 0.6f, 0.6f});

  EXPECT_TRUE(near({0.3f, 0.3f, 0.3f}, a.localScale()));
  EXPECT_TRUE(near({0.6f, 0.6f, 0.6f}, a.lossyScale()));
  EXPECT_TRUE(near({1.2f, 1.2f, 1.2f}, b.lossyScale()));
}

TEST(Transforms, SetParentToNoneKeepsWorldPose) {
  Scene scene("S");
  GameObject& p = scene.create("p");
  p.setLocalPosition({10, 0, 0});
  p.setLocalEulerAngles({0, 0, 90});
  GameObject& c = scene.create("c", &p);
  c.setLocalPosition({1, 0, 0});
  // The parent's quarter turn sends the local (1, 0, 0) to (0, 1, 0), and its position adds 10 in
  // x. Without a parent, local and world are the same, so (10, 1, 0) and 90 degrees become the
  // local values.
  c.setParent(nullptr);
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_TRUE(near({10, 1, 0}, c.localPosition()));
  EXPECT_TRUE(near({0, 0, 90}, c.localEulerAngles()));
}

// Top-level objects are siblings too: a prop without a parent can still be brought to the front.
TEST(Transforms, TopLevelObjectsKeepASiblingOrder) {
  Scene scene("S");
  GameObject& a = scene.create("a");
  GameObject& b = scene.create("b");
  GameObject& c = scene.create("c");
  using Order = std::vector<GameObject*>;
  EXPECT_EQ(scene.roots(), (Order{&a, &b, &c})) << "creation order";
  a.setAsLastSibling();
  EXPECT_EQ(scene.roots(), (Order{&b, &c, &a}));
  EXPECT_EQ(a.siblingIndex(), 2);
  b.setParent(&c);
  EXPECT_EQ(scene.roots(), (Order{&c, &a})) << "a child is no longer top level";
  b.setParent(nullptr);
  EXPECT_EQ(scene.roots(), (Order{&c, &a, &b})) << "back to the top level, last";
  std::vector<std::string> drawn;
  // With no children left in the scene, the walk must give the names in the order of the roots.
  scene.forEachInHierarchy([&](GameObject& o) { drawn.push_back(o.name()); });
  EXPECT_EQ(drawn, (std::vector<std::string>{"c", "a", "b"}));
}

// A character dragged under the parent it already has stays where it is among its siblings.
TEST(Transforms, SettingTheSameParentKeepsTheSiblingOrder) {
  Scene scene("S");
  GameObject& bar = scene.create("bar");
  // The half scale keeps local and world values apart: (4, 2, 0) under the bar is (2, 1, 0) in the
  // world, so mixing them up would show in the checks below.
  bar.setLocalScale({0.5f, 0.5f, 0.5f});
  GameObject& first = scene.create("first", &bar);
  first.setLocalPosition({4, 2, 0});
  first.setLocalScale({0.8f, 0.8f, 0.8f});
  GameObject& second = scene.create("second", &bar);
  using Order = std::vector<GameObject*>;

  // Taking the child out and appending it again would give second, first.
  first.setParent(&bar);
  EXPECT_EQ(bar.children(), (Order{&first, &second}));
  EXPECT_TRUE(near({4, 2, 0}, first.localPosition()));
  EXPECT_TRUE(near({0.8f, 0.8f, 0.8f}, first.localScale()));

  GameObject& top = scene.create("top");
  top.setParent(nullptr);  // top level already
  EXPECT_EQ(scene.roots(), (Order{&bar, &top}));
  // The bar is the first root here, so this would show a move to the end, which the same call on
  // the last root could not.
  bar.setParent(nullptr);
  EXPECT_EQ(scene.roots(), (Order{&bar, &top}));
}

TEST(Transforms, WorldPositionUnderAScaledRoot) {
  Scene scene("S");
  GameObject& root = scene.create("root");
  root.setLocalScale({0.1041667f, 0.1041667f, 1});
  GameObject& c = scene.create("c", &root);
  c.setLocalPosition({960, -480, 0});
  EXPECT_TRUE(near({100.0f, -50.0f, 0}, c.position()));
  // The way back divides by the root's scale: -100 / 0.1041667 is about -959.9997, within kTol of
  // -960.
  c.setPosition({-100, 25, 0});
  EXPECT_TRUE(near({-960, 240, 0}, c.localPosition()));
}

}  // namespace
}  // namespace farm
