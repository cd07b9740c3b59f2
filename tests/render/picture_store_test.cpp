// Pictures prepared ahead: what the store keeps and refuses, and how the
// texture cache takes them instead of rasterising while a frame waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <map>
#include <set>
#include <unistd.h>

#include <SDL.h>

#include "frontend/picture_store.h"
#include "frontend/renderer.h"
#include "frontend/picture_raster.h"
#include "frontend/picture_supply.h"
#include "frontend/solid_format.h"
#include "prepared_store.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

// A red disc on a transparent square, and a plain opaque square.
constexpr const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="40" fill="#e02020"/></svg>)";
constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect width="100" height="100" fill="#2080e0"/></svg>)";

// Replaces a file that is already there, which the tests use to change a source or damage a
// prepared picture. The stream is a temporary, so it is flushed and closed by the end of the
// statement and the file can be read at once.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size check in the calling test catches.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// An assets folder with two pictures, a store folder, and a software renderer.
class PictureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write(assets / "images/disc.svg", kDisc);
    write(assets / "images/square.svg", kSquare);
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    // The renderer goes first, while the surface it draws into is still alive; the surface itself
    // goes with the fixture's members. The removal below takes an error code so that a failure to
    // delete does not throw out of the teardown.
    renderer.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Rasterises `picture` at `size` into the store and indexes it.
  void prepare(const std::map<std::string, std::set<int>>& kept) { testing::prepareStore(assets, store, kept); }

  // A scene that shows the disc and holds the square in a popup that is off; returns the popup.
  // At 64 x 64 pixels the camera's 200 world units are 0.32 pixels each: 125 units are 40 pixels.
  static GameObject& showDiscHideSquare(Scene& scene) {
    // The popup comes back by reference and belongs to the scene, so it is good for as long as the
    // scene is. Tests switch it on later to see what its first showing costs.
    GameObject& shown = scene.create("shown");
    shown.addImage().picture = "images/disc.svg";
    shown.image()->size = {125, 125};
    GameObject& popup = scene.create("popup");
    popup.setActive(false);
    popup.addImage().picture = "images/square.svg";
    popup.image()->size = {125, 125};
    return popup;
  }
  // Tells which of a picture's textures was handed out. Both test pictures are square, so the
  // width is the size they were made at. If the query fails the result stays 0, which matches no
  // expected width.
  static int widthOf(SDL_Texture* t) {
    int w = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
    return w;
  }

  // The process id keeps test programs running side by side apart. Tests within one process share
  // the folder, so each depends on the teardown of the one before. The two paths below are built
  // from this one and must stay after it.
  const fs::path root = fs::temp_directory_path() / ("farm_pictures_" + std::to_string(::getpid()));
  const fs::path assets = root / "assets";
  const fs::path store = root / "pictures";
  SurfaceHandle target;
  RendererHandle renderer;
};

