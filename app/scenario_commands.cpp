/*
 * Turns the words of one scenario line into a step to be run later. parseScenarioStep picks a row
 * of the command table by name and hands the remaining words to that row's parser, which reads
 * them through ScenarioArgs and returns a lambda holding what it read. Work therefore falls in two
 * stages: malformed words throw ScenarioSyntaxError while parsing, whereas objects are looked up
 * and compared through the ScenarioContext when the step runs. The reader keeps one cursor, next_,
 * so parsers must take words in the order they are written and make sure none are left over.
 */
#include "app/scenario_commands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "app/scenario_values.h"
#include "app/selector.h"
#include "engine/data/path_rules.h"
#include "engine/events/touch_point.h"
#include "platform/component_kinds.h"
#include "platform/script_class.h"

namespace farm {

// ---- reading the words ----------------------------------------------------

void ScenarioArgs::fail(const std::string& what) const { throw ScenarioSyntaxError(what + " (usage: " + usage_ + ")"); }

// Looks at the next word without stepping past it, so a reader can reject the word and still quote
// it. `wanted` is what the message calls missing when the line has ended.
const std::string& ScenarioArgs::peek(const char* wanted) const {
  if (empty()) fail(std::string("missing ") + wanted);
  return words_[next_];
}

Selector ScenarioArgs::selector() {
  const std::string& w = peek("object");
  try {
    // A SelectorError is passed on through fail(), so parseScenario catches it like other syntax
    // errors and the message gains the usage text. The cursor moves after the parse has succeeded.
    Selector s = parseSelector(w);
    ++next_;
    return s;
  } catch (const SelectorError& e) {
    fail(e.what());
  }
}

// True when the whole word is one finite number: "12px" stops short of the end and "inf" is not
// finite, so both are refused. Callers can compare the value without thinking of NaN.
static bool readNumber(const std::string& w, float& value) {
  const char* end = w.data() + w.size();
#ifdef __EMSCRIPTEN__
  // emscripten's libc++ has no from_chars for floats; the web build plays no scenarios anyway.
  char* p = nullptr;
  value = std::strtof(w.c_str(), &p);
  return !w.empty() && p == end && std::isfinite(value);
#else
  auto [p, ec] = std::from_chars(w.data(), end, value);
  return ec == std::errc{} && p == end && std::isfinite(value);
#endif
}

// Tests without consuming, which lets point() choose its form before it reads anything.
bool ScenarioArgs::atNumber() const {
  float v = 0;
  return !empty() && readNumber(words_[next_], v);
}

float ScenarioArgs::number() {
  float v = 0;
  if (!readNumber(peek("number"), v)) fail("'" + words_[next_] + "' is not a number");
  ++next_;
  return v;
}

std::string ScenarioArgs::text() {
  const std::string& w = peek("quoted text");
  // The length test comes first because a lone quote mark would pass as both the opening and the
  // closing one. A pair with nothing between gives an empty string.
  if (w.size() < 2 || w.front() != '"' || w.back() != '"') fail("expected quoted text, got " + w);
  ++next_;
  return w.substr(1, w.size() - 2);
}

// The comma runs peek first, so a missing word fails before words_ is indexed; next_++ then yields
// the old position.
std::string ScenarioArgs::word() { return words_[(peek("word"), next_++)]; }

bool ScenarioArgs::onOff() {
  const std::string w = peek("on|off");
  if (w != "on" && w != "off") fail("expected on or off, got " + w);
  ++next_;
  return w == "on";
}

// Moves on just when the word matches, so a parser can try one keyword after another. At the end
// of the line it answers false rather than failing.
bool ScenarioArgs::take(std::string_view keyword) {
  if (empty() || words_[next_] != keyword) return false;
  ++next_;
  return true;
}

PointTarget ScenarioArgs::point() {
  PointTarget t;
  // In "drag SEL to 3 4" the 3 reads as a number, so two coordinates follow; a word that is no
  // number is taken as a selector instead.
  if (!atNumber()) {
    t.object = selector();
    return t;
  }
  t.world.x = coordinate();
  t.world.y = coordinate();
  return t;
}

float ScenarioArgs::coordinate() {
  // This reference outlives the call to number(), which moves the cursor but leaves the words
  // alone, so the message can quote the coordinate as written.
  const std::string& w = peek("number");
  const float v = number();
  if (std::abs(v) > kMaxCoordinate)
    fail("'" + w + "' is further out than a scenario may point (at most " + std::to_string(int(kMaxCoordinate)) +
         " world units)");
  return v;
}

// Parsers call this after their last word, so a surplus one is an error and not silently ignored.
void ScenarioArgs::done() const {
  if (!empty()) fail("unexpected '" + words_[next_] + "'");
}

// ---- the commands ---------------------------------------------------------

namespace {

std::string q(const Selector& s) { return s.text; }
std::string onOffName(bool on) { return on ? "on" : "off"; }

// Gives an empty list the same word the scenario uses for it, so expected and actual read alike in
// a message.
std::string joined(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : " ") + i;
  return out;
}

// The rest of the line as a list of names, "none" for the empty list.
std::vector<std::string> nameList(ScenarioArgs& a) {
  // Takes the line to its end either way, so callers need no done() of their own. "none" has to
  // stand alone: "none A" is refused.
  std::vector<std::string> names;
  if (a.take("none")) {
    a.done();
    return names;
  }
  while (!a.empty()) names.push_back(a.word());
  if (names.empty()) a.fail("missing names (or none)");
  return names;
}

// Compares and prints the first n parts, so with n = 2 a differing z neither fails the check nor
// shows in the message.
void expectVector(const std::string& what, const glm::vec3& expected, const glm::vec3& actual, int n) {
  bool ok = true;
  for (int i = 0; i < n; ++i) ok = ok && nearlyEqual(expected[i], actual[i]);
  ScenarioContext::expect(ok, what + " " + formatVector(expected, n), formatVector(actual, n));
}

// X Y Z, or X Y with an optional Z.
glm::vec3 readVector(ScenarioArgs& a, int& n, bool zOptional) {
  // Braces evaluate their parts left to right, so x is read before y; function-call parentheses
  // would not promise that order.
  glm::vec3 v{a.number(), a.number(), 0.0f};
  n = 2;
  // With zOptional false and the line at its end, number() reports the missing Z. With it true, z
  // stays 0 and n stays 2.
  if (!zOptional || !a.empty()) {
    v.z = a.number();
    n = 3;
  }
  a.done();
  return v;
}

using ObjectCheck = std::function<void(ScenarioContext&, GameObject&)>;
using ObjectCheckParse = ObjectCheck (*)(ScenarioArgs&, const Selector&);

// Commands of the form "expect NAME SEL ...": the selector comes first.
template <ObjectCheckParse Rest>
ScenarioAction onObject(ScenarioArgs& a) {
  // The selector and the rest are read once, at parse time. The object is looked up each time the
  // step runs, so it need not exist until then.
  Selector sel = a.selector();
  ObjectCheck check = Rest(a, sel);
  return [sel, check](ScenarioContext& c) { check(c, c.object(sel)); };
}

// The component of kind T on an object; the step fails naming what is missing.
template <class T>
T& need(GameObject& o) {
  // This fails while the scenario plays, hence ScenarioFailure and not the syntax error the
  // parsers throw.
  if (T* t = o.get<T>()) return *t;
  throw ScenarioFailure("\"" + o.path() + "\" has no " + std::string(T::kind.noun));
}

// "expect KIND on|off SEL", for each kind of component a script switches on and off.
template <class T>
ScenarioAction switchCheck(ScenarioArgs& a) {
  // On or off stands before the selector here, so these commands cannot go through onObject, which
  // reads the selector first.
  const bool on = a.onOff();
  Selector sel = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    GameObject& o = c.object(sel);
    const std::string what(T::kind.key);
    const T* t = o.get<T>();
    if (!t) throw ScenarioFailure("\"" + o.path() + "\" has no " + what);
    ScenarioContext::expect(t->enabled() == on, what + " of " + q(sel) + " " + onOffName(on), onOffName(t->enabled()));
  };
}

