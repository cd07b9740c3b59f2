#include "frontend/picture_workers.h"

#include <algorithm>

#include <SDL.h>

namespace farm {

PictureWorkers::PictureWorkers(unsigned threads) {
  // SDL finds the CPU's features lazily, on first use, without a lock: a worker's
  // first surface and the audio thread's first conversion racing for it can leave
  // SSE2 unseen, and then SDL has no converter for the music. Found here first.
  SDL_HasSSE2();
  SDL_SIMDGetAlignment();
#ifdef __EMSCRIPTEN__
  // The web build has no threads: submit does each job itself.
  (void)threads;
#else
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { work(); });
#endif
}

PictureWorkers::~PictureWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

unsigned PictureWorkers::defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

void PictureWorkers::enqueue(std::function<void()> run) {
#ifdef __EMSCRIPTEN__
  run();
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(run));
  }
  wake_.notify_one();
}

void PictureWorkers::dropQueued() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void PictureWorkers::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace farm
