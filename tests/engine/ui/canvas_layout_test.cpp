/*
 * Checks how elements are placed on the screen, how they are looked up by name, and what the
 * canvases hand over for drawing. Positions follow from anchors, pivots and size deltas, and are
 * compared in screen units with the origin at the lower left. The drawing tests change components
 * and call BuildDrawLists again after a change, since a list already taken is a snapshot. Canvases
 * come lowest order first, and the items within one follow the order in the tree.
 */
#include "engine/ui/find_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

// The tolerance of 0.01 matches expected values written to two decimals, such as 1093.33 for
// 1093.333.
void ExpectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 0.01f);
  EXPECT_NEAR(r.y, want.y, 0.01f);
  EXPECT_NEAR(r.width, want.width, 0.01f);
  EXPECT_NEAR(r.height, want.height, 0.01f);
}

TEST_F(UiTest, ElementsFollowTheScreenThroughTheCanvas) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = Make("Panel", canvas);  // stretched, 100 units in from every side
  RectTransform& p = RectTransformOf(*panel);
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  // With stretched anchors sizeDelta is added to the anchored span, so the panel is 1920 - 200 =
  // 1720 wide and 1080 - 200 = 880 high.
  p.sizeDelta = {-200, -200};
  GameObject* button = Make("Button", panel);  // hung from the panel's upper-right corner
  RectTransform& b = RectTransformOf(*button);
  // The pivot is the same corner as the anchors, so anchoredPosition measures from the panel's
  // corner to the button's own upper-right corner.
  b.anchorMin = b.anchorMax = b.pivot = {1, 1};
  b.anchoredPosition = {-20, -20};
  b.sizeDelta = {160, 80};

  // The panel's corner is at (1820, 980). Moving in by 20 gives (1800, 960), and taking off the
  // size 160 by 80 gives (1640, 880).
  ExpectRect(b.screenRect(), {1640, 880, 160, 80});
  Screen::SetSize(1280, 720);  // the same shape, smaller: everything two thirds
  // For example 1640 * 2/3 = 1093.33 and 160 * 2/3 = 106.67.
  ExpectRect(b.screenRect(), {1093.33f, 586.67f, 106.67f, 53.33f});
  ExpectRect(p.screenRect(), {66.67f, 66.67f, 1146.67f, 586.67f});

  // Placing by screen point (a marker on a projected target).
  b.position({400, 300});
  EXPECT_NEAR(b.position().x, 400, 0.01f);
  EXPECT_NEAR(b.position().y, 300, 0.01f);
  // The Transform turns and scales the element about its pivot.
  button->transform().localRotation(Quaternion::Euler(0, 0, 180));
  // The pivot stays at (400, 300). Half a turn moves the element from below and left of it to
  // above and right, so that point is now the rectangle's lower-left corner.
  ExpectRect(b.screenRect(), {400, 300, 106.67f, 53.33f});
  EXPECT_FLOAT_EQ(b.rotationDegrees(), 180);
  EXPECT_EQ(b.canvas(), canvas->GetComponent<Canvas>());
}

TEST_F(UiTest, AChildElementIsFoundByName) {
  GameObject* canvas = MakeCanvas("HUD");
  GameObject* mask = Make("Mask", canvas);
  GameObject* group = Make("Group", mask);
  GameObject* hidden = Make("Hidden", mask);
  Make("HintImage", hidden);
  GameObject* jump = Make("JumpBtn", group);
  jump->AddComponent<Button>();
  // Switches off the parent only; HintImage keeps its own active flag but is no longer active in
  // the tree.
  hidden->SetActive(false);

  EXPECT_EQ(FindChildByName(canvas->transform(), "JumpBtn"), &jump->transform());
  EXPECT_EQ(FindChildComponent<Button>(canvas->transform(), "JumpBtn"),
            jump->GetComponent<Button>());
  // The search takes in inactive elements unless the third argument is false.
  EXPECT_NE(FindChildByName(canvas->transform(), "HintImage"), nullptr);
  EXPECT_EQ(FindChildByName(canvas->transform(), "HintImage", false), nullptr);
  EXPECT_EQ(FindChildByName(canvas->transform(), "HUD"), nullptr);  // not the root itself
  EXPECT_EQ(ui().FindElement("JumpBtn"), jump);
  // A path is matched below the canvas, whose own name is left out.
  EXPECT_EQ(ui().FindElement("Mask/Group/JumpBtn"), jump);
  // FindElement passes over inactive elements, unlike the default search above.
  EXPECT_EQ(ui().FindElement("HintImage"), nullptr);
}

std::vector<std::string> Names(const CanvasDrawList& list) {
  std::vector<std::string> out;
  for (const UiDrawItem& i : list.items) out.push_back(i.graphic->gameObject().name());
  return out;
}