void addSwitchChecks(std::vector<ScenarioCommand>& list) {
  // Visits each component kind and skips, at compile time, those without enabled(). A new
  // switchable kind in ComponentKinds gets its command with no edit here.
  ComponentKinds::each([&list]<class T>() {
    if constexpr (requires(const T& t) { t.enabled(); }) {
      const std::string kind(T::kind.key);
      list.push_back({"expect " + kind, "expect " + kind + " on|off SEL", false, switchCheck<T>});
    }
  });
}

// "expect WHAT SEL N": one number of a component, matched within the scenario tolerance.
template <class T>
ObjectCheck numberCheck(ScenarioArgs& a, const Selector& sel, const std::string& what, float (*read)(const T&)) {
  // `read` is a plain function pointer, so the lambdas passed for it cannot capture anything.
  const float want = a.number();
  a.done();
  return [=](ScenarioContext&, GameObject& o) {
    const float now = read(need<T>(o));
    ScenarioContext::expect(nearlyEqual(want, now), what + " of " + q(sel) + " " + formatNumber(want),
                            formatNumber(now));
  };
}

// "active (not in play)" means the object's own switch is on while activeInHierarchy() is false.
// The component lines below appear just for what the object carries.
void printObject(std::ostream& out, const GameObject& o) {
  out << "\"" << o.path() << "\": " << (o.activeSelf() ? "active" : "inactive")
      << (o.activeInHierarchy() ? "" : " (not in play)") << "\n  position " << formatVector(o.position()) << "  local "
      << formatVector(o.localPosition()) << "\n  rotation " << formatVector(o.localEulerAngles()) << "  scale "
      << formatVector(o.localScale()) << "\n  parent "
      << (o.parent() ? "\"" + o.parent()->path() + "\"" : std::string("none")) << ", sibling " << o.siblingIndex()
      << ", " << o.childCount() << " children\n";
  if (const Image* i = o.image())
    out << "  image " << onOffName(i->enabled()) << " \"" << i->picture << "\" alpha " << int(i->color().a)
        << (i->raycastTarget ? "" : " (no raycast)") << '\n';
  if (const BoxCollider* c = o.collider())
    out << "  collider " << onOffName(c->enabled()) << (c->sensor ? " sensor" : "") << '\n';
  if (const RigidBody2D* b = o.body()) out << "  body gravity " << formatNumber(b->gravityScale()) << '\n';
  if (const Button* b = o.button()) out << "  button " << onOffName(b->enabled()) << '\n';
  if (const Animator* a = o.animator())
    out << "  animator " << onOffName(a->enabled()) << " state \"" << a->currentState() << "\"\n";
  if (const AudioSource* s = o.audio()) out << "  audio " << (s->isPlaying() ? "playing" : "stopped") << '\n';
  for (const auto& s : o.scripts())
    out << "  script " << s->scriptClass().name << ' ' << onOffName(s->enabled()) << '\n';
}

