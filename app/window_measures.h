#pragma once
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "engine/core/game.h"

namespace farm {

// The start-up and play measures of bench/startup: the moment the first frame
// shows and how long the second keeps it waiting (--time-first-frame), and a walk
// through all nine scenes in one window (--tour FRAMES) that reports the slowest
// frame of each scene, in CPU of the main thread and in wall time, the frames that change
// scenes apart, and the longest gap between two frames after the first.
class WindowMeasures {
 public:
  WindowMeasures(Game& game, std::ostream& out, bool timeFirstFrame, int tourFrames);

  // After each presented frame, counting from 1; false once the tour is over.
  bool afterPresent(int frame);
  // After each frame that presented nothing (a new scene making its pictures): still a frame.
  void afterHeldFrame();
  // As each frame starts, and once its work is done (its present and what follows it).
  void frameBegins();
  void frameDone();

 private:
  void reportScene();
  void timeFrame();
  void timeStart(int frame);

  Game& game_;
  std::ostream& out_;
  bool timeFirstFrame_;
  int tourFrames_;
  std::size_t next_ = 0;
  double lastCpu_ = 0;
  double worstCpu_ = 0;  // of the scene shown now, its first frame included
  std::string scene_;
  std::chrono::steady_clock::time_point firstShown_;
  // Wall time, in seconds. A change runs from the frame that loads a scene up to and with the
  // first that shows it.
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point lastDone_;
  int framesDone_ = 0;
  bool changing_ = false;
  bool changeEnds_ = false;
  int heldFrames_ = 0;
  double worstWall_ = 0;
  double worstChangeWall_ = 0;
  double longestGap_ = 0;
};


}  // namespace farm
