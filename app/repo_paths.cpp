/*
 * Finds the program's own file and, starting from it, the first nearby folder that holds a named
 * subfolder.
 */
#include "app/repo_paths.h"

#include <system_error>
#include <vector>

namespace farm {

std::filesystem::path findRepoFolder(std::string_view name, const std::filesystem::path& executable) {
  namespace fs = std::filesystem;
  std::vector<fs::path> bases;
  fs::path dir = executable.parent_path();
  // For /r/build/farm this adds /r/build, /r and /.
  for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) bases.push_back(dir);
#ifdef FARM_SOURCE_DIR
  bases.emplace_back(FARM_SOURCE_DIR);
#endif
  std::error_code ec;
  bases.push_back(fs::current_path(ec));
  for (const auto& base : bases) {
    fs::path candidate = base / name;
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return {};
}

std::filesystem::path executablePath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
  // When the link cannot be read, argv0 is resolved against the working folder.
  return std::filesystem::absolute(argv0 ? argv0 : "", ec);
}

}  // namespace farm
