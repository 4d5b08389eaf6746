#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_layout.h"

namespace engine {
namespace {

constexpr Vector2 kReference{1920, 1080};

void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(r.xMin(), x0, 0.01f);
  EXPECT_NEAR(r.yMin(), y0, 0.01f);
  EXPECT_NEAR(r.xMax(), x1, 0.01f);
  EXPECT_NEAR(r.yMax(), y1, 0.01f);
}

ElementGeometry Screen(Vector2 size, float match) {
  float s = CanvasScaleFactor(CanvasScaleMode::ScaleWithScreenSize, size, kReference, match);
  return CanvasGeometry(size, s);
}

TEST(Layout, ScaleFactorFollowsTheMatchedSide) {
  struct Case {
    Vector2 screen;
    float match, expected;
  } cases[] = {
      {{1920, 1080}, 0.5f, 1},        // the reference itself
      {{1280, 720}, 0.5f, 2.0f / 3},  // same shape, smaller
      {{3840, 2160}, 0, 2},           // width-matched 4K
      {{2340, 1080}, 1, 1},           // a wide phone, height-matched: controls keep their size
      {{2340, 1080}, 0, 2340.0f / 1920},
      {{1920, 540}, 0.5f, 0.70710678f},  // half the height: the geometric mean of 1 and 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(
        CanvasScaleFactor(CanvasScaleMode::ScaleWithScreenSize, c.screen, kReference, c.match),
        c.expected, 1e-4f);
  }
  EXPECT_EQ(CanvasScaleFactor(CanvasScaleMode::ConstantPixelSize, {800, 600}, kReference, 0.5f, 2),
            2);
  EXPECT_EQ(CanvasScaleFactor(CanvasScaleMode::ScaleWithScreenSize, {0, 0}, kReference, 0.5f), 1);
}

// The same authored layout on the reference screen, on a smaller screen of the
// same shape and on a wide phone with the canvas matched to height.
TEST(Layout, AnchorsAndPivotsUnderTwoScreenSizes) {
  RectLayout cornerButton;  // pinned to the lower-right corner by its own lower-right corner
  cornerButton.anchorMin = cornerButton.anchorMax = {1, 0};
  cornerButton.pivot = {1, 0};
  cornerButton.anchoredPosition = {-50, 50};
  cornerButton.sizeDelta = {200, 100};

  RectLayout blocker;  // stretched over the whole screen
  blocker.anchorMin = {0, 0};
  blocker.anchorMax = {1, 1};
  blocker.sizeDelta = {0, 0};

  RectLayout topBar;  // hangs from the top centre
  topBar.anchorMin = topBar.anchorMax = {0.5f, 1};
  topBar.pivot = {0.5f, 1};
  topBar.anchoredPosition = {0, -20};
  topBar.sizeDelta = {400, 80};

  ElementGeometry ref = Screen({1920, 1080}, 0.5f);
  ExpectRect(LayoutChild(ref, cornerButton).ScreenBounds(), 1670, 50, 1870, 150, "corner 1080p");
  ExpectRect(LayoutChild(ref, blocker).ScreenBounds(), 0, 0, 1920, 1080, "blocker 1080p");
  ExpectRect(LayoutChild(ref, topBar).ScreenBounds(), 760, 980, 1160, 1060, "top bar 1080p");

  ElementGeometry small = Screen({1280, 720}, 0.5f);
  ExpectRect(LayoutChild(small, cornerButton).ScreenBounds(), 1113.333f, 33.333f, 1246.667f, 100,
             "corner 720p");
  ExpectRect(LayoutChild(small, blocker).ScreenBounds(), 0, 0, 1280, 720, "blocker 720p");
  ExpectRect(LayoutChild(small, topBar).ScreenBounds(), 506.667f, 653.333f, 773.333f, 706.667f,
             "top bar 720p");

  ElementGeometry wide = Screen({2340, 1080}, 1);
  ExpectRect(LayoutChild(wide, cornerButton).ScreenBounds(), 2090, 50, 2290, 150, "corner wide");
  ExpectRect(LayoutChild(wide, blocker).ScreenBounds(), 0, 0, 2340, 1080, "blocker wide");
  ExpectRect(LayoutChild(wide, topBar).ScreenBounds(), 970, 980, 1370, 1060, "top bar wide");
}

