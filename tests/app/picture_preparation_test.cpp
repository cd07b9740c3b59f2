// The build's preparation of pictures, on a scene of its own: every picture,
// shown or hidden, at the size each reference window draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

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
    std::ofstream(data / "scenes/Pictures.json")
        << R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [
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

TEST_F(PicturePreparation, ListsTheSizesEachSceneDrawsInEachWindow) {
  std::ofstream(data / "scenes/Other Scene.json")
      << R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [
      { "name": "sign", "image": { "picture": "images/twemoji/cow.svg", "size": [480, 240] } } ] } ] })";
  std::ostringstream said, faults;
  ASSERT_EQ(preparePictures({data, assets}, out, said, faults), 0) << faults.str();
  std::ifstream list(out / kScenesFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);) lines.push_back(line);
  const std::vector<std::string> expected{
      "Other Scene\t320\timages/twemoji/cow.svg\t1280x720", "Other Scene\t480\timages/twemoji/cow.svg\t1920x1080",
      "Pictures\t640\timages/twemoji/cow.svg\t1280x720",    "Pictures\t133\timages/twemoji/sheep.svg\t1280x720",
      "Pictures\t64\timages/twemoji/star.svg\t1280x720",    "Pictures\t960\timages/twemoji/cow.svg\t1920x1080",
      "Pictures\t200\timages/twemoji/sheep.svg\t1920x1080", "Pictures\t96\timages/twemoji/star.svg\t1920x1080"};
  EXPECT_EQ(lines, expected);
}

TEST_F(PicturePreparation, ASceneThatDoesNotLoadIsNamedAndFailsTheBuild) {
  std::ofstream(data / "scenes/Broken.json") << R"({ "objects": [ { "name": "x", "image": { "size": "big" } } ] })";
  std::ostringstream said, faults;
  EXPECT_EQ(preparePictures({data, assets}, out, said, faults), 1);
  EXPECT_NE(faults.str().find("\"Broken\""), std::string::npos) << faults.str();
  EXPECT_TRUE(PictureStore(out, assets).largestSize("images/twemoji/cow.svg") > 0)
      << "the good scene is still prepared";
}

// Pictures of their own, so every pixel of what is made is known: halves of two flat colours.
class PreparedShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data / "scenes");
    fs::create_directories(assets / "images");
    // 4 : 1, red then blue; 3 : 1, opaque to the last pixel.
    std::ofstream(assets / "images/band.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="50" viewBox="0 0 200 50">)"
        << R"(<rect width="100" height="50" fill="#ff0000"/><rect x="100" width="100" height="50" fill="#0000ff"/></svg>)";
    std::ofstream(assets / "images/wall.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100" viewBox="0 0 300 100">)"
        << R"(<rect width="300" height="100" fill="#00ff00"/></svg>)";
    std::ofstream(assets / "images/dot.svg")  // white on clear: every soft edge pixel is white
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><circle cx="50" cy="50" r="40" fill="#ffffff"/></svg>)";
    std::ofstream(assets / "images/logo.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ff0000"/></svg>)";
  }
  void TearDown() override { fs::remove_all(root); }

  // One object under the usual root, so 1 reference unit is a pixel at 1920 x 1080 and 2/3 of one at 1280 x 720.
  void scene(const std::string& object) {
    std::ofstream(data / "scenes/Shapes.json")
        << R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [ )" << object << " ] } ] }";
  }
  void prepare() {
    std::ostringstream said, faults;
    ASSERT_EQ(preparePictures({data, assets}, out, said, faults), 0) << faults.str();
  }
  static Uint32 pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[std::size_t(y) * std::size_t(s.pitch / 4) + std::size_t(x)];
  }
  // The sizes kept for `picture`, smallest first.
  std::vector<int> sizes(const std::string& picture) const {
    std::vector<int> found;
    const PictureStore store(out, assets);
    for (int size = store.sizeAtLeast(picture, 1); size > 0; size = store.sizeAtLeast(picture, size + 1))
      found.push_back(size);
    return found;
  }

  const fs::path root = fs::temp_directory_path() / ("farm_shapes_" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  const fs::path assets = root / "assets";
  const fs::path out = root / "pictures";
};

TEST_F(PreparedShapes, APictureOfAnotherAspectIsKeptAtExactlyTheDrawnWidthAndHeight) {
  struct Case {
    const char* drawn;  // an image of band.svg (4 : 1)
    int size, width, height;
  };
  const Case cases[] = {
      {R"([600, 300])", 600, 600, 300},  // flatter than drawn: rasterised taller, then narrowed
      {R"([600, 300])", 400, 400, 200},  // the same at 1280 x 720
      {R"([300, 30])", 300, 300, 30},    // taller than drawn: squeezed
      {R"([12, 300])", 300, 12, 300},    // standing up: longer side is the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    scene(std::string(R"({ "name": "strip", "image": { "picture": "images/band.svg", "size": )") + c.drawn + " } }");
    prepare();
    bool opaque = false;
    SurfaceHandle made = PictureStore(out, assets).load("images/band.svg", c.size, &opaque);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->w, c.width);
    EXPECT_EQ(made->h, c.height);
    EXPECT_TRUE(opaque) << "a stretch keeps every pixel opaque";
  }
  // The colours stand where the SVG puts them, across the whole height.
  scene(R"({ "name": "strip", "image": { "picture": "images/band.svg", "size": [600, 300] } })");
  prepare();
  SurfaceHandle made = PictureStore(out, assets).load("images/band.svg", 600);
  ASSERT_TRUE(made);
  for (const int y : {0, 150, 299}) {
    EXPECT_EQ(pixel(*made, 10, y), 0xffff0000u) << "row " << y;
    EXPECT_EQ(pixel(*made, 290, y), 0xffff0000u) << "row " << y;
    EXPECT_EQ(pixel(*made, 310, y), 0xff0000ffu) << "row " << y;
    EXPECT_EQ(pixel(*made, 599, y), 0xff0000ffu) << "row " << y;
  }
}

