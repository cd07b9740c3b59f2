/*
 * Turns JSON text into a tree and its values into typed fields, reporting each problem as a fault
 * with its place in the file. parseJson drives the nlohmann parser through CheckedBuilder, which
 * forwards events to the library's tree builder while it limits depth and width and records
 * repeated keys. Once the tree is complete, whereIn translates the recorded steps into the path
 * and field that a fault shows. The Reader methods then work on single values: they check the type
 * first, then the range, and convert last, because the library's conversions throw on a wrong type
 * and a narrowing one could lose the value.
 */
#include "engine/data/json_reader.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <set>
#include <sstream>
#include <system_error>

namespace farm::data {

namespace {

// Callers rely on this before they index v or convert its items: a true result means exactly
// `count` items, all of them numbers.
bool numbers(const Json& v, std::size_t count) {
  if (!v.is_array() || v.size() != count) return false;
  for (const auto& n : v)
    if (!n.is_number()) return false;
  return true;
}

// The first number of `v` (a number or a list of them) outside `range`, if any.
std::optional<double> outside(const Json& v, Range range) {
  // The float limit is tested apart from the range, so a range wider than a float still cannot let
  // through a value that would not survive the conversion. The items must already be known to be
  // numbers, since get<double>() throws otherwise.
  auto check = [&range](const Json& n) -> std::optional<double> {
    const double x = n.get<double>();
    if (!range.holds(x) || std::abs(x) > std::numeric_limits<float>::max()) return x;
    return std::nullopt;
  };
  if (v.is_number()) return check(v);
  for (const auto& n : v)
    if (auto bad = check(n)) return bad;
  return std::nullopt;
}

// nlohmann counts bytes; people count lines and columns.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  // The parser's byte position counts from 1, so the walk covers the characters before it. For
  // "{", a newline, a space and "x" with the error at byte 4, three characters are walked and the
  // result is "2:2". Columns count bytes, so a character of several UTF-8 bytes advances them by
  // more than one.
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// "...parse error at line 3, column 5: syntax error while parsing ..." -> "syntax error while parsing ..."
std::string syntaxMessage(const std::string& what) {
  const auto column = what.find("column ");
  // Some messages carry no column, such as the one for a number that overflows; they are cut after
  // the bracketed exception id instead. If neither mark is found the message is returned whole.
  const auto colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
  if (colon == std::string::npos) return what;
  return what.substr(colon + 2);
}

}  // namespace

std::string numberText(double x) {
  std::ostringstream out;
  // Six significant digits, so 100000 prints in full while 1000000 prints as 1e+06.
  out << std::setprecision(6) << x;
  return out.str();
}

std::string rangeText(Range r) { return "from " + numberText(r.low) + " to " + numberText(r.high); }

bool Reader::isObject(const Json& v, const Where& w) const {
  if (v.is_object()) return true;
  fault(w, "expected an object {...}");
  return false;
}

bool Reader::isArray(const Json& v, const Where& w) const {
  if (v.is_array()) return true;
  fault(w, "expected a list [...]");
  return false;
}

void Reader::read(const Json& v, const Where& w, bool& out) const {
  if (v.is_boolean())
    out = v.get<bool>();
  else
    fault(w, "expected true or false");
}

void Reader::read(const Json& v, const Where& w, float& out, Range range) const {
  if (!v.is_number())
    fault(w, "expected a number");
  else if (auto bad = outside(v, range))
    fault(w, "expected a number " + rangeText(range) + ", got " + numberText(*bad));
  else
    out = v.get<float>();
}

void Reader::read(const Json& v, const Where& w, int& out, Range range) const {
  // A number written with a fraction or exponent, such as 3.0, is stored by the parser as a float
  // and is refused here even if its value is whole.
  if (!v.is_number_integer()) {
    fault(w, "expected a whole number");
    return;
  }
  // Read as the widest type first: a narrowing read would wrap 99999999999 silently.
  const double x = v.is_number_unsigned() ? double(v.get<std::uint64_t>()) : double(v.get<std::int64_t>());
  // The range passed in must itself fit an int: the cast below is only defined for values an int
  // can hold, and this test is all that stands before it.
  if (!range.holds(x))
    fault(w, "expected a whole number " + rangeText(range) + ", got " + v.dump());
  else
    out = static_cast<int>(x);
}

void Reader::read(const Json& v, const Where& w, std::string& out) const {
  if (v.is_string())
    out = v.get<std::string>();
  else
    fault(w, "expected a string");
}

void Reader::read(const Json& v, const Where& w, glm::vec2& out, Range range) const {
  if (!numbers(v, 2))
    fault(w, "expected [x, y]");
  else if (auto bad = outside(v, range))
    fault(w, "expected [x, y] " + rangeText(range) + ", got " + numberText(*bad));
  else
    out = {v[0].get<float>(), v[1].get<float>()};
}

void Reader::read(const Json& v, const Where& w, glm::vec3& out, Range range) const {
  // Two numbers are accepted as well, and z becomes 0 even if out held another depth before.
  if (!numbers(v, 3) && !numbers(v, 2))
    fault(w, "expected [x, y] or [x, y, z]");
  else if (auto bad = outside(v, range))
    fault(w, "expected [x, y, z] " + rangeText(range) + ", got " + numberText(*bad));
  else
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

void Reader::read(const Json& v, const Where& w, Color32& out) const {
  const bool rgba = numbers(v, 4), rgb = numbers(v, 3);
  if (rgba || rgb) {
    // Alpha starts at 255, so a list of three numbers gives an opaque colour. Values collect in c
    // and reach out only when all of them pass.
    std::uint8_t c[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double x = v[i].get<double>();
      if (!kAlpha.holds(x)) {
        fault(w, "expected [r, g, b, a] from 0 to 255");
        return;
      }
      // Adding 0.5 before the cast rounds to the nearest whole: 127.5 becomes 128. The top value
      // 255 becomes 255.5 and is cut back to 255, so it does not wrap.
      c[i] = static_cast<std::uint8_t>(x + 0.5);
    }
    out = {c[0], c[1], c[2], c[3]};
  } else {
    fault(w, "expected [r, g, b, a] from 0 to 255");
  }
}

void Reader::readScale(const Json& v, const Where& w, glm::vec3& out) const {
  if (!v.is_number() && !numbers(v, 2) && !numbers(v, 3)) {
    fault(w, "expected a number or [x, y, z]");
  } else if (auto bad = outside(v, kScale)) {
    fault(w, "expected a scale " + rangeText(kScale) + ", got " + numberText(*bad));
  } else if (v.is_number()) {
    out = glm::vec3(v.get<float>());
  } else {
    // A missing z is 1 here, unlike the 0 used for positions, because a scale of 0 would flatten
    // the object along z. A single number fills all three axes.
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 1.0f};
  }
}

void Reader::readStrings(const Json& v, const Where& w, std::vector<std::string>& out) const {
  // Clearing comes first, so unlike the other reads this one does not keep the old value on a
  // fault. When an item of a list is no string, the ones before it stay in out.
  out.clear();
  if (v.is_string()) {
    out.push_back(v.get<std::string>());
    return;
  }
  if (v.is_array()) {
    for (const auto& s : v) {
      if (!s.is_string()) {
        fault(w, "expected a string or a list of strings");
        return;
      }
      out.push_back(s.get<std::string>());
    }
    return;
  }
  fault(w, "expected a string or a list of strings");
}

namespace {

// One step from a file's root: a key of an object or an index of a list.
struct Step {
  std::string key;
  std::size_t index = 0;
  bool isIndex = false;
};

// nlohmann's own tree builder, wrapped to count depth, to watch for keys given
// twice, and to keep where the parser stopped when it fails.
class CheckedBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  // The false turns off the tree builder's own throwing on parse errors; this class records them
  // in parse_error instead.
  explicit CheckedBuilder(Json& root) : dom_(root, false) {}

