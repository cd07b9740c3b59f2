// The texture cache alone: textures by picture and size, and what is known of each.
#include <gtest/gtest.h>

#include "frontend/texture_cache.h"

namespace farm {
namespace {

// `side` pixels square of one colour, alpha included.
SurfaceHandle plain(int side, Uint8 alpha) {
  // ARGB8888 keeps an alpha byte for each pixel, which the opacity tests need, and the fill writes
  // the colour as it is, without blending.
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
  if (s) SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 40, 120, 200, alpha));
  return s;
}

// A cache over a software renderer that draws on a 64 x 64 surface in memory, so no window is
// needed. A failed assertion in SetUp keeps the test body from running, so the tests may use
// `cache` unchecked.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    cache.emplace(renderer.get());
  }
  void TearDown() override {
    // The order matters: destroying an SDL renderer frees its textures too, so the cache has to
    // let go of its own first. The surface outlives both, as the renderer draws on it.
    cache.reset();
    renderer.reset();
  }
  SurfaceHandle target;
  RendererHandle renderer;
  std::optional<TextureCache> cache;
};

TEST_F(TextureCacheTest, TheSmallestTextureThatServesIsTakenAndTheLargestIsKnown) {
  SDL_Texture* small = cache->add("a.svg", 32, plain(32, 255));
  SDL_Texture* large = cache->add("a.svg", 128, plain(128, 255));
  ASSERT_TRUE(small && large);
  // Sizes 32 and 128 are held: 32 is still served by the small one, 33 already needs the large
  // one, and 129 is beyond both, so nothing is returned.
  const struct {
    int size;
    SDL_Texture* expected;
  } cases[] = {{1, small}, {32, small}, {33, large}, {128, large}, {129, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(cache->hasAtLeast("a.svg", c.size), c.expected) << "at least " << c.size;
  EXPECT_EQ(cache->hasAtLeast("b.svg", 1), nullptr) << "another picture has none";
  EXPECT_EQ(cache->largest("a.svg"), std::make_pair(128, large));
  EXPECT_EQ(cache->largest("b.svg"), std::make_pair(-1, static_cast<SDL_Texture*>(nullptr)));
  EXPECT_EQ(cache->made(), 2u);
}

// A texture of a part of a 256 x 256 picture serves only a drawing that shows no more of it.
TEST_F(TextureCacheTest, APartServesOnlyWhereItHoldsAllThatShows) {
  // The pixels are never filled in, since only sizes and pointers are compared here; that is why
  // the facts are given along with each texture.
  const auto texture = [&](int w, int h) {
    return TextureHandle(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
  };
  PictureFacts facts;
  facts.opaque = true;
  // The part holds the picture's pixels 94 to 162 both ways, out of 256.
  SDL_Texture* part = cache->add("back.svg", 256, texture(68, 68), facts, PicturePart{{94, 94, 68, 68}, 256, 256});
  SDL_Texture* whole = cache->add("back.svg", 512, texture(512, 512), facts);
  ASSERT_TRUE(part && whole);
  ASSERT_TRUE(cache->part(part));
  EXPECT_EQ(cache->part(whole), nullptr);
  int w = 0, h = 0;
  ASSERT_TRUE(cache->pictureSize(part, w, h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(256, 256)) << "the picture's size, not the part's";
  EXPECT_EQ(cache->mirrored(part), nullptr) << "a part is never mirrored";

  // With its corner at -96, the picture shows its pixels 96 to 160 on the 64 pixel target, inside
  // the part's 94 to 162. At -80 it shows 80 to 144 across, and the columns 80 to 94 are not in
  // the part, so the larger whole texture has to serve.
  const PictureOnTarget centred{{-96, -96, 256, 256}, {64, 64}}, moved{{-80, -96, 256, 256}, {64, 64}};
  const struct {
    const char* what;
    const PictureOnTarget* on;
    SDL_Texture* expected;
  } cases[] = {{"where it was read", &centred, part}, {"moved", &moved, whole}, {"turned", nullptr, whole}};
  for (const auto& c : cases) EXPECT_EQ(cache->hasAtLeast("back.svg", 256, c.on), c.expected) << c.what;
  // Leaving the place out differs from passing null: null, as for a turned picture, rules the part
  // out, while without the argument it counts by its size alone.
  EXPECT_EQ(cache->hasAtLeast("back.svg", 256), part) << "made, whatever it holds";

  // The same picture and size again, now whole: it takes the part's place, and at 256 it is
  // preferred to the 512 one even for the moved picture.
  SDL_Texture* again = cache->add("back.svg", 256, texture(256, 256), facts);
  EXPECT_EQ(cache->part(again), nullptr) << "read whole in its place";
  EXPECT_EQ(cache->hasAtLeast("back.svg", 256, &moved), again);
}

TEST_F(TextureCacheTest, OpacityIsFoundFromThePixelsUnlessThePictureSays) {
  EXPECT_TRUE(cache->opaque(cache->add("solid.svg", 32, plain(32, 255))));
  EXPECT_FALSE(cache->opaque(cache->add("faded.svg", 32, plain(32, 128))));
  // The pixels are fully opaque, so a false answer can come only from the facts handed in.
  PictureFacts told;
  told.opaque = false;  // a prepared picture's header is taken at its word
  EXPECT_FALSE(cache->opaque(cache->add("told.svg", 32, plain(32, 255), told)));
  EXPECT_TRUE(cache->inPatches()) << "a software renderer";
  EXPECT_EQ(cache->add("none.svg", 32, SurfaceHandle()), nullptr) << "no pixels, no texture";
}

TEST_F(TextureCacheTest, ANewTextureTakesItsSizesPlaceAndAScenesChangeKeepsOnlyWhatItShows) {
  cache->add("a.svg", 32, plain(32, 255));
  // The first texture was opaque and this one has alpha 128, so an answer left over from the first
  // would show as true.
  SDL_Texture* again = cache->add("a.svg", 32, plain(32, 128));
  EXPECT_EQ(cache->hasAtLeast("a.svg", 32), again);
  EXPECT_FALSE(cache->opaque(again)) << "known from its own pixels, not the ones it replaced";
  SDL_Texture* kept = cache->add("b.svg", 32, plain(32, 255));
  cache->keepOnly({"b.svg"});
  EXPECT_EQ(cache->hasAtLeast("a.svg", 1), nullptr);
  EXPECT_EQ(cache->hasAtLeast("b.svg", 1), kept);
  EXPECT_TRUE(cache->opaque(kept));
}

TEST_F(TextureCacheTest, ThePlaceholderIsMadeOnce) {
  int asked = 0;
  // Counts how often the pixels are asked for: the second call must return the first texture
  // without running this.
  const auto pixels = [&] {
    ++asked;
    return plain(16, 255);
  };
  SDL_Texture* first = cache->placeholder(pixels);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache->placeholder(pixels), first);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(cache->made(), 0u) << "not one of the pictures' textures";
}

}  // namespace
}  // namespace farm
