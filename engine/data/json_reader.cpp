#include "engine/data/json_reader.h"

#include <fstream>
#include <sstream>

namespace farm::data {

namespace {

bool numbers(const Json& v, std::size_t count) {
  if (!v.is_array() || v.size() != count) return false;
  for (const auto& n : v)
    if (!n.is_number()) return false;
  return true;
}

// nlohmann counts bytes; people count lines and columns.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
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
  const auto colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
  if (colon == std::string::npos) return what;
  return what.substr(colon + 2);
}

}  // namespace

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

void Reader::read(const Json& v, const Where& w, float& out) const {
  if (v.is_number())
    out = v.get<float>();
  else
    fault(w, "expected a number");
}

void Reader::read(const Json& v, const Where& w, int& out) const {
  if (v.is_number_integer())
    out = v.get<int>();
  else
    fault(w, "expected a whole number");
}

void Reader::read(const Json& v, const Where& w, std::string& out) const {
  if (v.is_string())
    out = v.get<std::string>();
  else
    fault(w, "expected a string");
}

void Reader::read(const Json& v, const Where& w, glm::vec2& out) const {
  if (numbers(v, 2))
    out = {v[0].get<float>(), v[1].get<float>()};
  else
    fault(w, "expected [x, y]");
}

void Reader::read(const Json& v, const Where& w, glm::vec3& out) const {
  if (numbers(v, 3))
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  else if (numbers(v, 2))
    out = {v[0].get<float>(), v[1].get<float>(), 0.0f};
  else
    fault(w, "expected [x, y] or [x, y, z]");
}

void Reader::read(const Json& v, const Where& w, Color32& out) const {
  const bool rgba = numbers(v, 4), rgb = numbers(v, 3);
  if (rgba || rgb) {
    std::uint8_t c[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < v.size(); ++i) {
      const float x = v[i].get<float>();
      if (x < 0.0f || x > 255.0f) {
        fault(w, "expected [r, g, b, a] from 0 to 255");
        return;
      }
      c[i] = static_cast<std::uint8_t>(x + 0.5f);
    }
    out = {c[0], c[1], c[2], c[3]};
  } else {
    fault(w, "expected [r, g, b, a] from 0 to 255");
  }
}

void Reader::readScale(const Json& v, const Where& w, glm::vec3& out) const {
  if (v.is_number()) {
    out = glm::vec3(v.get<float>());
  } else if (numbers(v, 2)) {
    out = {v[0].get<float>(), v[1].get<float>(), 1.0f};
  } else if (numbers(v, 3)) {
    read(v, w, out);
  } else {
    fault(w, "expected a number or [x, y, z]");
  }
}

void Reader::readStrings(const Json& v, const Where& w, std::vector<std::string>& out) const {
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

std::optional<Json> parseJson(const std::string& text, const std::string& fileLabel, std::vector<LoadFault>& faults) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    faults.push_back({fileLabel + ":" + lineAndColumn(text, e.byte), "", "", syntaxMessage(e.what())});
  }
  return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string folderLabel(const std::filesystem::path& dir) {
  auto p = dir.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().generic_string();
}

}  // namespace farm::data
