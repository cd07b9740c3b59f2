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
#include "platform/script_class.h"

namespace farm {

// ---- reading the words ----------------------------------------------------

void ScenarioArgs::fail(const std::string& what) const { throw ScenarioSyntaxError(what + " (usage: " + usage_ + ")"); }

const std::string& ScenarioArgs::peek(const char* wanted) const {
  if (empty()) fail(std::string("missing ") + wanted);
  return words_[next_];
}

Selector ScenarioArgs::selector() {
  const std::string& w = peek("object");
  try {
    Selector s = parseSelector(w);
    ++next_;
    return s;
  } catch (const SelectorError& e) {
    fail(e.what());
  }
}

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
  if (w.size() < 2 || w.front() != '"' || w.back() != '"') fail("expected quoted text, got " + w);
  ++next_;
  return w.substr(1, w.size() - 2);
}

std::string ScenarioArgs::word() { return words_[(peek("word"), next_++)]; }

bool ScenarioArgs::onOff() {
  const std::string w = peek("on|off");
  if (w != "on" && w != "off") fail("expected on or off, got " + w);
  ++next_;
  return w == "on";
}

bool ScenarioArgs::take(std::string_view keyword) {
  if (empty() || words_[next_] != keyword) return false;
  ++next_;
  return true;
}

PointTarget ScenarioArgs::point() {
  PointTarget t;
  if (!atNumber()) {
    t.object = selector();
    return t;
  }
  t.world.x = coordinate();
  t.world.y = coordinate();
  return t;
}

float ScenarioArgs::coordinate() {
  const std::string& w = peek("number");
  const float v = number();
  if (std::abs(v) > kMaxCoordinate)
    fail("'" + w + "' is further out than a scenario may point (at most " + std::to_string(int(kMaxCoordinate)) +
         " world units)");
  return v;
}

void ScenarioArgs::done() const {
  if (!empty()) fail("unexpected '" + words_[next_] + "'");
}

// ---- the commands ---------------------------------------------------------

namespace {

std::string q(const Selector& s) { return s.text; }
std::string onOffName(bool on) { return on ? "on" : "off"; }

std::string joined(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : " ") + i;
  return out;
}

// The rest of the line as a list of names, "none" for the empty list.
std::vector<std::string> nameList(ScenarioArgs& a) {
  std::vector<std::string> names;
  if (a.take("none")) {
    a.done();
    return names;
  }
  while (!a.empty()) names.push_back(a.word());
  if (names.empty()) a.fail("missing names (or none)");
  return names;
}

void expectVector(const std::string& what, const glm::vec3& expected, const glm::vec3& actual, int n) {
  bool ok = true;
  for (int i = 0; i < n; ++i) ok = ok && nearlyEqual(expected[i], actual[i]);
  ScenarioContext::expect(ok, what + " " + formatVector(expected, n), formatVector(actual, n));
}

// X Y Z, or X Y with an optional Z.
glm::vec3 readVector(ScenarioArgs& a, int& n, bool zOptional) {
  glm::vec3 v{a.number(), a.number(), 0.0f};
  n = 2;
  if (!zOptional || !a.empty()) {
    v.z = a.number();
    n = 3;
  }
  a.done();
  return v;
}

using ObjectCheck = std::function<void(ScenarioContext&, GameObject&)>;

// Commands of the form "expect NAME SEL ...": the selector comes first.
ScenarioAction onObject(ScenarioArgs& a, const std::function<ObjectCheck(ScenarioArgs&, const Selector&)>& rest) {
  Selector sel = a.selector();
  ObjectCheck check = rest(a, sel);
  return [sel, check](ScenarioContext& c) { check(c, c.object(sel)); };
}


