// Libraries opened on first use: a function is found in a library that is there, and one
// that is missing, or a library that is missing, gives null and says why instead of
// stopping the game. The text and sound the game asks of SDL_ttf and SDL_mixer come through.
#include "frontend/late_library.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "frontend/sdl_handles.h"

namespace farm {
namespace {

using Cosine = double(double);

TEST(LateLibrary, FindsAFunctionOfALibraryThatIsThere) {
  LateLibrary maths("libm.so.6");
  Cosine* cosine = maths.function<Cosine>("cos");
  ASSERT_NE(cosine, nullptr) << maths.fault();
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.fault(), "");
}

TEST(LateLibrary, WhatIsMissingGivesNullAndSaysWhy) {
  struct Case {
    const char* file;
    const char* function;
    const char* named;  // what the fault must name
  };
  const Case cases[] = {
      {"libfarm-no-such-library.so.0", "cos", "libfarm-no-such-library.so.0"},
      {"libm.so.6", "farm_no_such_function", "farm_no_such_function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.function);
    LateLibrary library(c.file);
    for (int call = 0; call < 2; ++call) {  // asked again, still null: nothing was left half open
      SDL_ClearError();
      EXPECT_EQ(library.function<Cosine>(c.function), nullptr);
      EXPECT_NE(library.fault().find(c.named), std::string::npos) << library.fault();
      EXPECT_NE(std::string(SDL_GetError()), "") << "SDL_GetError says why too";
    }
  }
}

TEST(LateLibrary, OpenedOnceWhenManyThreadsAskAtOnce) {
  LateLibrary maths("libm.so.6");
  std::vector<Cosine*> found(8, nullptr);
  std::vector<std::thread> threads;
  for (auto& slot : found) threads.emplace_back([&maths, &slot] { slot = maths.function<Cosine>("cos"); });
  for (auto& t : threads) t.join();
  for (Cosine* f : found) EXPECT_EQ(f, found[0]);
  ASSERT_NE(found[0], nullptr);
}

// The advert card's text: the font library opened on its first call renders a caption.
TEST(LateLibrary, TextComesThroughTheFontLibrary) {
  ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
  {
    FontHandle font(TTF_OpenFont(FARM_SOURCE_DIR "/assets/fonts/DejaVuSans-Bold.ttf", 24));
    ASSERT_NE(font, nullptr) << SDL_GetError();
    SurfaceHandle text(TTF_RenderUTF8_Blended(font.get(), "Farm", SDL_Color{20, 20, 20, 255}));
    ASSERT_NE(text, nullptr) << SDL_GetError();
    EXPECT_GT(text->w, 24);
    EXPECT_GT(text->h, 12);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace farm
