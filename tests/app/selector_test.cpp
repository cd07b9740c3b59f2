/*
 * Checks the selectors by which a scenario names an object, in two stages. parseSelector splits
 * the text into object name, number, class, field and index, or throws SelectorError; resolve then
 * looks the result up in a scene and throws the same type when nothing fits. The parsing tests
 * need no scene. The resolving tests share a fixture whose two Holder scripts are filled
 * differently, so a result shows which of them was used.
 */
#include <gtest/gtest.h>

#include "app/selector.h"
#include "support/script_fixture.h"

namespace farm {
namespace {

// The three kinds of field a selector can go through: one object, a component that leads to its
// object, and an array that needs an index.
struct Holder : Script {
  Ref<GameObject> popup;
  Ref<Image> picture;
  RefArray<GameObject> bubbles;
};

// The static keeps one class object for both holders. The strings given to field are the names a
// selector must use.
const ScriptClass& holderClass() {
  static const ScriptClass cls = ScriptClassBuilder<Holder>("Holder")
                                     .field("popup", &Holder::popup)
                                     .field("picture", &Holder::picture)
                                     .field("bubbles", &Holder::bubbles)
                                     .build();
  return cls;
}

TEST(SelectorParse, ReadsEveryForm) {
  struct Case {
    const char* text;
    std::string object;
    // 0 means that no #N was written; it cannot clash with a real number, because counting starts
    // at 1 and #0 is refused.
    int nth;
    std::string cls, field;
    // Empty when there are no brackets, which keeps a plain field apart from index 0.
    std::optional<int> index;
  };
  const Case cases[] = {
      {"\"cow1\"", "cow1", 0, "", "", {}},
      {"\"root/yard/1 (3)\"", "root/yard/1 (3)", 0, "", "", {}},
      {"\"egg\"#3", "egg", 3, "", "", {}},
      {"\"soap\":CowScene.pipe2", "soap", 0, "CowScene", "pipe2", {}},
      {"\"hook\":FishScene.hookfish[2]", "hook", 0, "FishScene", "hookfish", 2},
      {"\"egg\"#2:HENSCENE.nest[0]", "egg", 2, "HENSCENE", "nest", 0},
      {"MainScene.popup", "", 0, "MainScene", "popup", {}},
      {"CowScene.bubbles[5]", "", 0, "CowScene", "bubbles", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Selector s = parseSelector(c.text);
    EXPECT_EQ(s.object, c.object);
    EXPECT_EQ(s.nth, c.nth);
    EXPECT_EQ(s.className, c.cls);
    EXPECT_EQ(s.field, c.field);
    EXPECT_EQ(s.index, c.index);
  }
}

TEST(SelectorParse, RefusesMalformedText) {
  // An object name needs both quotes and some text, # needs a number from 1 up, a class and its
  // field come together, and an index is closed and not negative.
  for (const char* text : {"", "cow1", "\"cow1", "\"\"", "\"egg\"#", "\"egg\"#0", "\"egg\"#x", "\"egg\"x",
                           "\"soap\":CowScene", "\"soap\":.pipe", "Cow.bubbles[2", "Cow.bubbles[-1]", "1Cow.x"}) {
    EXPECT_THROW(parseSelector(text), SelectorError) << text;
  }
}

class SelectorResolve : public ::testing::Test {
 protected:
  SelectorResolve() {
    GameObject& root = f.object("root");
    yard = &f.object("yard", &root);
    // Both eggs share a name on purpose. The one made first is #1 and the other #2, so swapping
    // these lines breaks the numbered cases.
    first = &f.object("egg", yard);
    second = &f.object("egg", yard);
    popupA = &f.object("popupA", &root);
    popupB = &f.object("popupB", &root);
    pic = &f.object("pic", &root);
    pic->addImage();
    // The first holder has popup empty, so the class form must pass it by.
    GameObject& h1 = f.object("h1", &root);
    GameObject& h2 = f.object("h2", &root);
    auto& s1 = f.attach<Holder>(h1, holderClass());
    // The gaps are crossed: index 0 is set only here and index 1 only on h2. Holder.bubbles[1]
    // must therefore pass over this holder, though its array is long enough, and give the second
    // egg.
    s1.bubbles = std::vector<GameObject*>{first, nullptr};
    auto& s2 = f.attach<Holder>(h2, holderClass());
    s2.popup = popupB;
    s2.picture = pic->image();
    s2.bubbles = std::vector<GameObject*>{nullptr, second};
  }
  // Returns the scene's own object, so the tests compare addresses: equal names would not tell the
  // two eggs apart.
  GameObject& find(const char* text) { return resolve(f.scene, parseSelector(text)); }
  // Only SelectorError is turned into text; another exception type fails the test. "no error"
  // matches none of the expected messages, so an unexpected find shows up as a mismatch.
  std::string error(const char* text) {
    try {
      find(text);
    } catch (const SelectorError& e) {
      return e.what();
    }
    return "no error";
  }

  testing::ScriptFixture f;
  GameObject* yard = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* popupA = nullptr;
  GameObject* popupB = nullptr;
  GameObject* pic = nullptr;
};

TEST_F(SelectorResolve, FindsEveryForm) {
  EXPECT_EQ(&find("\"yard\""), yard);
  EXPECT_EQ(&find("\"root/yard\""), yard);
  EXPECT_EQ(&find("\"egg\"#1"), first);
  EXPECT_EQ(&find("\"egg\"#2"), second);
  EXPECT_EQ(&find("\"h2\":Holder.popup"), popupB);
  EXPECT_EQ(&find("\"h2\":Holder.picture"), pic) << "a component field stands for its object";
  EXPECT_EQ(&find("\"h1\":Holder.bubbles[0]"), first);
  EXPECT_EQ(&find("Holder.popup"), popupB) << "the first instance whose field is set";
  EXPECT_EQ(&find("Holder.bubbles[0]"), first);
  EXPECT_EQ(&find("Holder.bubbles[1]"), second);
}

TEST_F(SelectorResolve, SaysWhyNothingIsFound) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An empty slot and an index past the end read alike: bubbles[1] is null and bubbles[7] is
  // outside an array of two, and both are "empty". With an object in the selector the message
  // names that holder's path; in the class form there is no single holder to name, so it speaks of
  // instances.
  const Case cases[] = {
      {"\"nowhere\"", "no object \"nowhere\" in scene \"TestScene\""},
      {"\"egg\"", "\"egg\" is ambiguous: 2 objects have that name (use a path or #N)"},
      {"\"egg\"#3", "no object \"egg\"#3: the scene has 2 named \"egg\""},
      {"\"yard\":Holder.popup", "'root/yard' carries no Holder script"},
      {"\"h1\":Holder.nothing", "Holder has no field 'nothing' (selector \"h1\":Holder.nothing)"},
      {"\"h1\":Holder.popup", "Holder on 'root/h1': field 'popup' is empty"},
      {"\"h1\":Holder.bubbles[1]", "Holder on 'root/h1': field 'bubbles[1]' is empty"},
      {"\"h1\":Holder.bubbles[7]", "Holder on 'root/h1': field 'bubbles[7]' is empty"},
      {"\"h1\":Holder.bubbles",
       "field 'bubbles' is an array: give an index, bubbles[0] (selector \"h1\":Holder.bubbles)"},
      {"\"h2\":Holder.popup[0]", "field 'popup' is not an array (selector \"h2\":Holder.popup[0])"},
      {"Holder.bubbles[4]", "no Holder instance has field 'bubbles[4]' set"},
      {"Nobody.popup", "no object in scene \"TestScene\" carries Nobody"},
  };
  // The whole message is compared, so a change of wording in the selector code has to be made here
  // too.
  for (const auto& c : cases) EXPECT_EQ(error(c.text), c.message) << c.text;
}

}  // namespace
}  // namespace farm
