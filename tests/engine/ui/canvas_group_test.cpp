// A canvas group fades its element and everything below it together, and
// leaves taps alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

// The drawn alpha of the item of the object named `name`, or -1 if it is not drawn.
float DrawnAlpha(UiService& ui, const std::string& name) {
  // The draw lists are rebuilt on each call, so a changed alpha shows up without a Step in
  // between. The first item with a matching name decides the result.
  for (const CanvasDrawList& list : ui.BuildDrawLists())
    for (const UiDrawItem& item : list.items)
      if (item.graphic && item.graphic->gameObject().name() == name) return item.color.a;
  // Lies outside the range of a drawn alpha, so a hidden element cannot be mistaken for a faint
  // one.
  return -1;
}

TEST_F(UiTest, ACanvasGroupMultipliesTheAlphaOfEverythingBelowIt) {
  GameObject* canvas = MakeCanvas();
  Image* panel = ImageAt("Panel", canvas, 0, 0, 800, 800);
  panel->color.a = 0.5f;
  Image* icon = ImageAt("Icon", &panel->gameObject(), 10, 10, 100, 100);
  icon->color.a = 0.8f;
  // Keeps its own alpha of 1, so its drawn alpha is the product of the two groups alone.
  ImageAt("Badge", &icon->gameObject(), 0, 0, 20, 20);
  ImageAt("Outside", canvas, 900, 0, 100, 100);
  CanvasGroup* outer = panel->gameObject().AddComponent<CanvasGroup>();
  CanvasGroup* inner = icon->gameObject().AddComponent<CanvasGroup>();
  Step();

  struct Case {
    const char* what;
    float outerAlpha, innerAlpha;
    bool outerEnabled;
    float panel, icon, badge;  // expected drawn alphas
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With both groups at 0.5 the panel gets 0.5 * 0.5 = 0.25, as the inner group is below it. The
  // icon gets 0.8 * 0.5 * 0.5 = 0.2 and the badge 1 * 0.5 * 0.5 = 0.25. An expected -1 means the
  // item is missing from the draw lists.
  const Case cases[] = {
      {"both groups at full", 1, 1, true, 0.5f, 0.8f, 1},
      {"the outer group on its own object and below", 0.5f, 1, true, 0.25f, 0.4f, 0.5f},
      {"nested groups multiply", 0.5f, 0.5f, true, 0.25f, 0.2f, 0.25f},
      {"above 1 reads as 1", 3, 1, true, 0.5f, 0.8f, 1},
      {"below 0 hides the group", -1, 1, true, -1, -1, -1},
      {"not a number hides the group", nan, 1, true, -1, -1, -1},
      {"a disabled group fades nothing", 0.3f, 1, false, 0.5f, 0.8f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both alphas and the enabled flag are set again for each case, so nothing carries over from
    // the one before.
    outer->alpha = c.outerAlpha;
    inner->alpha = c.innerAlpha;
    outer->enabled(c.outerEnabled);
    EXPECT_NEAR(DrawnAlpha(ui(), "Panel"), c.panel, 1e-6);
    EXPECT_NEAR(DrawnAlpha(ui(), "Icon"), c.icon, 1e-6);
    EXPECT_NEAR(DrawnAlpha(ui(), "Badge"), c.badge, 1e-6);
    EXPECT_FLOAT_EQ(DrawnAlpha(ui(), "Outside"), 1) << "a sibling is not in the group";
  }
}

TEST_F(UiTest, AFadedCanvasGroupStillTakesTaps) {
  GameObject* canvas = MakeCanvas();
  GameObject* group = Element("Group", canvas, 0, 0, 1920, 1080);
  // The group spans the whole 1920 by 1080 area and sits above the button in the tree, so a tap on
  // the button also falls inside the group.
  group->AddComponent<CanvasGroup>()->alpha = 0.3f;
  ButtonAt("Btn", group, 100, 100);
  Step();
  Tap({150, 150});
  EXPECT_EQ(events, (std::vector<std::string>{"Btn down", "Btn up", "Btn click"}));
  EXPECT_NEAR(DrawnAlpha(ui(), "Btn"), 0.3f, 1e-6);
}

}  // namespace
}  // namespace engine