// "to SEL", "to X Y" or "by DX DY": where a drag, hold or move goes.
PointTarget destination(ScenarioArgs& a) {
  // "by 2 -1" gives world (2, -1) with offset set; "to 2 -1" gives the same numbers with offset
  // left as it was. screenPoint receives the target when the step runs.
  PointTarget to;
  if (a.take("by")) {
    to.world.x = a.coordinate();
    to.world.y = a.coordinate();
    to.offset = true;
  } else if (a.take("to")) {
    to = a.point();
  } else {
    a.fail("expected 'to' or 'by'");
  }
  return to;
}

// Drag and hold share the press and the move. With letGo false the step ends there and sends no
// release, leaving that to a later line.
ScenarioAction dragLike(ScenarioArgs& a, bool letGo) {
  Selector sel = a.selector();
  PointTarget to = destination(a);
  a.done();
  return [sel, to, letGo](ScenarioContext& c) {
    c.press(c.reachable(sel, letGo ? "drag" : "hold"));
    c.moveTo(c.screenPoint(to));
    if (!letGo) return;
    c.frames(1);  // physics sees the final position before the finger lifts
    c.release();
  };
}

// Starting a scene and the child's hands: each of these stops the run when it cannot be done.
ScenarioAction sceneStart(ScenarioArgs& a) {
  std::string name = a.text();
  a.done();
  return [name](ScenarioContext& c) { c.startScene(name); };
}

