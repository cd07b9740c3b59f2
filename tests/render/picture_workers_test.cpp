// The worker threads that make pictures' pixels off the frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "frontend/picture_workers.h"
#include "frontend/sdl_handles.h"
#include "frontend/renderer_choice.h"

namespace farm {
namespace {

// Submits jobs to PictureWorkers and checks what comes back: a finished picture, a dropped job's
// error, or a quick shutdown. Each result, surface or exception, is read from the future submit
// returns. pixels makes a square whose side marks the job that made it. The dropping and shutdown
// tests use a single worker, so a slow first job keeps the later ones queued.
SurfaceHandle pixels(int side) {
  return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
}

TEST(PictureWorkers, MakeEveryJobTheyAreGiven) {
  PictureWorkers workers(3);
  std::vector<std::future<SurfaceHandle>> results;
  for (int side = 1; side <= 20; ++side) results.push_back(workers.submit([side] { return pixels(side); }));
  for (int side = 1; side <= 20; ++side) {
    // Futures are read in order of submission, so width 7 must come from the seventh job whichever
    // worker finished first.
    SurfaceHandle s = results[std::size_t(side - 1)].get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, side);
  }
}

TEST(PictureWorkers, ADroppedJobNeverRunsAndItsFutureSaysSo) {
  PictureWorkers workers(1);
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  auto busy = workers.submit([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++ran;
    return pixels(1);
  });
  auto dropped = workers.submit([&] {
    ++ran;
    return pixels(2);
  });
  // The one worker is busy with the first job, so the second is still queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Dropping must come before release, or the worker could go on to the second job.
  workers.dropQueued();
  release = true;
  EXPECT_TRUE(busy.get());
  EXPECT_THROW(dropped.get(), std::future_error);
  EXPECT_EQ(ran, 1);
}

TEST(PictureWorkers, GoingAwayWithQueuedJobsDoesNotWaitForThem) {
  // Declared outside the inner block, so the counter outlives the workers whose jobs write to it.
  std::atomic<int> ran{0};
  {
    PictureWorkers workers(1);
    for (int i = 0; i < 50; ++i)
      workers.submit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ran;
        return SurfaceHandle();
      });
  }
  // Run in full, 50 jobs of 20 ms on one worker would take a second and leave ran at 50.
  EXPECT_LT(ran, 5) << "the queued jobs were dropped, only the running one finished";
}

TEST(RendererChoice, NamesAndResolution) {
  EXPECT_EQ(parseRendererChoice("auto"), RendererChoice::Automatic);
  EXPECT_EQ(parseRendererChoice("gpu"), RendererChoice::Gpu);
  EXPECT_EQ(parseRendererChoice("software"), RendererChoice::Software);
  EXPECT_FALSE(parseRendererChoice("Software").has_value());
  EXPECT_EQ(resolve(RendererChoice::Gpu), RendererChoice::Gpu);
  EXPECT_EQ(resolve(RendererChoice::Software), RendererChoice::Software);
  EXPECT_EQ(resolve(RendererChoice::Automatic), gpuPresent() ? RendererChoice::Gpu : RendererChoice::Software);
}

}  // namespace
}  // namespace farm
