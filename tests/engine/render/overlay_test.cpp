#include <gtest/gtest.h>

#include "engine/core/debug_draw.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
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

// A label adds its backing box and one quad per glyph to the interface, where the camera sees it.
TEST_F(OverlayTest, LabelsStandWhereTheCameraSeesTheirPointAndNotBehindIt) {
  GameObject* eye = Make("Camera");
  eye->AddComponent<Camera>();  // at the origin, looking along +z
  render().overlayVisible(true);
  struct Case {
    Vector3 at;
    bool shown;
  };
  for (Case c : {Case{{0, 0, 5}, true}, Case{{0, 0, -5}, false}}) {
    SCOPED_TRACE(c.shown ? "in front" : "behind");
    const size_t bare = render().BuildFrame(320, 200).ui.indices().size();
    DebugDraw::Label(c.at, "Wait");
    const size_t withLabel = render().BuildFrame(320, 200).ui.indices().size();
    // Four letters and the box behind them, two triangles each.
    EXPECT_EQ(withLabel - bare, c.shown ? 5u * 6u : 0u);
    Step();
  }
}

}  // namespace