  // In each value event next() runs before the tree builder, so the step of the enclosing list is
  // current. Returning false from any event makes the parser stop.
  bool null() { return next() && dom_.null(); }
  bool boolean(bool b) { return next() && dom_.boolean(b); }
  bool number_integer(Json::number_integer_t n) { return next() && dom_.number_integer(n); }
  bool number_unsigned(Json::number_unsigned_t n) { return next() && dom_.number_unsigned(n); }
  bool number_float(Json::number_float_t n, const std::string& s) { return next() && dom_.number_float(n, s); }
  bool string(std::string& s) { return next() && dom_.string(s); }
  bool binary(Json::binary_t& b) { return next() && dom_.binary(b); }
  bool start_object(std::size_t n) { return open(false) && dom_.start_object(n); }
  bool start_array(std::size_t n) { return open(true) && dom_.start_array(n); }
  bool end_object() { return close() && dom_.end_object(); }
  bool end_array() { return close() && dom_.end_array(); }
  bool key(std::string& k) {
    Level& level = levels_.back();
    // nlohmann's ordered objects find a key by walking the others.
    if (level.keys.size() >= kMaxObjectKeys) {
      tooWide = true;
      return false;
    }
    if (!level.keys.insert(k).second) {
      // path() covers the enclosing levels only, because this level's step still names the
      // previous key; the repeated key is added by hand. In {"objects":[{"name":1,"name":2}]} the
      // result is objects, index 0, name.
      std::vector<Step> at = path();
      at.push_back({k});
      duplicates.push_back(std::move(at));
    }
    level.step = {k};
    return dom_.key(k);
  }
  template <class Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    // Only the position and text are kept here; parseJson turns them into a fault after the parser
    // has returned.
    errorByte = byte;
    error = e.what();
    return false;
  }

  std::optional<std::size_t> errorByte;
  std::string error;
  bool tooDeep = false;
  bool tooWide = false;
  std::vector<std::vector<Step>> duplicates;  // where each repeated key sits

