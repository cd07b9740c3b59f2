/*
 * Turns the text of a selector into a Selector and looks that up in a scene. Parsing checks only
 * the form of the text; whether the object, class and field exist is settled in resolve, which
 * needs the scene. Which parts are filled picks the route: no field means the object itself, a
 * field with an object name means that object's script, and a field alone searches the scene's
 * objects for the class. Failures leave as SelectorError, so a returned reference names a real
 * object.
 */
#include "app/selector.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "engine/core/scene.h"
#include "platform/script_class.h"

namespace farm {

const Script* scriptOfClass(const GameObject& o, const std::string& cls) {
  for (const auto& s : o.scripts())
    if (s->scriptClass().name == cls) return s.get();
  return nullptr;
}

namespace {

bool isIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Zero passes here, because it is a valid array index; the caller that reads #N rejects it itself.
// The whole text must be digits: an empty string, "3x" and a number too large for int all throw.
int parsePositive(std::string_view digits, const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size() || value < 0)
    throw SelectorError("bad number '" + std::string(digits) + "' in selector " + text);
  return value;
}

// "Class.field" or "Class.field[i]"
void parseFieldPart(std::string_view rest, Selector& sel) {
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos) throw SelectorError("expected Class.field in selector " + sel.text);
  sel.className = std::string(rest.substr(0, dot));
  std::string_view field = rest.substr(dot + 1);
  if (const auto open = field.find('['); open != std::string_view::npos) {
    if (field.back() != ']') throw SelectorError("unclosed [ in selector " + sel.text);
    // For pipe2[3] the bracket is at 5 and the length is 8, so one character from position 6 is
    // read. Empty brackets reach the number check as an empty string and throw.
    sel.index = parsePositive(field.substr(open + 1, field.size() - open - 2), sel.text);
    field = field.substr(0, open);
  }
  sel.field = std::string(field);
  if (!isIdentifier(sel.className) || !isIdentifier(sel.field))
    throw SelectorError("expected Class.field in selector " + sel.text);
}

std::string describeNth(const Selector& sel) { return "\"" + sel.object + "\"#" + std::to_string(sel.nth); }

GameObject& findObject(const Scene& scene, const Selector& sel) {
  if (sel.nth > 0) {
    // Counting starts from 1, so #3 takes element 2 and needs at least three objects of that name.
    auto all = scene.findAll(sel.object);
    if (sel.nth > int(all.size()))
      throw SelectorError("no object " + describeNth(sel) + ": the scene has " + std::to_string(all.size()) +
                          " named \"" + sel.object + "\"");
    return *all[sel.nth - 1];
  }
  if (GameObject* o = scene.find(sel.object)) return *o;
  // Reached only when the lookup found nothing. Counting by name makes sense for plain names
  // alone, so a path goes straight to the "no object" message.
  const bool path = sel.object.find('/') != std::string::npos;
  const auto count = path ? 0 : scene.findAll(sel.object).size();
  if (count > 1)
    throw SelectorError("\"" + sel.object + "\" is ambiguous: " + std::to_string(count) +
                        " objects have that name (use a path or #N)");
  throw SelectorError("no object \"" + sel.object + "\" in scene \"" + scene.name() + "\"");
}

// The object the field holds at the selector's index, or null when that slot is empty.
GameObject* fieldObject(const Script& script, const Selector& sel) {
  const FieldInfo* info = script.scriptClass().field(sel.field);
  if (!info) throw SelectorError(sel.className + " has no field '" + sel.field + "' (selector " + sel.text + ")");
  // Both mismatches are refused before the lookup, so below here a missing index means a single
  // field, read as element 0. An index past the end counts as an empty slot and not as an error.
  if (info->isArray && !sel.index)
    throw SelectorError("field '" + sel.field + "' is an array: give an index, " + sel.field + "[0] (selector " +
                        sel.text + ")");
  if (!info->isArray && sel.index)
    throw SelectorError("field '" + sel.field + "' is not an array (selector " + sel.text + ")");
  const std::vector<GameObject*> objects = info->objects(script);
  const std::size_t i = sel.index.value_or(0);
  return i < objects.size() ? objects[i] : nullptr;
}

std::string fieldName(const Selector& sel) {
  return sel.field + (sel.index ? "[" + std::to_string(*sel.index) + "]" : "");
}

GameObject& resolveOnObject(const Scene& scene, const Selector& sel) {
  GameObject& owner = findObject(scene, sel);
  const Script* script = scriptOfClass(owner, sel.className);
  if (!script) throw SelectorError("'" + owner.path() + "' carries no " + sel.className + " script");
  if (GameObject* o = fieldObject(*script, sel)) return *o;
  throw SelectorError(sel.className + " on '" + owner.path() + "': field '" + fieldName(sel) + "' is empty");
}

GameObject& resolveFirstInstance(const Scene& scene, const Selector& sel) {
  bool anyInstance = false;
  for (const auto& o : scene.objects()) {
    const Script* script = scriptOfClass(*o, sel.className);
    if (!script) continue;
    // Remembered so the final message can tell a class that is absent from one whose instances all
    // have the field empty. An unknown field name throws at the first instance instead of going on
    // to the next.
    anyInstance = true;
    if (GameObject* target = fieldObject(*script, sel)) return *target;
  }
  if (!anyInstance) throw SelectorError("no object in scene \"" + scene.name() + "\" carries " + sel.className);
  throw SelectorError("no " + sel.className + " instance has field '" + fieldName(sel) + "' set");
}

}  // namespace

Selector parseSelector(std::string_view text) {
  Selector sel;
  sel.text = std::string(text);
  if (text.empty()) throw SelectorError("empty selector");
  if (text.front() != '"') {
    parseFieldPart(text, sel);
    return sel;
  }
  const auto close = text.find('"', 1);
  if (close == std::string_view::npos) throw SelectorError("unclosed quote in selector " + sel.text);
  sel.object = std::string(text.substr(1, close - 1));
  if (sel.object.empty()) throw SelectorError("empty object name in selector " + sel.text);
  std::string_view rest = text.substr(close + 1);
  if (!rest.empty() && rest.front() == '#') {
    const auto colon = rest.find(':');
    // With "egg"#3:Drag.target the rest is #3:Drag.target and the colon is at 2, so one character
    // is read as the number. The rest then keeps its colon for the check below; without a colon it
    // becomes empty.
    sel.nth = parsePositive(rest.substr(1, colon == std::string_view::npos ? std::string_view::npos : colon - 1),
                            sel.text);
    // An nth of 0 stands for "no number given", so letting #0 through would quietly change its
    // meaning to the unique-name form.
    if (sel.nth < 1) throw SelectorError("#N counts from 1 in selector " + sel.text);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon);
  }
  if (rest.empty()) return sel;
  if (rest.front() != ':') throw SelectorError("unexpected '" + std::string(rest) + "' in selector " + sel.text);
  parseFieldPart(rest.substr(1), sel);
  return sel;
}

GameObject& resolve(const Scene& scene, const Selector& sel) {
  // The order matters: an empty object name means the class form only once a field is known to be
  // present.
  if (!sel.hasField()) return findObject(scene, sel);
  if (sel.object.empty()) return resolveFirstInstance(scene, sel);
  return resolveOnObject(scene, sel);
}

}  // namespace farm