TEST_F(PictureStoreTest, KeepsThePixelsOfEachSizeExactly) {
  prepare({{"images/disc.svg", {40, 100}}});
  const PictureStore pictures(store, assets);
  // The smallest kept size that is not below the one asked for is chosen: 30 gives 40, 41 is just
  // too much for 40 and gives 100, and 101 is beyond all of them and gives -1.
  EXPECT_EQ(pictures.sizeAtLeast("images/disc.svg", 30), 40);
  EXPECT_EQ(pictures.sizeAtLeast("images/disc.svg", 41), 100);
  EXPECT_EQ(pictures.sizeAtLeast("images/disc.svg", 101), -1);
  EXPECT_EQ(pictures.largestSize("images/disc.svg"), 100);
  EXPECT_EQ(pictures.sizeAtLeast("images/square.svg", 1), -1) << "never prepared";

  std::string error;
  const SurfaceHandle made = rasterisePicture(assets, "images/disc.svg", 100, error);
  // The fresh raster is brought to the pixel format of the loaded surface first, as the bytes
  // could not be compared otherwise.
  const SurfaceHandle argb(SDL_ConvertSurfaceFormat(made.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  const SurfaceHandle loaded = pictures.load("images/disc.svg", 100);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->w, argb->w);
  ASSERT_EQ(loaded->h, argb->h);
  // Rows are compared one by one because the two surfaces may pad their rows differently. Just the
  // 100 x 4 = 400 bytes of pixels in each row count, not the padding after them.
  for (int y = 0; y < argb->h; ++y)
    ASSERT_EQ(0, std::memcmp(static_cast<char*>(loaded->pixels) + y * loaded->pitch,
                             static_cast<char*>(argb->pixels) + y * argb->pitch, std::size_t(argb->w) * 4))
        << "row " << y;
}

TEST_F(PictureStoreTest, IgnoresAPictureWhoseSourceChangedSince) {
  prepare({{"images/disc.svg", {40}}});
  // An added SVG comment changes the file but not one drawn pixel. The store goes by the source
  // file, not by how the picture looks, and refuses the prepared copy even so.
  write(assets / "images/disc.svg", std::string(kDisc) + "\n<!-- redrawn -->");
  EXPECT_FALSE(PictureStore(store, assets).load("images/disc.svg", 40));
}

TEST_F(PictureStoreTest, RefusesBrokenFilesWithoutReadingPastThem) {
  prepare({{"images/disc.svg", {40}}});
  const fs::path file = PictureStore::fileFor(store, "images/disc.svg", 40);
  const std::string good = read(file);
  // The edits below need this length: the runs begin at byte 24, four bytes are overwritten there,
  // and one case drops the last 8 bytes. With more than 32 bytes that case still has something
  // left after the header.
  ASSERT_GT(good.size(), 32u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string hugeSide = good;
  // The four bytes together make 2139062143 in either byte order. The reader has to refuse such a
  // side before it sets aside memory for the pixels or multiplies it by the height.
  hugeSide[4] = hugeSide[5] = hugeSide[6] = hugeSide[7] = '\x7f';  // width far over any size
  std::string zeroRun = good;
  std::fill(zeroRun.begin() + 24, zeroRun.begin() + 28, '\0');  // a run of no pixels
  std::string longRun = good;
  std::fill(longRun.begin() + 24, longRun.begin() + 28, '\x7f');  // a run past the picture's end
  const Case cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 24)},
      {"runs cut short", good.substr(0, good.size() - 8)},
      {"wrong magic", "XXXX" + good.substr(4)},
      {"huge side", hugeSide},
      {"zero-length run", zeroRun},
      {"run past the end", longRun},
  };
  // The index and the source stay as prepared, so each refusal is due to the bytes alone. The
  // store is opened again for every case, and both ways of reading are tried, into a surface and
  // straight into a texture, as each has to check the runs.
  for (const Case& c : cases) {
    write(file, c.bytes);
    const PictureStore pictures(store, assets);
    EXPECT_FALSE(pictures.load("images/disc.svg", 40)) << c.what;
    bool opaque = false;
    EXPECT_FALSE(pictures.loadTexture(renderer.get(), solidFormatOf(renderer.get()), "images/disc.svg", 40, opaque))
        << c.what;
  }
}

TEST_F(PictureStoreTest, KeepsEveryFileInsideItsFolder) {
  // The second name enters a folder and then climbs two, ending beside the store. The third is
  // absolute, and joining an absolute path to a folder with the filesystem library drops the
  // folder altogether. An empty path is the answer for all three.
  for (const char* picture : {"../outside.svg", "images/../../outside.svg", "/etc/passwd"})
    EXPECT_TRUE(PictureStore::fileFor(store, picture, 16).empty()) << picture;
  EXPECT_EQ(PictureStore::fileFor(store, "images/disc.svg", 16), store / "images/disc.svg.16.fpx");
  std::string error;
  const SurfaceHandle s = rasterisePicture(assets, "images/disc.svg", 16, error);
  EXPECT_FALSE(PictureStore::save(store, assets, "../outside.svg", 16, s.get(), error));
  // This is where the name would have landed: one step up from the store is the root folder, with
  // the size and ending added to the name. The save must fail without leaving a file there.
  EXPECT_FALSE(fs::exists(root / "outside.svg.16.fpx"));
}

