#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace app::soak {

// Watches one count of a long run (live objects, running routines) sampled at regular moments
// (each game minute, each visit to the menu), and tells a count that keeps growing from one that
// only moves about. The peak of the first minutes (the warm-up: both scenes loaded, a game started
// and continued) is the baseline; a later sample above the baseline by more than the margin is
// growth without bound. A count that climbs slowly but steadily gets there in a long enough run,
// which is what the soak's length is for.
class GrowthWatch {
 public:
  // unit: what the samples are numbered in ("minute", "menu visit"), for the failure.
  // warmup: samples numbered below this only raise the baseline.
  // absoluteMargin, fractionMargin: a sample may lie max(absolute, fraction × baseline)
  // above the baseline.
  GrowthWatch(std::string name, std::string unit, double warmup, std::size_t absoluteMargin,
              double fractionMargin)
      : name_(std::move(name)),
        unit_(std::move(unit)),
        warmup_(warmup),
        absoluteMargin_(absoluteMargin),
        fractionMargin_(fractionMargin) {}

  // Takes sample number `at`. False (and the reason in failure()) once a sample after the
  // warm-up is above the limit; the first such sample is kept.
  bool Add(double at, std::size_t count) {
    peak_ = std::max(peak_, count);
    if (at < warmup_) {
      baseline_ = std::max(baseline_, count);
      return true;
    }
    if (count > Limit() && failure_.empty()) {
      failure_ = name_ + " grew to " + std::to_string(count) + " at " + unit_ + " " +
                 std::to_string(static_cast<long long>(at)) + ", above the limit of " +
                 std::to_string(Limit()) + " (the warm-up's peak was " + std::to_string(baseline_) +
                 ")";
    }
    return failure_.empty();
  }

  std::size_t Limit() const {
    const auto fraction =
        static_cast<std::size_t>(fractionMargin_ * static_cast<double>(baseline_));
    return baseline_ + std::max(absoluteMargin_, fraction);
  }
  std::size_t baseline() const { return baseline_; }
  std::size_t peak() const { return peak_; }
  const std::string& name() const { return name_; }
  // Empty while the count is bounded.
  const std::string& failure() const { return failure_; }

 private:
  std::string name_;
  std::string unit_;
  double warmup_;
  std::size_t absoluteMargin_;
  double fractionMargin_;
  std::size_t baseline_ = 0;
  std::size_t peak_ = 0;
  std::string failure_;
};

}  // namespace app::soak
