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
  if (frame > 1)
    timeFrame();
  else
    lastCpu_ = threadCpuSeconds();
  if (changing_) changeEnds_ = true;
  if (frame % tourFrames_ != 0) return true;
  reportScene();
  if (next_ == scenes::kAll.size()) return false;
  game_.platform().scenes.loadScene(scenes::kAll[next_++]);
  changing_ = true;
  changeEnds_ = false;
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
  if (!tourFrames_) return;
  timeFrame();
  ++heldFrames_;
}

void WindowMeasures::frameBegins() { began_ = std::chrono::steady_clock::now(); }

// The first frame of the run pays for opening the window: it is the start-up measure's.
void WindowMeasures::frameDone() {
  const auto now = std::chrono::steady_clock::now();
  if (!tourFrames_ || ++framesDone_ == 1) {
    lastDone_ = now;
    return;
  }
  const double wall = std::chrono::duration<double>(now - began_).count();
  double& worst = changing_ ? worstChangeWall_ : worstWall_;
  worst = std::max(worst, wall);
  longestGap_ = std::max(longestGap_, std::chrono::duration<double>(now - lastDone_).count());
  lastDone_ = now;
  if (changeEnds_) changing_ = changeEnds_ = false;
}

void WindowMeasures::timeFrame() {
  const double cpu = threadCpuSeconds();
  worstCpu_ = std::max(worstCpu_, cpu - lastCpu_);
  lastCpu_ = cpu;
}

void WindowMeasures::reportScene() {
  if (next_ > 0) {
    char line[240];
    std::snprintf(line, sizeof line,
                  "tour: %s: slowest frame %.2f ms of CPU; wall %.2f ms at the change (%d frames held), %.2f ms after",
                  game_.scene().name().c_str(), worstCpu_ * 1000.0, worstChangeWall_ * 1000.0, heldFrames_,
                  worstWall_ * 1000.0);
    out_ << line << std::endl;
  }
  if (next_ == scenes::kAll.size()) {
    char line[120];
    std::snprintf(line, sizeof line, "tour: longest wait between two frames after the first %.2f ms",
                  longestGap_ * 1000.0);
    out_ << line << std::endl;
  }
  worstCpu_ = worstWall_ = worstChangeWall_ = 0;
  heldFrames_ = 0;
}

}  // namespace farm