TEST_F(PreparedShapes, AStretchLeavesNoDarkFringeOnSoftEdges) {
  // Squeezed to a quarter of its height: resampled, the clear pixels beside an edge are not black.
  scene(R"({ "name": "dot", "image": { "picture": "images/dot.svg", "size": [600, 150] } })");
  prepare();
  SurfaceHandle made = PictureStore(out, assets).load("images/dot.svg", 600);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->h, 150);
  int soft = 0, darkened = 0;
  for (int y = 0; y < made->h; ++y)
    for (int x = 0; x < made->w; ++x) {
      const Uint32 p = pixel(*made, x, y);
      const Uint32 alpha = p >> 24, darkest = std::min({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff});
      if (alpha < 16 || alpha == 255) continue;
      ++soft;
      darkened += darkest < 235;
    }
  EXPECT_GT(soft, 100);
  EXPECT_EQ(darkened, 0) << "of " << soft << " soft edge pixels";
}

TEST_F(PreparedShapes, APictureSeenHalfWayThroughATurnIsKeptAtItsFullShape) {
  // Turns by its scale through zero, as the pond's fish do, and is a tenth wide on the first frame.
  scene(R"({ "name": "fish", "scale": [0.1, 1, 1], "image": { "picture": "images/logo.svg", "size": [300, 300] },
             "animator": { "start": "turn", "states": { "turn": { "length": 1, "loop": true, "tracks": [ { "property": "scale",
               "keys": [[0, 0.1, 1, 1], [0.5, -1, 1, 1], [1, 0.1, 1, 1]] } ] } } } })");
  prepare();
  for (const auto& [size, across] : {std::pair{300, 300}, std::pair{200, 200}}) {
    SurfaceHandle made = PictureStore(out, assets).load("images/logo.svg", size);
    ASSERT_TRUE(made) << size;
    EXPECT_EQ(made->w, across) << "squeezed for good by the first frame";
    EXPECT_EQ(made->h, size);
  }
}

TEST_F(PreparedShapes, ARowThatSdlImageRoundsUpIsCutSoAnOpaquePictureStaysOpaque) {
  // 300 x 100 drawn 400 x 133.3 at 1280 x 720: SDL_image makes 134 rows, the last a third covered.
  scene(R"({ "name": "wall", "image": { "picture": "images/wall.svg", "size": [600, 200] } })");
  prepare();
  bool opaque = false;
  SurfaceHandle made = PictureStore(out, assets).load("images/wall.svg", 400, &opaque);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->w, 400);
  EXPECT_EQ(made->h, 133);
  EXPECT_TRUE(opaque) << "drawn as a copy, not blended";
}

TEST_F(PreparedShapes, AGrowingPictureKeepsItsFirstLargestAndRestingSizesAndNoneBetween) {
  // Waits at a tenth, grows to 1.5 times, settles at its own size.
  scene(R"({ "name": "logo", "scale": [0.1, 0.1, 1], "image": { "picture": "images/logo.svg", "size": [300, 300] },
             "animator": { "start": "pop", "states": { "pop": { "length": 0.9, "tracks": [ { "property": "scale",
               "keys": [[0, 0.1, 0.1, 1], [0.2, 0.1, 0.1, 1], [0.7, 1.5, 1.5, 1], [0.9, 1, 1, 1]] } ] } } } })");
  prepare();
  // 30, 450 and 300 pixels at 1080; 20, 300 and 200 at 720.
  EXPECT_EQ(sizes("images/logo.svg"), (std::vector<int>{20, 30, 200, 300, 450}));
}

TEST_F(PreparedShapes, AnOvershootTheTextureCacheStretchesToIsNotKeptOnItsOwn) {
  // The title's logo: to 1.15 times and back to its own size, which is stretched that far.
  scene(R"({ "name": "logo", "scale": [0.1, 0.1, 1], "image": { "picture": "images/logo.svg", "size": [300, 300] },
             "animator": { "start": "pop", "states": { "pop": { "length": 0.9, "tracks": [ { "property": "scale",
               "keys": [[0, 0.1, 0.1, 1], [0.2, 0.1, 0.1, 1], [0.7, 1.15, 1.15, 1], [0.9, 1, 1, 1]] } ] } } } })");
  prepare();
  EXPECT_EQ(sizes("images/logo.svg"), (std::vector<int>{20, 30, 200, 300}));
}

TEST_F(PreparedShapes, APictureThatKeepsBobbingIsKeptAtItsFirstAndLargestSizeNotOnePerFrame) {
  // Up to 1.4 times and back, again and again: no size is held, and the peak is past what is stretched.
  scene(R"({ "name": "logo", "image": { "picture": "images/logo.svg", "size": [300, 300] },
             "animator": { "start": "bob", "states": { "bob": { "length": 0.5, "loop": true, "tracks": [ { "property": "scale",
               "keys": [[0, 1, 1, 1], [0.1, 1, 1, 1], [0.3, 1.4, 1.4, 1], [0.5, 1, 1, 1]] } ] } } } })");
  prepare();
  const std::vector<int> kept = sizes("images/logo.svg");
  ASSERT_EQ(kept.size(), 4u) << ::testing::PrintToString(kept);
  EXPECT_EQ(kept[0], 200);
  EXPECT_NEAR(kept[1], 280, 1);
  EXPECT_EQ(kept[2], 300);
  EXPECT_NEAR(kept[3], 420, 1);
}

}  // namespace
}  // namespace farm