 private:
  // One open list or object. A list uses count to number its items, an object uses keys to spot
  // repeats, and step is the place of the item being read.
  struct Level {
    bool isList = false;
    std::size_t count = 0;
    Step step;
    std::set<std::string> keys;
  };

  // A value begins: in a list it takes the next index.
  bool next() {
    if (!levels_.empty() && levels_.back().isList) {
      Level& list = levels_.back();
      list.step = {"", list.count++, true};
    }
    return true;
  }
  bool open(bool isList) {
    // The new list or object is itself an item of its parent, so the parent's index must advance
    // before the new level is pushed.
    next();
    // The test precedes both the push and the tree builder's call, so kMaxJsonDepth levels may be
    // open and one more is refused unbuilt.
    if (levels_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      tooDeep = true;
      return false;
    }
    levels_.push_back({isList, 0, {}, {}});
    return true;
  }
  bool close() {
    levels_.pop_back();
    return true;
  }
  std::vector<Step> path() const {
    std::vector<Step> out;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) out.push_back(levels_[i].step);
    return out;
  }

  Dom dom_;
  std::vector<Level> levels_;
};

// A place in a file as a fault line names it: scene objects by their path of
// names, the rest as a field under the nearest object (or camera, physics, ...).
Where whereIn(const Json& root, const std::vector<Step>& steps) {
  Where w;
  // `at` follows the steps through the finished tree so that object names can be looked up. Steps
  // objects, 0, children, 1, image, size give the path "Farm/Cow" and the field "image.size" when
  // the two objects bear those names. An object without a string name appears as "?".
  const Json* at = &root;
  auto objectName = [](const Json& o) {
    auto n = o.find("name");
    return n != o.end() && n->is_string() ? n->get<std::string>() : std::string("?");
  };
  if (root.is_object() && root.contains("name")) w.path = objectName(root);  // a prefab
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // The field must still be empty: once a field has begun, a key called "children" is part of
    // that field and no longer a step down the object tree.
    const bool objectList = !s.isIndex && (s.key == "objects" || s.key == "children") && w.field.empty();
    if (objectList && i + 1 < steps.size() && at->is_object() && at->contains(s.key)) {
      const Json& list = (*at)[s.key];
      const std::size_t index = steps[i + 1].index;
      if (list.is_array() && index < list.size()) {
        at = &list[index];
        w.path = w.path.empty() ? objectName(*at) : w.path + "/" + objectName(*at);
        // The index step was used together with its list key, so it is skipped here.
        ++i;
        continue;
      }
    }
    if (w.path.empty() && w.field.empty() && !s.isIndex &&
        (s.key == "camera" || s.key == "physics" || s.key == "templates")) {
      w.path = s.key;
    } else if (w.path.empty() && w.field.empty() && !s.isIndex && s.key == "defaults" && i + 1 < steps.size()) {
      w.path = "defaults/" + steps[++i].key;
    } else if (s.isIndex) {
      // Appended piece by piece: "[" + to_string(...) trips GCC 12's -Wrestrict, a false alarm.
      w.field += '[';
      w.field += std::to_string(s.index);
      w.field += ']';
    } else {
      w = w.at(s.key);
    }
    if (at && at->is_object() && !s.isIndex && at->contains(s.key))
      at = &(*at)[s.key];
    else if (at && at->is_array() && s.isIndex && s.index < at->size())
      at = &(*at)[s.index];
  }
  return w;
}

}  // namespace

std::optional<Json> parseJson(const std::string& text, const std::string& fileLabel, std::vector<LoadFault>& faults) {
  Json root;
  CheckedBuilder builder(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {  // a value nlohmann refuses while building
    faults.push_back({fileLabel, "", "", e.what()});
    return std::nullopt;
  }
  // The specific reasons are tested before the plain `ok`, since each of them also makes sax_parse
  // return false and would otherwise end as the vague message below.
  if (builder.errorByte) {
    faults.push_back({fileLabel + ":" + lineAndColumn(text, *builder.errorByte), "", "", syntaxMessage(builder.error)});
    return std::nullopt;
  }
  if (builder.tooDeep) {
    faults.push_back(
        {fileLabel, "", "", "lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep"});
    return std::nullopt;
  }
  if (builder.tooWide) {
    faults.push_back({fileLabel, "", "", "an object with more than " + std::to_string(kMaxObjectKeys) + " keys"});
    return std::nullopt;
  }
  if (!ok) {
    faults.push_back({fileLabel, "", "", "not readable as JSON"});
    return std::nullopt;
  }
  // Places are worked out only now because an object's name may stand after the repeated key, so
  // the whole tree is needed. These faults do not withhold the tree from the caller.
  for (const auto& steps : builder.duplicates) {
    const Where w = whereIn(root, steps);
    faults.push_back({fileLabel, w.path, w.field, "key given twice"});
  }
  return root;
}

std::string folderLabel(const std::filesystem::path& dir) {
  auto p = dir.lexically_normal();
  // A path written with a trailing slash, such as "game/data/", has no file name part; its parent
  // path is "game/data", whose last part is the label.
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().generic_string();
}

}  // namespace farm::data
