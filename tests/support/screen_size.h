#pragma once

#include "engine/core/application.h"

namespace testing_support {

// Sets the screen's size for one test and gives the old one back after, so a
// test that lays out or projects for its own screen leaves the next test the
// screen it expects.
class ScreenSize {
 public:
  ScreenSize(int width, int height)
      : oldWidth_(engine::Screen::width()), oldHeight_(engine::Screen::height()) {
    engine::Screen::SetSize(width, height);
  }
  ~ScreenSize() { engine::Screen::SetSize(oldWidth_, oldHeight_); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;

 private:
  int oldWidth_, oldHeight_;
};

}  // namespace testing_support