TEST(Layout, ChildrenLayOutInsideTheirParent) {
  ElementGeometry screen = Screen({1920, 1080}, 0.5f);
  RectLayout panel;  // stretched with a 100-unit margin all round
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-200, -200};
  RectLayout closeBtn;  // in the panel's upper-left corner
  closeBtn.anchorMin = closeBtn.anchorMax = {0, 1};
  closeBtn.pivot = {0, 1};
  closeBtn.anchoredPosition = {10, -10};
  closeBtn.sizeDelta = {60, 60};
  ElementGeometry p = LayoutChild(screen, panel);
  ExpectRect(p.ScreenBounds(), 100, 100, 1820, 980, "panel");
  ExpectRect(LayoutChild(p, closeBtn).ScreenBounds(), 110, 910, 170, 970, "close button");
  // A parent scaled by one half about its centre takes its children with it.
  ElementGeometry half = LayoutChild(screen, panel, 0, {0.5f, 0.5f});
  ExpectRect(LayoutChild(half, closeBtn).ScreenBounds(), 535, 725, 565, 755, "in a halved panel");
}

TEST(Layout, RotationAndScaleTurnAboutThePivot) {
  ElementGeometry screen = CanvasGeometry({1000, 1000}, 1);
  RectLayout bar;  // a long thin bar centred on the screen
  bar.sizeDelta = {200, 20};
  ElementGeometry flat = LayoutChild(screen, bar);
  ElementGeometry upright = LayoutChild(screen, bar, 90);
  Vector2 c{500, 500};
  EXPECT_TRUE(flat.ContainsScreenPoint(c + Vector2{90, 0}));
  EXPECT_FALSE(flat.ContainsScreenPoint(c + Vector2{0, 90}));
  EXPECT_FALSE(upright.ContainsScreenPoint(c + Vector2{90, 0}));
  EXPECT_TRUE(upright.ContainsScreenPoint(c + Vector2{0, 90}));
  ExpectRect(upright.ScreenBounds(), 490, 400, 510, 600, "upright bounds");
  // Corners go lower-left, upper-left, upper-right, lower-right in the bar's own frame.
  ScreenQuad q = upright.ScreenCorners();
  EXPECT_NEAR(q[0].x, 510, 1e-3f);
  EXPECT_NEAR(q[0].y, 400, 1e-3f);

  RectLayout pivoted = bar;  // turning about its left end instead of its centre
  pivoted.pivot = {0, 0.5f};
  ExpectRect(LayoutChild(screen, pivoted, 90).ScreenBounds(), 490, 500, 510, 700, "left pivot");

  // A panel scaled to nothing (hidden until it opens) is not under any point.
  ElementGeometry gone = LayoutChild(screen, bar, 0, {0, 0});
  EXPECT_FALSE(gone.ContainsScreenPoint(c));
}

TEST(Layout, ScreenPointPlacementRoundTrips) {
  ElementGeometry screen = Screen({1280, 720}, 0.5f);
  RectLayout panel;
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-300, -100};
  ElementGeometry p = LayoutChild(screen, panel, 30, {1.5f, 1.5f});
  RectLayout marker;
  marker.anchorMin = marker.anchorMax = {0.2f, 0.7f};
  marker.pivot = {0.5f, 0};
  marker.sizeDelta = {32, 32};
  for (Vector2 target : {Vector2{640, 360}, Vector2{10, 700}, Vector2{1270, 5}}) {
    marker.anchoredPosition = AnchoredPositionForScreenPoint(p, marker, target);
    Vector2 got = LayoutChild(p, marker).PivotOnScreen();
    EXPECT_NEAR(got.x, target.x, 1e-2f);
    EXPECT_NEAR(got.y, target.y, 1e-2f);
  }
}

}  // namespace
}  // namespace engine