ScenarioAction androidSwitch(ScenarioArgs& a) {
  bool on = a.onOff();
  a.done();
  return [on](ScenarioContext& c) { c.setAndroid(on); };
}

// Does what a press line followed by a release line does, apart from the word given to reachable.
ScenarioAction tap(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [sel](ScenarioContext& c) {
    c.press(c.reachable(sel, "tap"));
    c.release();
  };
}

ScenarioAction press(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [sel](ScenarioContext& c) { c.press(c.reachable(sel, "press")); };
}

ScenarioAction release(ScenarioArgs& a) {
  a.done();
  return [](ScenarioContext& c) { c.release(); };
}

ScenarioAction drag(ScenarioArgs& a) { return dragLike(a, true); }
ScenarioAction hold(ScenarioArgs& a) { return dragLike(a, false); }

ScenarioAction move(ScenarioArgs& a) {
  PointTarget to = destination(a);
  a.done();
  return [to](ScenarioContext& c) { c.moveTo(c.screenPoint(to)); };
}

ScenarioAction backKey(ScenarioArgs& a) {
  const std::string w = a.word();
  // Checked while parsing, so a misspelt direction is reported before the scenario plays.
  if (w != "down" && w != "up") a.fail("expected down or up, got " + w);
  a.done();
  return [held = w == "down"](ScenarioContext& c) { c.setBackKey(held); };
}

ScenarioAction wait(ScenarioArgs& a) {
  const float seconds = a.number();
  a.done();
  if (seconds < 0) a.fail("a wait cannot be negative");
  if (seconds > kMaxWaitSeconds)
    a.fail("a wait of at most " + std::to_string(int(kMaxWaitSeconds)) + " seconds, not " + formatNumber(seconds));
  // Rounds to whole frames at 60 a second: 0.5 gives 30, 0.01 gives 1, and 0.005 gives 0.
  return [frames = int(std::lround(seconds * 60.0f))](ScenarioContext& c) { c.frames(frames); };
}

// Looking at the scene: pictures, prints and what one object is like now.
ScenarioAction screenshot(ScenarioArgs& a) {
  std::string file = a.text();
  // Refused while parsing, so a path out of the folder never reaches c.screenshot().
  if (!data::staysInside(file)) a.fail("'" + file + "' leaves the screenshots folder");
  int w = 1920, h = 1080;
  if (!a.empty()) {
    const float fw = a.number(), fh = a.number();
    // The bounds are tested on the floats, since casting one too large for an int is undefined.
    // Fractions are dropped afterwards: 640.5 becomes 640. A width without a height fails in
    // number().
    if (fw < kMinShotPixels || fh < kMinShotPixels || fw > kMaxShotPixels || fh > kMaxShotPixels)
      a.fail("a picture from " + std::to_string(kMinShotPixels) + " to " + std::to_string(kMaxShotPixels) +
             " pixels a side");
    w = int(fw);
    h = int(fh);
  }
  a.done();
  return [=](ScenarioContext& c) { c.screenshot(file, w, h); };
}

ScenarioAction print(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [sel](ScenarioContext& c) { printObject(c.out(), c.object(sel)); };
}

ScenarioAction expectScene(ScenarioArgs& a) {
  std::string name = a.text();
  a.done();
  return [name](ScenarioContext& c) {
    const std::string& now = c.scene().name();
    ScenarioContext::expect(now == name, "scene \"" + name + "\"", "\"" + now + "\"");
  };
}

ScenarioAction expectTouchable(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [sel](ScenarioContext& c) {
    GameObject& o = c.object(sel);
    const TouchSearch search = findTouchPoint(c.game(), o);
    // untouchable() is asked for a reason just when the search found no point; expect() needs both
    // texts whether or not the check holds.
    ScenarioContext::expect(search.point.has_value(), q(sel) + " touchable",
                            search.point ? std::string("touchable") : c.untouchable(o, search));
  };
}