TEST_F(PictureStoreTest, TellsOpaquePicturesFromTranslucentOnes) {
  prepare({{"images/disc.svg", {40}}, {"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  // The flag starts as the opposite of what the disc should give, and the square then has to turn
  // it back, so a load that left it untouched would fail one check or the other. The disc leaves
  // the corners of its square clear.
  bool opaque = true;
  EXPECT_TRUE(pictures.loadTexture(renderer.get(), solidFormatOf(renderer.get()), "images/disc.svg", 40, opaque));
  EXPECT_FALSE(opaque);
  EXPECT_TRUE(pictures.loadTexture(renderer.get(), solidFormatOf(renderer.get()), "images/square.svg", 40, opaque));
  EXPECT_TRUE(opaque);
}

// The source's workers hand back what they made, named, with what they found of its pixels.
TEST_F(PictureStoreTest, TheSourceHandsBackEachPicturesPixelsWithWhatIsKnownOfThem) {
  prepare({{"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  // One picture is prepared, one has to be rasterised, and one does not exist. All three count as
  // pending until they are taken. The cover is worked out when the renderer wants it and the
  // picture has clear parts, so the square has none in either round.
  for (const bool wantCover : {true, false}) {
    SCOPED_TRACE(wantCover ? "a renderer that draws in patches" : "one that does not");
    PictureSource source(assets, &pictures, wantCover);
    source.readNow("images/square.svg", 40);
    source.rasteriseAhead("images/disc.svg", 64);
    source.readNow("images/gone.svg", 40);
    EXPECT_EQ(source.inHand("images/disc.svg"), 64);
    EXPECT_EQ(source.pending(), 3u);

    const PictureResult square = source.take("images/square.svg");
    EXPECT_EQ(square.picture, "images/square.svg");
    ASSERT_TRUE(square.pixels);
    EXPECT_EQ(square.pixels->w, 40);
    EXPECT_EQ(square.facts.opaque, true);
    EXPECT_FALSE(square.facts.cover) << "an opaque picture is copied whole";

    const PictureResult disc = source.take("images/disc.svg");
    ASSERT_TRUE(disc.pixels);
    EXPECT_EQ(disc.size, 64);
    EXPECT_EQ(disc.pixels->w, 64);
    EXPECT_EQ(disc.facts.opaque, false);
    EXPECT_EQ(disc.facts.cover.has_value(), wantCover);

    // A failure is handed back like any other result, with its name and size but no pixels. Were
    // it dropped, whoever waits for it would wait on, and the source would not become idle.
    const PictureResult gone = source.take("images/gone.svg");
    EXPECT_FALSE(gone.pixels) << "not in the store";
    EXPECT_EQ(gone.size, 40);
    EXPECT_TRUE(source.idle());
    EXPECT_EQ(source.inHand("images/disc.svg"), std::nullopt);
  }
}

// The first frame reads its large pictures itself, straight into their textures; small ones go
// to the workers meanwhile, and the large ones the first frame did not read go once it is over.
TEST_F(PictureStoreTest, DuringTheFirstFrameLargePicturesAreLeftForItToRead) {
  prepare({{"images/disc.svg", {40}}, {"images/square.svg", {1024}}});
  const PictureStore pictures(store, assets);
  // Stands in for the texture cache's answer to whether a picture already exists as a texture at a
  // given size. The source asks it before handing a held picture to the workers.
  const PictureSource::Made nothingMade = [](const std::string&, int) { return false; };
  {
    SCOPED_TRACE("the first frame draws the large one");
    PictureSource source(assets, &pictures, true);
    // The large picture is asked for first on purpose: being held back, it must not hold up the
    // small one behind it.
    source.ask("images/square.svg", 1024, nothingMade);
    source.ask("images/disc.svg", 40, nothingMade);
    EXPECT_EQ(source.inHand("images/square.svg"), std::nullopt) << "large: held back";
    EXPECT_EQ(source.inHand("images/disc.svg"), 40) << "small, asked after it: read ahead";
    PictureFacts facts;
    const TextureHandle square = source.readTexture(renderer.get(), solidFormatOf(renderer.get()), "images/square.svg",
                                                    1024, facts);
    ASSERT_TRUE(square);
    EXPECT_TRUE(facts.opaque);
    // Here the callback says the square is made, as the frame has just read it. The pump then has
    // to forget the request; passing it on would read 1024 x 1024 pixels a second time for
    // nothing.
    source.pump([](const std::string& picture, int) { return picture == "images/square.svg"; });
    EXPECT_EQ(source.inHand("images/square.svg"), std::nullopt) << "made: not read again";
    source.waitForAll();
    EXPECT_TRUE(source.take("images/disc.svg").pixels);
    EXPECT_TRUE(source.idle());
  }
  {
    SCOPED_TRACE("the large one is hidden");
    PictureSource source(assets, &pictures, true);
    source.ask("images/square.svg", 1024, nothingMade);
    source.ask("images/disc.svg", 40, nothingMade);
    // Taking a finished picture is what tells the source that the frame is making textures. The
    // next pump can then release the square, which the frame did not ask for itself.
    EXPECT_TRUE(source.take("images/disc.svg").pixels);
    source.pump(nothingMade);
    EXPECT_EQ(source.inHand("images/square.svg"), 1024) << "a picture is made: it goes to the workers";
    const PictureResult square = source.take("images/square.svg");
    ASSERT_TRUE(square.pixels);
    EXPECT_EQ(square.pixels->w, 1024);
  }
  {
    SCOPED_TRACE("the first frame makes no picture at all");
    PictureSource source(assets, &pictures, true);
    source.ask("images/square.svg", 1024, nothingMade);
    // Asking for finished work and getting none also marks the first frame as over. Without that,
    // a scene whose first frame draws no picture would leave its large ones waiting.
    EXPECT_FALSE(source.takeFinished()) << "after the frame: nothing was in hand";
    source.pump(nothingMade);
    EXPECT_EQ(source.inHand("images/square.svg"), 1024) << "not held for ever";
  }
}

TEST_F(PictureStoreTest, PreparedPicturesAreTakenInsteadOfRasterised) {
  prepare({{"images/disc.svg", {40}}});
  const PictureStore pictures(store, assets);
  PictureSupply cache(renderer.get(), assets, {}, &pictures);
  // The size is rounded to a whole pixel, 39.7 to 40, and found in the store. As 40 is no power of
  // two, this width cannot have come from rasterising into a bucket.
  SDL_Texture* t = cache.get("images/disc.svg", 39.7f);
  EXPECT_EQ(widthOf(t), 40) << "the prepared size, not a power-of-two bucket";
  EXPECT_TRUE(cache.prefetch("images/disc.svg", 30.0f)) << "its texture already serves";
  EXPECT_FALSE(cache.prefetch("images/square.svg", 30.0f)) << "not prepared: left for its first drawing";
  EXPECT_FALSE(cache.placeholderDrawn());
}

TEST_F(PictureStoreTest, AGrowingPictureStretchesWhileItsRasterIsMadeOffTheFrame) {
  prepare({{"images/disc.svg", {40}}});
  const PictureStore pictures(store, assets);
  PictureSupply cache(renderer.get(), assets, {}, &pictures);
  // A drawing at 48 from a texture of 40 is a stretch of 1.2, which is accepted. At 300 it would
  // be 7.5, so a better raster is started, but the frame still gets the small texture and does not
  // wait.
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 48.0f)), 40) << "within the forgiven stretch";
  EXPECT_EQ(cache.pending(), 0u);

  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 300.0f)), 40) << "the frame draws what there is";
  EXPECT_EQ(cache.pending(), 1u);
  cache.get("images/disc.svg", 300.0f);
  // Not exactly one: the worker may have finished between the two calls. What matters is that the
  // second request does not start another raster.
  EXPECT_LE(cache.pending(), 1u) << "one raster per picture at a time";
  cache.finishPending();
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 300.0f)), TextureCache::bucketFor(300.0f));
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 39.0f)), 40) << "a smaller drawing keeps the smaller texture";
}

