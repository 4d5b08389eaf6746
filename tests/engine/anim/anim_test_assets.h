#pragma once

// Small controllers and timelines written inline, so each test shows the data it runs on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator_controller_loader.h"
#include "engine/anim/timeline_loader.h"

namespace anim_test {

inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& json) {
  std::string error;
  auto c = engine::ParseAnimatorController(json, "test.json", error);
  EXPECT_TRUE(c) << error;
  return c;
}

inline std::shared_ptr<engine::TimelineAsset> Timeline(const std::string& json) {
  std::string error;
  auto t = engine::ParseTimeline(json, "test.json", error);
  EXPECT_TRUE(t) << error;
  return t;
}

}  // namespace anim_test
