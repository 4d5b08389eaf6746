#include "engine/input/on_screen_joystick.h"
#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

struct TouchControls : UiTest {
  GameObject* canvas = MakeCanvas();
  OnScreenJoystick* stick = nullptr;
  GameObject* knob = nullptr;

  TouchControls() {
    // The joystick's zone is centred on (200, 200); the look pad covers the right half.
    Image* zone = ImageAt("Joystick", canvas, 0, 0, 400, 400);
    stick = zone->gameObject().AddComponent<OnScreenJoystick>();
    stick->movementRange = 100;
    knob = Element("Knob", &zone->gameObject(), 0, 0, 80, 80);
    RectTransformOf(*knob).anchorMin = RectTransformOf(*knob).anchorMax = {0.5f, 0.5f};
    stick->knob = &RectTransformOf(*knob);
    ImageAt("LookPad", canvas, 960, 0, 960, 1080)->gameObject().AddComponent<LookPad>();
    ButtonAt("JumpBtn", canvas, 1700, 100);
  }
  void Frame(std::initializer_list<InputEvent> es) {
    for (const InputEvent& e : es) Input::PushEvent(e);
    Step();
  }
  Vector2 Joystick() { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
  Vector2 Look() { return {Input::GetAxis("m_Horizontal"), Input::GetAxis("m_Vertical")}; }
};

TEST_F(TouchControls, JoystickLookPadAndAButtonTouchedAtOnce) {
  Frame({InputEvent::TouchDown(0, {200, 200}), InputEvent::TouchDown(1, {1200, 500}),
         InputEvent::TouchDown(2, {1750, 150})});
  EXPECT_EQ(Joystick(), Vector2{});
  EXPECT_EQ(Look(), Vector2{});
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"JumpBtn down"});

  Frame({InputEvent::TouchMove(0, {250, 300}), InputEvent::TouchMove(1, {1230, 490}),
         InputEvent::TouchMove(1, {1240, 490})});
  EXPECT_EQ(Joystick(), (Vector2{0.5f, 1}));
  EXPECT_EQ(Look(), (Vector2{40, -10}));  // both moves of the frame
  EXPECT_EQ(RectTransformOf(*knob).anchoredPosition, (Vector2{50, 100}));

  // Holding still: the stick stays pushed, the look pad reads no movement.
  Frame({InputEvent::TouchUp(2, {1750, 150})});
  EXPECT_EQ(Joystick(), (Vector2{0.5f, 1}));
  EXPECT_EQ(Look(), Vector2{});
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"JumpBtn up", "JumpBtn click"}));

  // A finger wandering off the zone keeps steering it until it lifts.
  Frame({InputEvent::TouchMove(0, {600, 200})});
  EXPECT_EQ(Joystick(), (Vector2{1, 0}));
  Frame({InputEvent::TouchUp(0, {600, 200}), InputEvent::TouchMove(1, {1250, 500})});
  EXPECT_EQ(Joystick(), Vector2{});
  EXPECT_EQ(Look(), (Vector2{10, 10}));
  EXPECT_EQ(RectTransformOf(*knob).anchoredPosition, Vector2{});
}

TEST_F(TouchControls, ASecondFingerOnTheStickIsIgnored) {
  Frame({InputEvent::TouchDown(0, {200, 200}), InputEvent::TouchMove(0, {200, 250})});
  Frame({InputEvent::TouchDown(1, {100, 100}), InputEvent::TouchMove(1, {0, 0})});
  EXPECT_EQ(Joystick(), (Vector2{0, 0.5f}));
  Frame({InputEvent::TouchUp(1, {0, 0})});
  EXPECT_EQ(Joystick(), (Vector2{0, 0.5f}));
  // The stick going away (its panel hidden) lets go of it.
  stick->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(Joystick(), Vector2{});
}

TEST_F(TouchControls, TheStickRangeScalesWithTheCanvas) {
  Screen::SetSize(960, 540);  // half the reference: 100 units are 50 pixels
  Frame({InputEvent::TouchDown(0, {100, 100}), InputEvent::TouchMove(0, {125, 100})});
  EXPECT_EQ(Joystick(), (Vector2{0.5f, 0}));
  EXPECT_EQ(RectTransformOf(*knob).anchoredPosition, (Vector2{50, 0}));
}

}  // namespace
}  // namespace engine
