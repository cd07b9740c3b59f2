/*
 * Checks names and relative paths as text alone, without touching the disk, before they are used
 * as file paths.
 */
#include "engine/data/path_rules.h"

#include <algorithm>

namespace farm::data {

bool isPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool staysInside(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find(':') != std::string_view::npos)
    return false;
  std::size_t begin = 0;
  while (begin <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', begin), relative.size());
    const std::string_view part = relative.substr(begin, end - begin);
    // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it would end up
    // inside.
    if (part == "..") return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20) return false;
    begin = end + 1;
  }
  return true;
}

}  // namespace farm::data