// A picture drawn on every frame from a larger texture than its size is made at that very size
// off the frame, read from the store where it keeps that size and rasterised where not.
TEST_F(PictureStoreTest, APictureAskedForAtItsOwnSizeIsMadeAtItOffTheFrame) {
  prepare({{"images/disc.svg", {40, 48}}, {"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  PictureSupply cache(renderer.get(), assets, {}, &pictures);
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 48.0f)), 48);
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 40.0f)), 48) << "a larger texture serves meanwhile";

  EXPECT_TRUE(cache.prefetch("images/square.svg", 40.0f));
  cache.ownSize("images/disc.svg", 40.0f);
  // The request for the disc's own size is turned away while the square is still being read, so
  // the count stays at one. It has to be made again later, as the loop below does.
  EXPECT_EQ(cache.pending(), 1u) << "the scene's own pictures first";
  cache.finishPending();

  const struct {
    float pixels;
    int before, after;  // the texture's width
  } sizes[] = {{40.0f, 48, 40}, {35.2f, 40, 35}};
  // The rows depend on their order, since the texture made by the first is the one the second is
  // drawn from meanwhile. 40 is read from the store; 35.2 is rounded to 35, which the store does
  // not keep, so it is rasterised.
  for (const auto& s : sizes) {
    cache.ownSize("images/disc.svg", s.pixels);
    EXPECT_EQ(cache.pending(), 1u) << s.pixels;
    EXPECT_EQ(widthOf(cache.get("images/disc.svg", s.pixels)), s.before) << "not waited for: " << s.pixels;
    cache.finishPending();
    EXPECT_EQ(widthOf(cache.get("images/disc.svg", s.pixels)), s.after) << s.pixels;
  }
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 48.0f)), 48) << "the larger one stays for its own drawing";
  cache.ownSize("images/disc.svg", 40.0f);
  EXPECT_EQ(cache.pending(), 0u) << "made already";

  // Keeping a picture keeps its textures of every size made here, so asking for 35 again starts no
  // work and the count of textures made stays the same.
  const std::size_t made = cache.made();
  cache.keepOnly({"images/disc.svg"});
  cache.ownSize("images/disc.svg", 35.0f);
  EXPECT_EQ(cache.pending(), 0u) << "kept across the scene change, at that very size";
  EXPECT_EQ(cache.made(), made);

  PictureSupply unprepared(renderer.get(), assets);
  unprepared.ownSize("images/disc.svg", 40.0f);
  EXPECT_EQ(unprepared.pending(), 0u) << "without a store nothing is made off the frame";
}

