#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace farm {

// The last few lines of something that happens for as long as the game runs, oldest first:
// enough for a test to read between two looks, while a game left on for hours keeps no more.
class RecentRecord {
 public:
  explicit RecentRecord(std::size_t kept) : kept_(kept) {}

  void add(std::string line) {
    if (kept_ == 0) return;
    if (lines_.size() == kept_) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::size_t kept_;
  std::vector<std::string> lines_;
};

}  // namespace farm