// Where an object is, how it is turned and scaled, and what its components read.
ObjectCheck position(ScenarioArgs& a, const Selector& sel) {
  // Two numbers leave z unchecked, while localposition insists on all three.
  int n = 0;
  glm::vec3 v = readVector(a, n, true);
  return [=](ScenarioContext&, GameObject& o) { expectVector("position of " + q(sel), v, o.position(), n); };
}

ObjectCheck localPosition(ScenarioArgs& a, const Selector& sel) {
  int n = 0;
  glm::vec3 v = readVector(a, n, false);
  return [=](ScenarioContext&, GameObject& o) { expectVector("local position of " + q(sel), v, o.localPosition(), n); };
}

ObjectCheck scale(ScenarioArgs& a, const Selector& sel) {
  // A single number fills all three parts, so "2" expects 2 2 2. If more follows, y and z are both
  // needed: "2 3" fails as a missing number.
  glm::vec3 v{a.number()};
  if (!a.empty()) v = {v.x, a.number(), a.number()};
  a.done();
  return [=](ScenarioContext&, GameObject& o) { expectVector("scale of " + q(sel), v, o.localScale(), 3); };
}

ObjectCheck rotation(ScenarioArgs& a, const Selector& sel) {
  int n = 0;
  glm::vec3 v = readVector(a, n, false);
  return [=](ScenarioContext&, GameObject& o) {
    // Rotations go to sameRotation rather than being matched angle by angle as expectVector would
    // do; the message still shows the angles as they stand.
    ScenarioContext::expect(sameRotation(v, o.localEulerAngles()), "rotation of " + q(sel) + " " + formatVector(v),
                            formatVector(o.localEulerAngles()));
  };
}

ObjectCheck alpha(ScenarioArgs& a, const Selector& sel) {
  // The return type is spelled out because numberCheck takes a pointer to a function returning
  // float.
  return numberCheck<Image>(a, sel, "alpha", [](const Image& i) -> float { return i.color().a; });
}

ObjectCheck gravity(ScenarioArgs& a, const Selector& sel) {
  return numberCheck<RigidBody2D>(a, sel, "gravity scale", [](const RigidBody2D& b) { return b.gravityScale(); });
}

// Its scripts, its place in the tree, its animation and sound, whether it is on.
ScenarioAction expectScript(ScenarioArgs& a) {
  const bool on = a.onOff();
  Selector sel = a.selector();
  std::string cls = a.word();
  a.done();
  return [=](ScenarioContext& c) {
    GameObject& o = c.object(sel);
    // A script that is absent fails even when "off" is expected: off means carried but not
    // enabled.
    const Script* s = scriptOfClass(o, cls);
    if (!s) throw ScenarioFailure("\"" + o.path() + "\" carries no " + cls + " script");
    ScenarioContext::expect(s->enabled() == on, cls + " of " + q(sel) + " " + onOffName(on), onOffName(s->enabled()));
  };
}

ScenarioAction expectParent(ScenarioArgs& a) {
  Selector sel = a.selector();
  std::optional<Selector> parent;
  // The bare keyword is tried first, or it would be read as a selector. A quoted "none" does not
  // match it and goes on to the selector.
  if (!a.take("none")) parent = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    GameObject& o = c.object(sel);
    // A null here stands for a root object and is compared directly with o.parent().
    GameObject* want = parent ? &c.object(*parent) : nullptr;
    auto name = [](GameObject* p) { return p ? "\"" + p->path() + "\"" : std::string("none"); };
    ScenarioContext::expect(o.parent() == want, "parent of " + q(sel) + " " + name(want), name(o.parent()));
  };
}

ScenarioAction expectLast(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    GameObject& o = c.object(sel);
    // A root has no parent to ask, so its siblings are the scene's roots. The object is itself
    // among them, so back() has something to return.
    const std::vector<GameObject*> siblings = o.parent() ? o.parent()->children() : c.scene().roots();
    const GameObject* last = siblings.back();
    ScenarioContext::expect(last == &o, q(sel) + " last of its siblings", "\"" + last->path() + "\" last");
  };
}