// The renderer asks for it once a picture drawn scaled has moved on every frame for a second;
// a still one keeps the texture it has.
TEST_F(PictureStoreTest, APictureMovingAtASizeSmallerThanItsTextureGetsOneOfItsOwnSize) {
  prepare({{"images/disc.svg", {40, 48}}});
  const PictureStore pictures(store, assets);
  const struct {
    const char* what;
    float step;  // world units a frame
    int width;   // of the texture it is drawn from after two seconds
  } plays[] = {{"still", 0.0f, 48}, {"moving a third of a pixel a frame", 1.0f, 40}};
  for (const auto& play : plays) {
    Renderer drawing(renderer.get(), assets, {}, &pictures);
    Scene scene("Pictures");
    // 150 units are 48 pixels and 125 are 40. With the large one made first, the small one is
    // drawn from a texture of 48, shrunk, which is the state the renderer is meant to notice.
    GameObject& large = scene.create("large");  // drawn first: its texture is made first
    large.addImage().picture = "images/disc.svg";
    large.image()->size = {150, 150};  // 48 pixels
    GameObject& small = scene.create("small");
    small.addImage().picture = "images/disc.svg";
    small.image()->size = {125, 125};  // 40 pixels
    // 120 frames are two seconds at 60 a second, past the second of movement needed. One unit is
    // 0.32 pixels, so the picture ends about 38 pixels from its start and part of it is still on
    // the 64 pixel target. Finishing the work on every frame keeps the result independent of how
    // fast the workers are.
    for (int frame = 0; frame < 120; ++frame) {
      small.setLocalPosition({play.step * float(frame), 0, 0});
      drawing.draw(scene, {}, {64, 64});
      drawing.textures().finishPending();
    }
    EXPECT_EQ(widthOf(drawing.textures().get("images/disc.svg", 40.0f)), play.width) << play.what;
    EXPECT_EQ(drawing.textures().made(), play.width == 40 ? 2u : 1u) << play.what;
  }
}

