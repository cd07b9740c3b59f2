#include "app/window_measures.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "shell/scene_catalogue.h"

namespace farm {

namespace {

// Set before main runs, so the start-up measure counts the game's own set-up too.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// CPU time of the calling thread: what a frame costs the game, whatever the
// display's own threads do meanwhile.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Since the program started: its static initialisers run once the loader has mapped the libraries.
double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
}

}  // namespace

WindowMeasures::WindowMeasures(Game& game, std::ostream& out, bool timeFirstFrame, int tourFrames)
    : game_(game), out_(out), timeFirstFrame_(timeFirstFrame), tourFrames_(tourFrames), lastCpu_(threadCpuSeconds()) {}

bool WindowMeasures::afterPresent(int frame) {
  if (timeFirstFrame_) timeStart(frame);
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

// The first frame to a tenth of a millisecond since the start, and the steady clock in whole
// microseconds for a caller that started the program; then the wait for the second frame.
void WindowMeasures::timeStart(int frame) {
  const auto now = std::chrono::steady_clock::now();
  char line[160];
  if (frame == 1) {
    firstShown_ = now;
    std::snprintf(line, sizeof line, "first frame presented %.1f ms after the start (steady clock %.6f s)",
                  millisecondsSinceStart(), std::chrono::duration<double>(now.time_since_epoch()).count());
    out_ << line << std::endl;
  } else if (frame == 2) {
    std::snprintf(line, sizeof line, "second frame %.1f ms after the first",
                  std::chrono::duration<double, std::milli>(now - firstShown_).count());
    out_ << line << std::endl;
  }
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