ScenarioAction expectAbove(ScenarioArgs& a) {
  Selector sel = a.selector();
  Selector under = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    const GameObject& o = c.object(sel);
    const GameObject& u = c.object(under);
    // Drawn in hierarchy order: whichever comes later is drawn over the other.
    int at = 0, oAt = -1, uAt = -1;
    // One walk numbers the objects. If A, B and C come at 0, 1 and 2, C is above A because 2 > 0.
    // Naming the same object twice gives equal places and fails.
    c.scene().forEachInHierarchy([&](GameObject& each) {
      if (&each == &o) oAt = at;
      if (&each == &u) uAt = at;
      ++at;
    });
    ScenarioContext::expect(oAt > uAt, q(sel) + " drawn above \"" + u.path() + "\"", oAt > uAt ? "above" : "under");
  };
}

ScenarioAction expectState(ScenarioArgs& a) {
  Selector sel = a.selector();
  std::string state = a.text();
  a.done();
  return [=](ScenarioContext& c) {
    const std::string& now = need<Animator>(c.object(sel)).currentState();
    ScenarioContext::expect(now == state, "state of " + q(sel) + " \"" + state + "\"", "\"" + now + "\"");
  };
}

// One body serves both commands, with Want as the expected answer. It reads the object's own
// switch, so a child that is on under an inactive parent still counts as active.
template <bool Want>
ScenarioAction expectActive(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    const bool on = c.object(sel).activeSelf();
    auto word = [](bool b) { return std::string(b ? "active" : "inactive"); };
    ScenarioContext::expect(on == Want, q(sel) + " " + word(Want), word(on));
  };
}

template <bool Want>
ScenarioAction expectPlaying(ScenarioArgs& a) {
  Selector sel = a.selector();
  a.done();
  return [=](ScenarioContext& c) {
    // An object with no AudioSource fails for "stopped" as well as for "playing".
    const bool playing = need<AudioSource>(c.object(sel)).isPlaying();
    auto word = [](bool b) { return std::string(b ? "playing" : "stopped"); };
    ScenarioContext::expect(playing == Want, q(sel) + " " + word(Want), word(playing));
  };
}

// What the game asked of the world outside the scene, since the last look.
ScenarioAction expectAdvert(ScenarioArgs& a) {
  std::vector<std::string> names = nameList(a);
  return [names](ScenarioContext& c) {
    const auto got = c.takeAdverts();
    // The lists must match in order, length and repeats: "A B" does not accept B then A.
    ScenarioContext::expect(got == names, "adverts " + joined(names), joined(got));
  };
}

ScenarioAction expectLink(ScenarioArgs& a) {
  std::vector<std::string> roles = nameList(a);
  // An unknown role could never match, so it is refused while parsing. For "none" the list is
  // empty and the loop does nothing.
  for (const auto& r : roles)
    if (!storeLinkFromRole(r)) a.fail("unknown link role '" + r + "'");
  return [roles](ScenarioContext& c) {
    const auto got = c.takeLinks();
    ScenarioContext::expect(got == roles, "links " + joined(roles), joined(got));
  };
}

ScenarioAction expectQuit(ScenarioArgs& a) {
  a.done();
  // Tests for at least one quit, so two pass as well as one.
  return [](ScenarioContext& c) { ScenarioContext::expect(c.quits() > 0, "the game to quit", "no quit"); };
}

ScenarioAction expectLog(ScenarioArgs& a) {
  std::optional<std::string> text;
  // No value means the bare none was given; quoted text, even "none", is searched for in the log.
  if (!a.take("none")) text = a.text();
  a.done();
  return [text](ScenarioContext& c) {
    // Taken once and kept, so the check and its message speak of the same lines.
    const auto lines = c.takeLog();
    if (!text) {
      ScenarioContext::expect(lines.empty(), "no log line", "\"" + (lines.empty() ? "" : lines.front()) + "\"");
      return;
    }
    bool found = false;
    // One line containing the text anywhere is enough, and case counts.
    for (const auto& l : lines) found = found || l.find(*text) != std::string::npos;
    ScenarioContext::expect(found, "a log line with \"" + *text + "\"",
                            lines.empty() ? std::string("none") : "\"" + joined(lines) + "\"");
  };
}

