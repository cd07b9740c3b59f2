#pragma once
// Typed reads of JSON values that collect faults instead of throwing. Only the
// engine/data .cpp files include this: nlohmann is heavy to compile.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/data/data_limits.h"
#include "engine/data/path_rules.h"
#include "engine/data/safe_file.h"
#include "engine/data/scene_data_error.h"
#include "platform/color32.h"

namespace farm::data {

using Json = nlohmann::ordered_json;

// Where a value sits, for the fault line.
struct Where {
  std::string path;   // object path, "camera", "defaults/CowScene", ...
  std::string field;  // "image.size", "pipe", ...
  Where at(std::string_view key) const {
    return {path, field.empty() ? std::string(key) : field + "." + std::string(key)};
  }
};

class Reader {
 public:
  Reader(std::string file, std::vector<LoadFault>& faults) : file_(std::move(file)), faults_(&faults) {}

  const std::string& file() const { return file_; }
  void fault(const Where& w, std::string message) const {
    faults_->push_back({file_, w.path, w.field, std::move(message)});
  }
  // Adds `more` to the first fault of this file that says `message`.
  void amend(const std::string& message, const std::string& more) const {
    for (auto& f : *faults_)
      if (f.file == file_ && f.message == message) {
        f.message += more;
        return;
      }
  }

  bool isObject(const Json& v, const Where& w) const;
  bool isArray(const Json& v, const Where& w) const;
  void read(const Json& v, const Where& w, bool& out) const;
  // Numbers outside `range` (or beyond a float) are faults, and `out` keeps its value.
  void read(const Json& v, const Where& w, float& out, Range range = kCoordinate) const;
  void read(const Json& v, const Where& w, int& out, Range range) const;
  void read(const Json& v, const Where& w, std::string& out) const;
  void read(const Json& v, const Where& w, glm::vec2& out, Range range = kCoordinate) const;
  void read(const Json& v, const Where& w, glm::vec3& out, Range range = kCoordinate) const;  // 2 numbers: z = 0
  void read(const Json& v, const Where& w, Color32& out) const;
  void readScale(const Json& v, const Where& w, glm::vec3& out) const;                   // scalar or vector
  void readStrings(const Json& v, const Where& w, std::vector<std::string>& out) const;  // one or a list

 private:
  std::string file_;
  std::vector<LoadFault>* faults_;
};

// The keys a JSON object may have, each with how to read it into D.
template <class D>
struct Key {
  std::string_view name;
  std::function<void(const Reader&, const Json&, D&, const Where&)> read;
};

template <class D, class M>
Key<D> key(std::string_view name, M D::*member) {
  return {name, [member](const Reader& r, const Json& v, D& d, const Where& w) { r.read(v, w, d.*member); }};
}

template <class D, class M>
Key<D> key(std::string_view name, M D::*member, Range range) {
  return {name,
          [member, range](const Reader& r, const Json& v, D& d, const Where& w) { r.read(v, w, d.*member, range); }};
}

// Reads every key of `object` by the table; unknown keys are faults.
template <class D>
void readKeys(const Reader& r, const Json& object, const std::vector<Key<D>>& table, D& out, const Where& w) {
  if (!r.isObject(object, w)) return;
  for (const auto& [name, value] : object.items()) {
    const Key<D>* match = nullptr;
    for (const auto& k : table)
      if (k.name == name) match = &k;
    if (match)
      match->read(r, value, out, w.at(name));
    else
      r.fault(w, "unknown key '" + name + "'");
  }
}

// Parses a file's text; a syntax error becomes one fault "FILE:LINE:COL: syntax error: ...",
// as does a number too large for any type. Nesting deeper than kMaxJsonDepth is refused
// before it is built; a key given twice in one object is a fault (the text stays readable).
std::optional<Json> parseJson(const std::string& text, const std::string& fileLabel, std::vector<LoadFault>& faults);

// A number as a fault line shows it: 100000, 1e+39.
std::string numberText(double x);
std::string rangeText(Range range);  // "from 0 to 255"

// A folder as fault lines name it: its last part ("data", "assets").
std::string folderLabel(const std::filesystem::path& dir);

}  // namespace farm::data
