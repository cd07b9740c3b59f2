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

  bool isObject(const Json& v, const Where& w) const;
  bool isArray(const Json& v, const Where& w) const;
  void read(const Json& v, const Where& w, bool& out) const;
  void read(const Json& v, const Where& w, float& out) const;
  void read(const Json& v, const Where& w, int& out) const;
  void read(const Json& v, const Where& w, std::string& out) const;
  void read(const Json& v, const Where& w, glm::vec2& out) const;
  void read(const Json& v, const Where& w, glm::vec3& out) const;  // 2 numbers: z = 0
  void read(const Json& v, const Where& w, Color32& out) const;
  void readScale(const Json& v, const Where& w, glm::vec3& out) const;  // scalar or vector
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

// Parses a file's text; a syntax error becomes one fault "FILE:LINE:COL: syntax error: ...".
std::optional<Json> parseJson(const std::string& text, const std::string& fileLabel, std::vector<LoadFault>& faults);
std::optional<std::string> readFile(const std::filesystem::path& path);
// A folder as fault lines name it: its last part ("data", "assets").
std::string folderLabel(const std::filesystem::path& dir);

}  // namespace farm::data