// The scenario language: the child's actions first, then what can be looked at and expected.
std::vector<ScenarioCommand> buildCommands() {
  // Each row is name, usage, isAction and parser. The name must be spelt as parseScenarioStep
  // builds it, with one space after expect. isAction true makes a failure stop the run and adds a
  // frame to the scenario's counted time.
  std::vector<ScenarioCommand> all{
      {"scene", "scene \"NAME\"", true, sceneStart},
      {"android", "android on|off", true, androidSwitch},
      {"tap", "tap SEL", true, tap},
      {"press", "press SEL", true, press},
      {"release", "release", true, release},
      {"drag", "drag SEL to SEL | drag SEL to X Y | drag SEL by DX DY", true, drag},
      {"hold", "hold SEL to SEL | hold SEL to X Y | hold SEL by DX DY", true, hold},
      {"move", "move to SEL | move to X Y | move by DX DY", true, move},
      {"backkey", "backkey down|up", true, backKey},
      {"wait", "wait SECONDS", true, wait},
      {"screenshot", "screenshot \"FILE.png\" [W H]", false, screenshot},
      {"print", "print SEL", false, print},
      {"expect scene", "expect scene \"NAME\"", false, expectScene},
      {"expect touchable", "expect touchable SEL", false, expectTouchable},
      {"expect position", "expect position SEL X Y [Z]", false, onObject<position>},
      {"expect localposition", "expect localposition SEL X Y Z", false, onObject<localPosition>},
      {"expect scale", "expect scale SEL S | expect scale SEL X Y Z", false, onObject<scale>},
      {"expect rotation", "expect rotation SEL X Y Z", false, onObject<rotation>},
      {"expect alpha", "expect alpha SEL A", false, onObject<alpha>},
      {"expect gravity", "expect gravity SEL G", false, onObject<gravity>},
      {"expect script", "expect script on|off SEL CLASS", false, expectScript},
      {"expect parent", "expect parent SEL SEL|none", false, expectParent},
      {"expect last", "expect last SEL", false, expectLast},
      {"expect above", "expect above SEL SEL", false, expectAbove},
      {"expect state", "expect state SEL \"STATE\"", false, expectState},
      {"expect active", "expect active SEL", false, expectActive<true>},
      {"expect inactive", "expect inactive SEL", false, expectActive<false>},
      {"expect playing", "expect playing SEL", false, expectPlaying<true>},
      {"expect stopped", "expect stopped SEL", false, expectPlaying<false>},
      {"expect advert", "expect advert NAME...|none", false, expectAdvert},
      {"expect link", "expect link ROLE...|none", false, expectLink},
      {"expect quit", "expect quit", false, expectQuit},
      {"expect log", "expect log \"TEXT\"|none", false, expectLog},
  };
  // Added after the rows above, and the search takes the first match, so a row written out by hand
  // would win over a generated one of the same name.
  addSwitchChecks(all);
  return all;
}

}  // namespace

const std::vector<ScenarioCommand>& scenarioCommands() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ScenarioCommand> commands = buildCommands();
  return commands;
}

// Needs at least one word; parseScenario skips blank lines before calling. It also fills in the
// step's line and source, which are left at their defaults here.
ScenarioStep parseScenarioStep(const std::vector<std::string>& words) {
  // For expect alpha "Egg" 1 the name is "expect alpha" and the arguments are "Egg" and 1. A lone
  // "expect" keeps its single word, matches no row and ends as an unknown command.
  const bool expectForm = words[0] == "expect" && words.size() > 1;
  const std::string name = expectForm ? words[0] + " " + words[1] : words[0];
  for (const auto& command : scenarioCommands()) {
    if (command.name != name) continue;
    ScenarioArgs args(command.usage, {words.begin() + (expectForm ? 2 : 1), words.end()});
    ScenarioStep step;
    step.stopsOnFailure = command.isAction;
    step.run = command.parse(args);
    return step;
  }
  throw ScenarioSyntaxError("unknown command '" + name + "'");
}

}  // namespace farm
