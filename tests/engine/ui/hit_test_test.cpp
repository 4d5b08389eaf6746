#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

std::string Hit(UiService& ui, Vector2 p) {
  Graphic* g = ui.Raycast(p);
  return g ? g->gameObject().name() : "nothing";
}

TEST_F(UiTest, TheTopmostRaycastTargetIsHit) {
  GameObject* canvas = MakeCanvas();
  Image* panel = ImageAt("Panel", canvas, 0, 0, 1000, 1000);
  ImageAt("Badge", &panel->gameObject(), 100, 100, 200, 200);  // a child draws over its parent
  ImageAt("Later", canvas, 250, 250, 200, 200);                // a later sibling over both
  Image* glass = ImageAt("Glass", canvas, 0, 0, 1000, 1000);   // a see-through decoration on top
  glass->raycastTarget = false;
  GameObject* overlay = MakeCanvas("Overlay", 1);  // a higher canvas over everything
  ImageAt("Popup", overlay, 900, 900, 200, 200);
  GameObject* under = MakeCanvas("Under", -1);
  ImageAt("Backdrop", under, 0, 0, 1920, 1080);
  Step();

  struct Case {
    Vector2 point;
    const char* hit;
  } cases[] = {
      {{50, 50}, "Panel"},       {{150, 150}, "Badge"},
      {{275, 275}, "Later"},     {{950, 950}, "Popup"},
      {{1500, 500}, "Backdrop"}, {{1000, 1000}, "Popup"},  // edges belong to the element
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(ui(), c.point), c.hit) << c.point.x << "," << c.point.y;

  // What is switched off is not there for pointers.
  glass->raycastTarget = true;
  EXPECT_EQ(Hit(ui(), {150, 150}), "Glass");
  glass->enabled(false);
  EXPECT_EQ(Hit(ui(), {150, 150}), "Badge");
  GameObject::Find("Later")->SetActive(false);
  EXPECT_EQ(Hit(ui(), {275, 275}), "Badge");
  under->GetComponent<Canvas>()->enabled(false);
  EXPECT_EQ(Hit(ui(), {1500, 500}), "nothing");

  auto all = ui().RaycastAll({150, 150});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->gameObject().name(), "Badge");
  EXPECT_EQ(all[1]->gameObject().name(), "Panel");
}

TEST_F(UiTest, RotatedScaledAndMaskedElementsAreHitWhereTheyShow) {
  GameObject* canvas = MakeCanvas();
  // A long thin bar centred at (500, 500), stood upright.
  GameObject* bar = Element("Bar", canvas, 400, 490, 200, 20);
  bar->AddComponent<Image>();
  RectTransformOf(*bar).pivot = {0.5f, 0.5f};
  RectTransformOf(*bar).anchoredPosition = {500, 500};
  bar->transform().localRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(Hit(ui(), {500, 590}), "Bar");
  EXPECT_EQ(Hit(ui(), {590, 500}), "nothing");

  // A panel scaled to nothing (closed) catches no taps.
  Image* panel = ImageAt("Panel", canvas, 1000, 0, 500, 500);
  EXPECT_EQ(Hit(ui(), {1200, 200}), "Panel");
  panel->transform().localScale({0, 0, 1});
  EXPECT_EQ(Hit(ui(), {1200, 200}), "nothing");

  // A mask cuts its children to its rectangle, and hides them from taps
  // when its own picture is faded out.
  Image* mask = ImageAt("Mask", canvas, 0, 0, 300, 300);
  mask->gameObject().AddComponent<Mask>();
  ImageAt("Wide", &mask->gameObject(), 200, 0, 300, 100);  // hangs out of the mask
  EXPECT_EQ(Hit(ui(), {250, 50}), "Wide");
  EXPECT_EQ(Hit(ui(), {400, 50}), "nothing");
  mask->color.a = 0;
  EXPECT_EQ(Hit(ui(), {250, 50}), "Mask");
}

TEST_F(UiTest, ARotatedMaskCutsTapsAtItsOwnEdgesNotItsBoundingBox) {
  GameObject* canvas = MakeCanvas();
  // A 200 x 200 mask centred at (500, 500), turned 45 degrees: a diamond whose
  // upright bounding box reaches 141 pixels out from the centre.
  Image* mask = ImageAt("Diamond", canvas, 0, 0, 200, 200);
  mask->gameObject().AddComponent<Mask>();
  RectTransform& rt = RectTransformOf(mask->gameObject());
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {500, 500};
  mask->transform().localRotation(Quaternion::Euler(0, 0, 45));
  mask->raycastTarget = false;  // only the child shows through the mask
  // A child far larger than the mask, covering the whole box around it.
  ImageAt("Fill", &mask->gameObject(), -400, -400, 1000, 1000);
  Step();

  struct Case {
    Vector2 point;
    const char* hit;
  } cases[] = {
      {{500, 500}, "Fill"},     // the centre
      {{500, 630}, "Fill"},     // near the top corner, inside the diamond
      {{630, 500}, "Fill"},     // near the right corner
      {{620, 620}, "nothing"},  // inside the bounding box, outside the diamond
      {{380, 380}, "nothing"},  // the opposite corner of the box
      {{380, 620}, "nothing"}, {{650, 500}, "nothing"},  // beyond the diamond and its box
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(ui(), c.point), c.hit) << c.point.x << "," << c.point.y;

  // Nested masks cut by every one of them: an upright inner mask reaching
  // beyond the diamond still stops at the diamond's edge.
  Image* inner = ImageAt("Inner", &mask->gameObject(), 0, 0, 300, 300);
  inner->gameObject().AddComponent<Mask>();
  inner->raycastTarget = false;
  RectTransform& innerRt = RectTransformOf(inner->gameObject());
  innerRt.anchorMin = innerRt.anchorMax = innerRt.pivot = {0.5f, 0.5f};
  innerRt.anchoredPosition = {0, 0};
  inner->transform().localRotation(Quaternion::Euler(0, 0, -45));
  ImageAt("Deep", &inner->gameObject(), -400, -400, 1000, 1000);
  Step();
  EXPECT_EQ(Hit(ui(), {500, 630}), "Deep");
  EXPECT_EQ(Hit(ui(), {620, 620}), "nothing");
}

TEST_F(UiTest, ATapGoesUpToTheFirstHandlerOrIsSwallowed) {
  GameObject* canvas = MakeCanvas();
  Button* jump = ButtonAt("JumpBtn", canvas, 100, 100);
  // The button's label lies over it and is itself a raycast target.
  GameObject* label = Element("Label", &jump->gameObject(), 0, 0, 100, 100);
  label->AddComponent<Text>()->raycastTarget = true;
  Step();
  Tap({150, 150});
  EXPECT_EQ(TakeEvents(),
            (std::vector<std::string>{"JumpBtn down", "JumpBtn up", "JumpBtn click"}));

  // A full-screen blocker has no handler of its own: the tap ends there.
  ImageAt("BlockControlImage", canvas, 0, 0, 1920, 1080);
  Tap({150, 150});
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
