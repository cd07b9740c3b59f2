#include "app/window_measures.h"

#include <algorithm>
#include <ctime>

#include "shell/scene_catalogue.h"

namespace farm {

namespace {

// CPU time of the calling thread: what a frame costs the game, whatever the
// display's own threads do meanwhile.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

WindowMeasures::WindowMeasures(Game& game, std::ostream& out, bool timeFirstFrame, int tourFrames)
    : game_(game), out_(out), timeFirstFrame_(timeFirstFrame), tourFrames_(tourFrames), lastCpu_(threadCpuSeconds()) {}

bool WindowMeasures::afterPresent(int frame) {
  if (frame == 1 && timeFirstFrame_) {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    out_ << "first frame presented at " << std::chrono::duration<double>(since).count() << std::endl;
  }
  if (!tourFrames_) return true;
  // The first frame of the run pays for opening the window; it is the start-up measure's.
  if (frame > 1) timeFrame();
  else lastCpu_ = threadCpuSeconds();
  if (frame % tourFrames_ != 0) return true;
  reportScene();
  if (next_ == scenes::kAll.size()) return false;
  game_.platform().scenes.loadScene(scenes::kAll[next_++]);
  return true;
}

void WindowMeasures::afterHeldFrame() {
  if (tourFrames_) timeFrame();
}

void WindowMeasures::timeFrame() {
  const double cpu = threadCpuSeconds();
  worstCpu_ = std::max(worstCpu_, cpu - lastCpu_);
  lastCpu_ = cpu;
}

void WindowMeasures::reportScene() {
  if (next_ > 0)
    out_ << "tour: " << game_.scene().name() << ": slowest frame " << worstCpu_ * 1000.0 << " ms of CPU" << std::endl;
  worstCpu_ = 0;
}

}  // namespace farm
