#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace farm {

// A few threads that make pictures' pixels (reading prepared pictures,
// rasterising SVGs) while the main thread plays and draws. Only the main thread
// turns the pixels into textures: it alone may touch the renderer. A job still
// queued when its future is dropped runs to no one's use, and nobody waits for it.
class PictureWorkers {
 public:
  explicit PictureWorkers(unsigned threads);
  ~PictureWorkers();  // drops the queued jobs and waits for the running ones
  PictureWorkers(const PictureWorkers&) = delete;
  PictureWorkers& operator=(const PictureWorkers&) = delete;

  // The job's result, when it has run; a broken promise if it was dropped first.
  template <class Job>
  std::future<std::invoke_result_t<Job&>> submit(Job job) {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job&>()>>(std::move(job));
    auto result = task->get_future();
    enqueue([task] { (*task)(); });
    return result;
  }
  // Drops every job not yet started (a scene change: its pictures are not wanted).
  void dropQueued();

  // As many as the machine has cores to spare, at least one, at most four.
  static unsigned defaultThreads();

 private:
  void enqueue(std::function<void()> run);
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace farm
