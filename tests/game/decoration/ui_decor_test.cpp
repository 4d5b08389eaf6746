// The interface decorations: the scrolling picture and the frame-rate display.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/decoration/frame_rate_display.h"
#include "game/decoration/frame_rate_meter.h"
#include "game/decoration/uv_scroller.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// The time scale is global, so it is put back to 1 for whichever test runs next, even if this one
// stops early.
class UiDecor : public testing_support::WorldTest {
 protected:
  ~UiDecor() override { engine::Time::timeScale(1); }
};

TEST_F(UiDecor, TheScrollingPictureWrapsAtItsPeriodEitherWay) {
  // The expected corner is speed times seconds, brought into the range from 0 up to the period.
  // For example, 0.25 * 3 = 0.75 less a period of 0.5 gives 0.25, and -0.1 * 3 = -0.3 plus 1 gives
  // 0.7. A period of 0 leaves that axis unwrapped, so 0.5 * 3 stays 1.5.
  struct Case {
    const char* what;
    engine::Vector2 speed, period;
    float seconds, timeScale;
    bool unscaled;
    float x, y;  // the uv rect's corner at the end
  } cases[] = {
      {"along", {0.1f, 0}, {1, 1}, 3, 1, true, 0.3f, 0},
      {"past the period, round to the start", {0.25f, 0}, {0.5f, 1}, 3, 1, true, 0.25f, 0},
      {"backwards stays inside the period", {-0.1f, 0}, {1, 1}, 3, 1, true, 0.7f, 0},
      {"both axes", {0.1f, 0.3f}, {1, 0.5f}, 2, 1, true, 0.2f, 0.1f},
      {"no period, no wrap", {0.5f, 0}, {0, 1}, 3, 1, true, 1.5f, 0},
      {"real time runs in a paused game", {0.1f, 0}, {1, 1}, 3, 0, true, 0.3f, 0},
      {"game time stops in it", {0.1f, 0}, {1, 1}, 3, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* go = Make("Ticker");
    engine::RawImage* image = go->AddComponent<engine::RawImage>();
    image->uvRect = {0, 0, 0.5f, 1};
    UvScroller* scroller = go->AddComponent<UvScroller>();
    scroller->speed = c.speed;
    scroller->period = c.period;
    scroller->unscaledTime = c.unscaled;
    engine::Time::timeScale(c.timeScale);
    StepSeconds(c.seconds);
    engine::Time::timeScale(1);
    // At the fastest speed here, 0.5 per second, a frame moves the corner by about 0.008, so the
    // tolerance forgives a frame or two of difference.
    EXPECT_NEAR(image->uvRect.x, c.x, 0.02f);
    EXPECT_NEAR(image->uvRect.y, c.y, 0.02f);
    EXPECT_GE(image->uvRect.x, 0);
    EXPECT_FLOAT_EQ(image->uvRect.width, 0.5f) << "only the corner moves";
    engine::DestroyImmediate(go);
  }
}

TEST_F(UiDecor, AScrollerWithoutAPictureSaysSoOnce) {
  log.Clear();
  Make("Bare")->AddComponent<UvScroller>();
  StepSeconds(1);
  EXPECT_EQ(log.Count("UvScroller: no RawImage on \"Bare\""), 1);
}

// The meter is handed its frame lengths directly, so it needs no world and no clock.
TEST(FrameRateMeterTest, TheRateOfTheLastFullWindow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // Runs last slightly longer than whole windows, so that rounding in the summed floats cannot
    // leave the last one open: 65 frames at 1/60 s are 1.08 s, two windows of 0.5 s. In the stall
    // case 9 * 0.05 + 0.55 = 1 s holds 10 frames, hence 10 fps and a single window, although twice
    // the window length has passed. Were the ten broken readings counted as frames, the last case
    // would read well above 60.
    std::vector<std::pair<int, float>> frames;  // runs of (count, seconds)
    int fps;
    int windows;  // completed
  } cases[] = {
      {"nothing yet", {}, 0, 0},
      {"not a full window", {{20, 1 / 60.0f}}, 0, 0},
      {"steady sixty", {{65, 1 / 60.0f}}, 60, 2},
      {"steady thirty", {{33, 1 / 30.0f}}, 30, 2},
      // The last window counts, not an average over all time.
      {"a slow start forgotten", {{6, 0.1f}, {65, 1 / 60.0f}}, 60, 3},
      {"a stall in the window", {{9, 0.05f}, {1, 0.55f}}, 10, 1},
      {"broken readings are no frames", {{5, -1}, {5, nan}, {31, 1 / 60.0f}}, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRateMeter meter(0.5f);
    int windows = 0;
    for (auto [count, seconds] : c.frames)
      for (int i = 0; i < count; ++i) windows += meter.AddFrame(seconds) ? 1 : 0;
    EXPECT_EQ(meter.framesPerSecond(), c.fps);
    EXPECT_EQ(windows, c.windows);
  }
}

TEST_F(UiDecor, TheDisplayShowsTheRateAndKeepsCountingInAPause) {
  engine::GameObject* go = Make("FrameRate");
  engine::Text* label = go->AddComponent<engine::Text>();
  go->AddComponent<FrameRateDisplay>();
  Step();
  EXPECT_EQ(label->text, "...") << "no number before a full count";
  StepSeconds(0.6);
  EXPECT_EQ(label->text, "60");
  // With the label emptied, a 60 seen after the pause must have been written during it, not left
  // over from before.
  label->text.clear();
  engine::Time::timeScale(0);  // the pause panel is open
  StepSeconds(0.6);
  EXPECT_EQ(label->text, "60");
  // Shown again after a while closed: a fresh count.
  go->SetActive(false);
  // A second spent hidden must not count towards a window.
  StepSeconds(1);
  go->SetActive(true);
  // No frame runs after SetActive, so the placeholder has to be back as part of switching the
  // object on.
  EXPECT_EQ(label->text, "...");
}

}  // namespace
}  // namespace game
