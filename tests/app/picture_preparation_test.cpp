// The build's preparation of pictures, on a scene of its own: every picture,
// shown or hidden, at the size each reference window draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/picture_preparation.h"
#include "frontend/picture_store.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

class PicturePreparation : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data / "scenes");
    // Reference pixels under the usual root: 960 across is half the screen.
    std::ofstream(data / "scenes/Pictures.json") << R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [
        { "name": "sign", "image": { "picture": "images/twemoji/cow.svg", "size": [960, 480] } },
        { "name": "popup", "active": false, "image": { "picture": "images/twemoji/sheep.svg", "size": [200, 200] } },
        { "name": "sparkle", "particles": { "picture": "images/twemoji/star.svg", "size": 10 } } ] } ] })";
  }
  void TearDown() override { fs::remove_all(root); }

  const fs::path root = fs::temp_directory_path() / ("farm_prepare_" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  const fs::path assets = fs::path(FARM_SOURCE_DIR) / "assets";
  const fs::path out = root / "pictures";
};

TEST_F(PicturePreparation, KeepsEveryPictureAtTheSizesTheReferenceWindowsDrawIt) {
  std::ostringstream said, faults;
  ASSERT_EQ(preparePictures({data, assets}, out, said, faults), 0) << faults.str();
  EXPECT_EQ(faults.str().find("not prepared"), std::string::npos) << faults.str();
  const PictureStore pictures(out, assets);
  // 960 reference pixels: 640 at 1280 x 720, 960 at 1920 x 1080.
  EXPECT_EQ(pictures.sizeAtLeast("images/twemoji/cow.svg", 1), 640);
  EXPECT_EQ(pictures.sizeAtLeast("images/twemoji/cow.svg", 641), 960);
  EXPECT_EQ(pictures.largestSize("images/twemoji/sheep.svg"), 200) << "a hidden picture is prepared too";
  // 10 world units: 64 pixels at 720, 96 at 1080.
  EXPECT_EQ(pictures.sizeAtLeast("images/twemoji/star.svg", 1), 64);
  EXPECT_EQ(pictures.largestSize("images/twemoji/star.svg"), 96);
  EXPECT_TRUE(pictures.load("images/twemoji/cow.svg", 960));
  EXPECT_NE(said.str().find("prepared 3 pictures"), std::string::npos) << said.str();
}

TEST_F(PicturePreparation, ASceneThatDoesNotLoadIsNamedAndFailsTheBuild) {
  std::ofstream(data / "scenes/Broken.json") << R"({ "objects": [ { "name": "x", "image": { "size": "big" } } ] })";
  std::ostringstream said, faults;
  EXPECT_EQ(preparePictures({data, assets}, out, said, faults), 1);
  EXPECT_NE(faults.str().find("\"Broken\""), std::string::npos) << faults.str();
  EXPECT_TRUE(PictureStore(out, assets).largestSize("images/twemoji/cow.svg") > 0) << "the good scene is still prepared";
}

}  // namespace
}  // namespace farm