TEST_F(UiTest, TheDrawListHoldsWhatShowsInDrawingOrder) {
  // The second argument is the canvas order. HUD is made first but has the higher order, so it
  // comes second in the lists.
  GameObject* hud = MakeCanvas("HUD", 1);
  GameObject* menu = MakeCanvas("Menu", 0);
  ImageAt("Background", menu, 0, 0, 1920, 1080)->color = Color::black();
  Image* mask = ImageAt("Mask", hud, 0, 0, 1000, 500);
  mask->gameObject().AddComponent<Mask>();
  // Spans x from 900 to 1100 and so crosses the mask's right edge at 1000.
  Image* circle = ImageAt("ProgressCircle", &mask->gameObject(), 900, 0, 200, 200);
  circle->type = ImageType::Filled;
  circle->fillAmount(0.3f);
  circle->color = {1, 0, 0, 0.8f};
  Text* label = Element("Label", hud, 10, 10, 300, 40)->AddComponent<Text>();
  label->text = "Press\nhere";
  label->fontSize = 30;
  label->alignment = TextAnchor::MiddleCenter;
  Element("Empty", hud, 0, 0, 10, 10)->AddComponent<Text>();  // no text: nothing to draw
  ImageAt("Off", hud, 0, 0, 10, 10)->gameObject().SetActive(false);
  RawImage* map = Element("MiniMap", hud, 1500, 800, 300, 200)->AddComponent<RawImage>();
  map->texture = std::make_shared<Texture>();

  auto lists = ui().BuildDrawLists();
  // The lines below index both lists, so a wrong count has to stop the test.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].canvas.get(), menu->GetComponent<Canvas>());  // the lower canvas first
  EXPECT_EQ(Names(lists[0]), std::vector<std::string>{"Background"});
  EXPECT_EQ(Names(lists[1]),
            (std::vector<std::string>{"Mask", "ProgressCircle", "Label", "MiniMap"}));
  const UiDrawItem& c = lists[1].items[1];
  EXPECT_TRUE(c.filled);
  EXPECT_FLOAT_EQ(c.fillAmount, 0.3f);
  EXPECT_TRUE(c.clipped);  // cut to the mask's rectangle
  ExpectRect(c.clip, {0, 0, 1000, 500});
  // Corners 0 and 2 are opposite ones. The quad keeps its full size past the mask's edge; the cut
  // is carried separately in clip.
  ExpectRect(Rect::MinMax(c.quad[0], c.quad[2]), {900, 0, 200, 200});
  const UiDrawItem& t = lists[1].items[2];
  EXPECT_EQ(t.kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(t.text, "Press\nhere");
  EXPECT_EQ(t.fontSize, 30);
  EXPECT_EQ(t.alignment, TextAnchor::MiddleCenter);
  EXPECT_FALSE(t.clipped);
  EXPECT_EQ(lists[1].items[3].texture, map->texture);

  // The mask's alpha fades its children with it; at 0 they are gone.
  mask->color.a = 0.5f;
  lists = ui().BuildDrawLists();
  // The circle's own 0.8 times the mask's 0.5.
  EXPECT_FLOAT_EQ(lists[1].items[1].color.a, 0.4f);
  mask->color.a = 0;
  lists = ui().BuildDrawLists();
  // The mask's own picture goes as well as the circle, while the siblings outside the mask stay.
  EXPECT_EQ(Names(lists[1]), (std::vector<std::string>{"Label", "MiniMap"}));
  // A mask that hides its own picture still fades its children.
  mask->color.a = 1;
  // Removes just the mask's picture from the list; the circle below it is still drawn.
  mask->gameObject().GetComponent<Mask>()->showMaskGraphic = false;
  lists = ui().BuildDrawLists();
  EXPECT_EQ(Names(lists[1]), (std::vector<std::string>{"ProgressCircle", "Label", "MiniMap"}));
  // An empty fill draws nothing.
  circle->fillAmount(-2);
  // The setter clamps, so -2 is stored as 0.
  EXPECT_EQ(circle->fillAmount(), 0);
  lists = ui().BuildDrawLists();
  EXPECT_EQ(Names(lists[1]), (std::vector<std::string>{"Label", "MiniMap"}));
}

TEST_F(UiTest, APreservedAspectPictureIsFittedInItsRectangle) {
  GameObject* canvas = MakeCanvas();
  Image* icon = ImageAt("Icon", canvas, 0, 0, 200, 100);
  auto tex = std::make_shared<Texture>();
  // A square texture in a 200 by 100 rectangle: the height is the tighter side, so the picture
  // becomes 100 by 100.
  tex->width = tex->height = 64;
  icon->sprite = Sprite::Create(tex, {0, 0, 64, 64});
  icon->preserveAspect = true;
  RectTransformOf(icon->gameObject()).pivot = {0.5f, 0.5f};
  auto lists = ui().BuildDrawLists();
  ASSERT_EQ(lists[0].items.size(), 1u);
  // In the element's own space (origin at its centre pivot): a centred square.
  ExpectRect(lists[0].items[0].drawRect, {-50, -50, 100, 100});
  // localRect stays the whole element while drawRect shrinks to the picture, leaving 50 units free
  // on the left and right.
  ExpectRect(lists[0].items[0].localRect, {-100, -50, 200, 100});
}

}  // namespace
}  // namespace engine
