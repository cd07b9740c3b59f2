#pragma once
// A test's own assets folder and prepared store, under a temporary folder that goes with the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace farm::testing {

class PictureFolders : public ::testing::Test {
 protected:
  explicit PictureFolders(const std::string& name)
      : root(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))) {}
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  const std::filesystem::path root;
  const std::filesystem::path assets = root / "assets";
  const std::filesystem::path store = root / "pictures";
};

}  // namespace farm::testing
