#include <gtest/gtest.h>

#include "engine/core/debug_draw.h"
#include "engine/render/render_service.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class OverlayTest : public testing_support::WorldTest {
 protected:
  RenderService& render() { return world.GetService<RenderService>(); }
};

TEST_F(OverlayTest, TheFrameShowsTheSinksLinesOnlyWhileTheOverlayIsOpen) {
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::green());
  EXPECT_TRUE(render().BuildFrame(320, 200).debugLines.empty());
  render().overlayVisible(true);
  EXPECT_TRUE(DebugDraw::visible());
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::green(), 0, false);
  RenderFrame frame = render().BuildFrame(320, 200);
  ASSERT_EQ(frame.debugLines.size(), 1u);
  EXPECT_EQ(frame.debugLines[0].color, Color::green());
  EXPECT_FALSE(frame.debugLines[0].depthTest);
  // Drawn once and this frame's only: gone after the frame ends.
  Step();
  EXPECT_TRUE(render().BuildFrame(320, 200).debugLines.empty());
  render().overlayVisible(false);
  EXPECT_FALSE(world.GetService<DebugDrawSink>().visible());
}

}  // namespace