ScenarioCommand switchCommand(std::string_view name, std::string_view usage, std::string what,
                              std::function<std::optional<bool>(const GameObject&)> read) {
  return {name, usage, false, [what, read](ScenarioArgs& a) -> ScenarioAction {
            const bool on = a.onOff();
            Selector sel = a.selector();
            a.done();
            return [=](ScenarioContext& c) {
              GameObject& o = c.object(sel);
              const std::optional<bool> state = read(o);
              if (!state) throw ScenarioFailure("\"" + o.path() + "\" has no " + what);
              ScenarioContext::expect(*state == on, what + " of " + q(sel) + " " + onOffName(on), onOffName(*state));
            };
          }};
}

void printObject(std::ostream& out, const GameObject& o) {
  out << "\"" << o.path() << "\": " << (o.activeSelf() ? "active" : "inactive")
      << (o.activeInHierarchy() ? "" : " (not in play)") << "\n  position " << formatVector(o.position())
      << "  local " << formatVector(o.localPosition()) << "\n  rotation " << formatVector(o.localEulerAngles())
      << "  scale " << formatVector(o.localScale()) << "\n  parent "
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
  for (const auto& s : o.scripts()) out << "  script " << s->scriptClass().name << ' ' << onOffName(s->enabled()) << '\n';
}

// "to SEL", "to X Y" or "by DX DY": where a drag, hold or move goes.
PointTarget destination(ScenarioArgs& a) {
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
std::vector<ScenarioCommand> actionCommands() {
  return {
      {"scene", "scene \"NAME\"", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::string name = a.text();
         a.done();
         return [name](ScenarioContext& c) { c.startScene(name); };
       }},
      {"android", "android on|off", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         bool on = a.onOff();
         a.done();
         return [on](ScenarioContext& c) { c.setAndroid(on); };
       }},
      {"tap", "tap SEL", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         a.done();
         return [sel](ScenarioContext& c) {
           c.press(c.reachable(sel, "tap"));
           c.release();
         };
       }},
      {"press", "press SEL", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         a.done();
         return [sel](ScenarioContext& c) { c.press(c.reachable(sel, "press")); };
       }},
      {"release", "release", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         a.done();
         return [](ScenarioContext& c) { c.release(); };
       }},
      {"drag", "drag SEL to SEL | drag SEL to X Y | drag SEL by DX DY", true,
       [](ScenarioArgs& a) { return dragLike(a, true); }},
      {"hold", "hold SEL to SEL | hold SEL to X Y | hold SEL by DX DY", true,
       [](ScenarioArgs& a) { return dragLike(a, false); }},
      {"move", "move to SEL | move to X Y | move by DX DY", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         PointTarget to = destination(a);
         a.done();
         return [to](ScenarioContext& c) { c.moveTo(c.screenPoint(to)); };
       }},
      {"backkey", "backkey down|up", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         const std::string w = a.word();
         if (w != "down" && w != "up") a.fail("expected down or up, got " + w);
         a.done();
         return [held = w == "down"](ScenarioContext& c) { c.setBackKey(held); };
       }},
      {"wait", "wait SECONDS", true,
       [](ScenarioArgs& a) -> ScenarioAction {
         const float seconds = a.number();
         a.done();
         if (seconds < 0) a.fail("a wait cannot be negative");
         if (seconds > kMaxWaitSeconds)
           a.fail("a wait of at most " + std::to_string(int(kMaxWaitSeconds)) + " seconds, not " + formatNumber(seconds));
         return [frames = int(std::lround(seconds * 60.0f))](ScenarioContext& c) { c.frames(frames); };
       }},
  };
}

