#pragma once
// Problems to tell a user, at most a screenful: past that only how many more there were, so
// a file of bad lines (or a run failing every tick) cannot flood a terminal nor fill memory.
#include <cstddef>
#include <string>
#include <vector>

namespace plat {

class BoundedReport {
 public:
  static constexpr std::size_t kShown = 20;
  void add(std::string line) {
    if (shown_.size() < kShown) shown_.push_back(std::move(line));
    ++total_;
  }
  std::size_t total() const { return total_; }
  bool empty() const { return total_ == 0; }
  // The lines kept, and then "and N more" (after `tail`) when some were left out.
  std::vector<std::string> lines(const std::string& tail = "") const {
    std::vector<std::string> out = shown_;
    if (total_ > shown_.size()) out.push_back(tail + "and " + std::to_string(total_ - shown_.size()) + " more");
    return out;
  }

 private:
  std::vector<std::string> shown_;
  std::size_t total_ = 0;
};

}  // namespace plat
