#pragma once
#include <filesystem>
#include <string_view>

namespace farm {

// A folder of the repository ("data", "assets"), looked for beside the
// executable and up to two folders above it (a build folder inside the
// repository), then in the source tree the build came from, then in the
// working folder. Empty if none of them has it.
std::filesystem::path findRepoFolder(std::string_view name, const std::filesystem::path& executable);

// The running program's own path, for findRepoFolder.
std::filesystem::path executablePath(const char* argv0);

}  // namespace farm