// Looking at the scene: pictures, prints and what one object is like now.
std::vector<ScenarioCommand> objectChecks() {
  std::vector<ScenarioCommand> list{
      {"screenshot", "screenshot \"FILE.png\" [W H]", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::string file = a.text();
         if (!data::staysInside(file)) a.fail("'" + file + "' leaves the screenshots folder");
         int w = 1920, h = 1080;
         if (!a.empty()) {
           const float fw = a.number(), fh = a.number();
           if (fw < kMinShotPixels || fh < kMinShotPixels || fw > kMaxShotPixels || fh > kMaxShotPixels)
             a.fail("a picture from " + std::to_string(kMinShotPixels) + " to " + std::to_string(kMaxShotPixels) +
                    " pixels a side");
           w = int(fw);
           h = int(fh);
         }
         a.done();
         return [=](ScenarioContext& c) { c.screenshot(file, w, h); };
       }},
      {"print", "print SEL", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         a.done();
         return [sel](ScenarioContext& c) { printObject(c.out(), c.object(sel)); };
       }},
      {"expect scene", "expect scene \"NAME\"", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::string name = a.text();
         a.done();
         return [name](ScenarioContext& c) {
           const std::string& now = c.scene().name();
           ScenarioContext::expect(now == name, "scene \"" + name + "\"", "\"" + now + "\"");
         };
       }},
      {"expect position", "expect position SEL X Y [Z]", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           int n = 0;
           glm::vec3 v = readVector(a, n, true);
           return [=](ScenarioContext&, GameObject& o) { expectVector("position of " + q(sel), v, o.position(), n); };
         });
       }},
      {"expect localposition", "expect localposition SEL X Y Z", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           int n = 0;
           glm::vec3 v = readVector(a, n, false);
           return [=](ScenarioContext&, GameObject& o) {
             expectVector("local position of " + q(sel), v, o.localPosition(), n);
           };
         });
       }},
      {"expect scale", "expect scale SEL S | expect scale SEL X Y Z", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           glm::vec3 v{a.number()};
           if (!a.empty()) v = {v.x, a.number(), a.number()};
           a.done();
           return [=](ScenarioContext&, GameObject& o) { expectVector("scale of " + q(sel), v, o.localScale(), 3); };
         });
       }},
      {"expect rotation", "expect rotation SEL X Y Z", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           int n = 0;
           glm::vec3 v = readVector(a, n, false);
           return [=](ScenarioContext&, GameObject& o) {
             ScenarioContext::expect(sameRotation(v, o.localEulerAngles()), "rotation of " + q(sel) + " " + formatVector(v),
                                     formatVector(o.localEulerAngles()));
           };
         });
       }},
      {"expect alpha", "expect alpha SEL A", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           const float alpha = a.number();
           a.done();
           return [=](ScenarioContext&, GameObject& o) {
             if (!o.image()) throw ScenarioFailure("\"" + o.path() + "\" has no image");
             const float now = o.image()->color().a;
             ScenarioContext::expect(nearlyEqual(alpha, now), "alpha of " + q(sel) + " " + formatNumber(alpha),
                                     formatNumber(now));
           };
         });
       }},
      {"expect gravity", "expect gravity SEL G", false,
       [](ScenarioArgs& a) {
         return onObject(a, [](ScenarioArgs& a, const Selector& sel) -> ObjectCheck {
           const float gravity = a.number();
           a.done();
           return [=](ScenarioContext&, GameObject& o) {
             if (!o.body()) throw ScenarioFailure("\"" + o.path() + "\" has no rigid body");
             const float now = o.body()->gravityScale();
             ScenarioContext::expect(nearlyEqual(gravity, now), "gravity scale of " + q(sel) + " " + formatNumber(gravity),
                                     formatNumber(now));
           };
         });
       }},
      {"expect touchable", "expect touchable SEL", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         a.done();
         return [sel](ScenarioContext& c) {
           GameObject& o = c.object(sel);
           const TouchSearch search = findTouchPoint(c.game(), o);
           ScenarioContext::expect(search.point.has_value(), q(sel) + " touchable",
                                   search.point ? std::string("touchable") : c.untouchable(o, search));
         };
       }},
      switchCommand("expect image", "expect image on|off SEL", "image",
                    [](const GameObject& o) -> std::optional<bool> {
                      if (!o.image()) return std::nullopt;
                      return o.image()->enabled();
                    }),
      switchCommand("expect collider", "expect collider on|off SEL", "collider",
                    [](const GameObject& o) -> std::optional<bool> {
                      if (!o.collider()) return std::nullopt;
                      return o.collider()->enabled();
                    }),
      switchCommand("expect button", "expect button on|off SEL", "button",
                    [](const GameObject& o) -> std::optional<bool> {
                      if (!o.button()) return std::nullopt;
                      return o.button()->enabled();
                    }),
      switchCommand("expect animator", "expect animator on|off SEL", "animator",
                    [](const GameObject& o) -> std::optional<bool> {
                      if (!o.animator()) return std::nullopt;
                      return o.animator()->enabled();
                    }),
      {"expect script", "expect script on|off SEL CLASS", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         const bool on = a.onOff();
         Selector sel = a.selector();
         std::string cls = a.word();
         a.done();
         return [=](ScenarioContext& c) {
           GameObject& o = c.object(sel);
           const Script* s = scriptOfClass(o, cls);
           if (!s) throw ScenarioFailure("\"" + o.path() + "\" carries no " + cls + " script");
           ScenarioContext::expect(s->enabled() == on, cls + " of " + q(sel) + " " + onOffName(on), onOffName(s->enabled()));
         };
       }},
      {"expect parent", "expect parent SEL SEL|none", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         std::optional<Selector> parent;
         if (!a.take("none")) parent = a.selector();
         a.done();
         return [=](ScenarioContext& c) {
           GameObject& o = c.object(sel);
           GameObject* want = parent ? &c.object(*parent) : nullptr;
           auto name = [](GameObject* p) { return p ? "\"" + p->path() + "\"" : std::string("none"); };
           ScenarioContext::expect(o.parent() == want, "parent of " + q(sel) + " " + name(want), name(o.parent()));
         };
       }},
      {"expect last", "expect last SEL", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         a.done();
         return [=](ScenarioContext& c) {
           GameObject& o = c.object(sel);
           const std::vector<GameObject*> siblings = o.parent() ? o.parent()->children() : c.scene().roots();
           const GameObject* last = siblings.back();
           ScenarioContext::expect(last == &o, q(sel) + " last of its siblings", "\"" + last->path() + "\" last");
         };
       }},
      {"expect above", "expect above SEL SEL", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         Selector under = a.selector();
         a.done();
         return [=](ScenarioContext& c) {
           const GameObject& o = c.object(sel);
           const GameObject& u = c.object(under);
           // Drawn in hierarchy order: whichever comes later is drawn over the other.
           int at = 0, oAt = -1, uAt = -1;
           c.scene().forEachInHierarchy([&](GameObject& each) {
             if (&each == &o) oAt = at;
             if (&each == &u) uAt = at;
             ++at;
           });
           ScenarioContext::expect(oAt > uAt, q(sel) + " drawn above \"" + u.path() + "\"",
                                   oAt > uAt ? "above" : "under");
         };
       }},
      {"expect state", "expect state SEL \"STATE\"", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         Selector sel = a.selector();
         std::string state = a.text();
         a.done();
         return [=](ScenarioContext& c) {
           GameObject& o = c.object(sel);
           if (!o.animator()) throw ScenarioFailure("\"" + o.path() + "\" has no animator");
           const std::string& now = o.animator()->currentState();
           ScenarioContext::expect(now == state, "state of " + q(sel) + " \"" + state + "\"", "\"" + now + "\"");
         };
       }},
  };
  auto activeFlag = [](std::string_view name, std::string_view usage, bool want) {
    return ScenarioCommand{name, usage, false, [want](ScenarioArgs& a) -> ScenarioAction {
                             Selector sel = a.selector();
                             a.done();
                             return [=](ScenarioContext& c) {
                               const bool on = c.object(sel).activeSelf();
                               auto word = [](bool b) { return std::string(b ? "active" : "inactive"); };
                               ScenarioContext::expect(on == want, q(sel) + " " + word(want), word(on));
                             };
                           }};
  };
  list.push_back(activeFlag("expect active", "expect active SEL", true));
  list.push_back(activeFlag("expect inactive", "expect inactive SEL", false));
  auto audio = [](std::string_view name, std::string_view usage, bool want) {
    return ScenarioCommand{name, usage, false, [want](ScenarioArgs& a) -> ScenarioAction {
                             Selector sel = a.selector();
                             a.done();
                             return [=](ScenarioContext& c) {
                               GameObject& o = c.object(sel);
                               if (!o.audio()) throw ScenarioFailure("\"" + o.path() + "\" has no audio source");
                               auto word = [](bool b) { return std::string(b ? "playing" : "stopped"); };
                               ScenarioContext::expect(o.audio()->isPlaying() == want, q(sel) + " " + word(want),
                                                       word(o.audio()->isPlaying()));
                             };
                           }};
  };
  list.push_back(audio("expect playing", "expect playing SEL", true));
  list.push_back(audio("expect stopped", "expect stopped SEL", false));
  return list;
}

