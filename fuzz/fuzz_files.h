#pragma once
// A data folder of its own for one fuzz run: the shipped prefabs and configs
// copied in, the fuzzed file written over one of them for each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace farm::fuzz {

inline std::filesystem::path sourceDir() { return FARM_SOURCE_DIR; }

class FuzzFolder {
 public:
  FuzzFolder() {
    root_ = std::filesystem::temp_directory_path() / ("farm_fuzz_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data" / "scenes");
    std::filesystem::copy(sourceDir() / "data" / "prefabs", root_ / "data" / "prefabs");
    std::filesystem::copy(sourceDir() / "data" / "config", root_ / "data" / "config");
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    std::ofstream(root_ / "data" / relative, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void write(const std::string& relative, std::string_view text) const {
    write(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  std::filesystem::path data() const { return root_ / "data"; }
  std::filesystem::path assets() const { return sourceDir() / "assets"; }

 private:
  std::filesystem::path root_;
};

}  // namespace farm::fuzz
