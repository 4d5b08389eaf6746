#pragma once

// Small controllers and timelines written inline, so each test shows the data it runs on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator_controller_loader.h"
#include "engine/anim/timeline_loader.h"

namespace anim_test {

inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& json) {
  auto c = engine::ParseAnimatorController(json, "test.json");
  EXPECT_TRUE(c) << c.error().Text();
  return c ? *c : nullptr;
}

inline std::shared_ptr<engine::TimelineAsset> Timeline(const std::string& json) {
  auto t = engine::ParseTimeline(json, "test.json");
  EXPECT_TRUE(t) << t.error().Text();
  return t ? *t : nullptr;
}

}  // namespace anim_test