// What the game asked of the world outside the scene, since the last look.
std::vector<ScenarioCommand> recordExpectations() {
  return {
      {"expect advert", "expect advert NAME...|none", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::vector<std::string> names = nameList(a);
         return [names](ScenarioContext& c) {
           const auto got = c.takeAdverts();
           ScenarioContext::expect(got == names, "adverts " + joined(names), joined(got));
         };
       }},
      {"expect link", "expect link ROLE...|none", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::vector<std::string> roles = nameList(a);
         for (const auto& r : roles)
           if (!storeLinkFromRole(r)) a.fail("unknown link role '" + r + "'");
         return [roles](ScenarioContext& c) {
           const auto got = c.takeLinks();
           ScenarioContext::expect(got == roles, "links " + joined(roles), joined(got));
         };
       }},
      {"expect quit", "expect quit", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         a.done();
         return [](ScenarioContext& c) {
           ScenarioContext::expect(c.quits() > 0, "the game to quit", "no quit");
         };
       }},
      {"expect log", "expect log \"TEXT\"|none", false,
       [](ScenarioArgs& a) -> ScenarioAction {
         std::optional<std::string> text;
         if (!a.take("none")) text = a.text();
         a.done();
         return [text](ScenarioContext& c) {
           const auto lines = c.takeLog();
           if (!text) {
             ScenarioContext::expect(lines.empty(), "no log line", "\"" + (lines.empty() ? "" : lines.front()) + "\"");
             return;
           }
           bool found = false;
           for (const auto& l : lines) found = found || l.find(*text) != std::string::npos;
           ScenarioContext::expect(found, "a log line with \"" + *text + "\"",
                                   lines.empty() ? std::string("none") : "\"" + joined(lines) + "\"");
         };
       }},
  };
}

std::vector<ScenarioCommand> buildCommands() {
  std::vector<ScenarioCommand> all = actionCommands();
  for (auto group : {objectChecks(), recordExpectations()}) all.insert(all.end(), group.begin(), group.end());
  return all;
}

}  // namespace

const std::vector<ScenarioCommand>& scenarioCommands() {
  static const std::vector<ScenarioCommand> commands = buildCommands();
  return commands;
}

ScenarioStep parseScenarioStep(const std::vector<std::string>& words) {
  const bool expectForm = words[0] == "expect" && words.size() > 1;
  const std::string name = expectForm ? words[0] + " " + words[1] : words[0];
  for (const auto& command : scenarioCommands()) {
    if (command.name != name) continue;
    ScenarioArgs args(std::string(command.usage), {words.begin() + (expectForm ? 2 : 1), words.end()});
    ScenarioStep step;
    step.stopsOnFailure = command.isAction;
    step.run = command.parse(args);
    return step;
  }
  throw ScenarioSyntaxError("unknown command '" + name + "'");
}

}  // namespace farm
