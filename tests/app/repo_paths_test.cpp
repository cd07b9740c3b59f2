/*
 * Checks that a folder is found from a program path one or two levels below the repository, and
 * that no match gives an empty path.
 */
#include <gtest/gtest.h>

#include "app/repo_paths.h"

namespace farm {
namespace {

TEST(RepoPaths, FindsTheRepositoryFoldersFromABuildFolder) {
  const std::filesystem::path repo = FARM_SOURCE_DIR;
  EXPECT_EQ(findRepoFolder("data", repo / "build-x" / "farmplay"), repo / "data");
  EXPECT_EQ(findRepoFolder("assets", repo / "build-x" / "sub" / "farmplay"), repo / "assets");
  EXPECT_TRUE(findRepoFolder("no-such-folder-here", "/tmp/x/farmplay").empty());
}

}  // namespace
}  // namespace farm