TEST_F(PictureStoreTest, WithoutAStoreEveryPictureIsRasterisedWhenFirstDrawn) {
  PictureSupply cache(renderer.get(), assets);
  // With no prepared size to use, the width goes up to the next power of two, from 300 to 512. It
  // is made within this very call, so nothing is left pending.
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 300.0f)), 512);
  EXPECT_EQ(cache.pending(), 0u);
  EXPECT_FALSE(cache.prefetch("images/square.svg", 30.0f)) << "no store, nothing read ahead";
}

TEST_F(PictureStoreTest, PrefetchedPicturesAreReadOffTheFrameAndDroppedWithTheScene) {
  prepare({{"images/disc.svg", {40}}, {"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  PictureSupply cache(renderer.get(), assets, {}, &pictures);
  EXPECT_TRUE(cache.prefetch("images/disc.svg", 40.0f));
  EXPECT_TRUE(cache.prefetch("images/disc.svg", 30.0f)) << "already asked for, at a size that serves";
  EXPECT_FALSE(cache.prefetch("images/other.svg", 40.0f)) << "not prepared";
  EXPECT_EQ(cache.pending(), 1u);
  // The texture may be asked for before the worker is done. The call then waits for that result
  // and does not read the file a second time, which leaves nothing pending.
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 40.0f)), 40) << "the first drawing takes what the worker made";
  EXPECT_EQ(cache.pending(), 0u);

  EXPECT_TRUE(cache.prefetch("images/square.svg", 40.0f));
  // Requests for pictures outside the given set are dropped, finished or not. The square can be
  // asked for afresh afterwards, so dropping it leaves no mark against it.
  cache.keepOnly({"images/disc.svg"});
  EXPECT_EQ(cache.pending(), 0u) << "a new scene drops what the last one asked for";
  EXPECT_EQ(widthOf(cache.get("images/disc.svg", 40.0f)), 40) << "a picture both scenes show stays";
  EXPECT_TRUE(cache.prefetch("images/square.svg", 40.0f));
  cache.finishPending();
  EXPECT_EQ(cache.pending(), 0u);
  // What the workers found out about the pixels has to travel with the texture: both pictures came
  // through them, and the cache still tells the opaque one from the other.
  EXPECT_TRUE(cache.cache().opaque(cache.get("images/square.svg", 40.0f)));
  EXPECT_FALSE(cache.cache().opaque(cache.get("images/disc.svg", 40.0f)));
}

TEST_F(PictureStoreTest, TheRendererReadsAScenesHiddenPicturesAheadOfTheirFirstShowing) {
  prepare({{"images/disc.svg", {40}}, {"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  Renderer drawing(renderer.get(), assets, {}, &pictures);
  Scene scene("Pictures");
  GameObject& popup = showDiscHideSquare(scene);

  drawing.draw(scene, {}, {64, 64});
  EXPECT_EQ(drawing.textures().pending(), 1u) << "the popup's picture is being read";
  // Each round allows 0.01 seconds for making textures and then sleeps a little so that the worker
  // can get on. The bound of 200 rounds ends the test with a failed check instead of a hang if the
  // picture does not arrive.
  for (int frame = 0; frame < 200 && !drawing.preloadHidden(0.01); ++frame)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(drawing.textures().pending(), 0u);
  popup.setActive(true);
  drawing.draw(scene, {}, {64, 64});
  EXPECT_FALSE(drawing.placeholderDrawn());
}

TEST_F(PictureStoreTest, ANewSceneShowsOnceEveryPictureItHoldsIsATextureMadeOnAnEarlierFrame) {
  prepare({{"images/disc.svg", {40}}, {"images/square.svg", {40}}});
  const PictureStore pictures(store, assets);
  Renderer drawing(renderer.get(), assets, {}, &pictures);
  Scene scene("Pictures");
  GameObject& popup = showDiscHideSquare(scene);

  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(drawing.readyToShow(scene, {64, 64}, 0.0));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // both read by now
  // The pixels are in hand by now, but turning them into textures costs frame time. With none
  // allowed the answer must stay no, and the count below shows that nothing was made anyway.
  EXPECT_FALSE(drawing.readyToShow(scene, {64, 64}, 0.0)) << "no time left this frame: nothing is made";
  EXPECT_EQ(drawing.textures().made(), 0u);
  bool ready = false;
  int frames = 0;
  for (; frames < 500 && !ready; ++frames) {
    ready = drawing.readyToShow(scene, {64, 64}, 0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(ready);
  // The counter also goes up on the round that reports ready. Textures made in the first call and
  // readiness reported in the second therefore give 2, while a scene shown in the same frame that
  // made them would give 1.
  EXPECT_GE(frames, 2) << "the frame that made the textures does not also show the scene";
  EXPECT_EQ(drawing.textures().made(), 2u) << "the hidden popup's picture too";
  EXPECT_EQ(drawing.textures().pending(), 0u);

  drawing.draw(scene, {}, {64, 64});
  popup.setActive(true);
  drawing.draw(scene, {}, {64, 64});
  EXPECT_EQ(drawing.textures().made(), 2u) << "drawing made nothing";
  EXPECT_TRUE(drawing.readyToShow(scene, {64, 64}, 0.0)) << "a scene once shown stays showable";
}

TEST(PictureStoreIndex, SkipsLinesItCannotRead) {
  const fs::path dir = fs::temp_directory_path() / ("farm_index_" + std::to_string(::getpid()));
  // The unusable lines, one without a size, one with a negative size and one with a size far too
  // large, stand between two good ones. Finding 64 for the first picture shows that reading went
  // on to the last line and that a picture may be listed more than once.
  write(dir / PictureStore::kIndexFile,
        "40 images/a.svg\nnonsense\n-5 images/b.svg\n99999 images/c.svg\n64 images/a.svg\n");
  const PictureStore pictures(dir, dir);
  EXPECT_EQ(pictures.sizeAtLeast("images/a.svg", 41), 64);
  EXPECT_EQ(pictures.largestSize("images/b.svg"), -1);
  EXPECT_EQ(pictures.largestSize("images/c.svg"), -1);
  // A folder that does not exist gives an empty store and no error, so a program without prepared
  // pictures can still open one.
  EXPECT_TRUE(PictureStore(dir / "missing", dir).empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace farm
