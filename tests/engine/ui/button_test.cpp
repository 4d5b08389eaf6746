#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

using Events = std::vector<std::string>;

struct ButtonTest : UiTest {
  GameObject* canvas = MakeCanvas();
  Button* button = ButtonAt("InteractBtn", canvas, 100, 100);
  void Press(int finger, Vector2 p) {
    Input::PushEvent(InputEvent::TouchDown(finger, p));
    Step();
  }
  void Release(int finger, Vector2 p) {
    Input::PushEvent(InputEvent::TouchUp(finger, p));
    Step();
  }
};

TEST_F(ButtonTest, ANonInteractableButtonIgnoresClicksAndPointerEvents) {
  button->interactable(false);
  Tap({150, 150});
  Press(0, {150, 150});
  Release(0, {150, 150});
  EXPECT_EQ(TakeEvents(), Events{});

  button->interactable(true);
  Tap({150, 150});
  EXPECT_EQ(TakeEvents(), (Events{"InteractBtn down", "InteractBtn up", "InteractBtn click"}));

  // Made unusable while held: the release and the click are not reported.
  Press(0, {150, 150});
  button->interactable(false);
  Release(0, {150, 150});
  EXPECT_EQ(TakeEvents(), (Events{"InteractBtn down"}));

  // A disabled button component is no handler at all.
  button->interactable(true);
  button->enabled(false);
  Tap({150, 150});
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButton) {
  Press(0, {150, 150});
  Input::PushEvent(InputEvent::TouchMove(0, {600, 600}));
  Release(0, {600, 600});
  EXPECT_EQ(TakeEvents(), (Events{"InteractBtn down", "InteractBtn up"}));
  // Sliding back onto it before letting go still clicks.
  Press(0, {150, 150});
  Input::PushEvent(InputEvent::TouchMove(0, {600, 600}));
  Input::PushEvent(InputEvent::TouchMove(0, {120, 120}));
  Release(0, {120, 120});
  EXPECT_EQ(TakeEvents(), (Events{"InteractBtn down", "InteractBtn up", "InteractBtn click"}));
  // A finger that lands beside it and slides on presses nothing.
  Press(1, {600, 600});
  Input::PushEvent(InputEvent::TouchMove(1, {150, 150}));
  Release(1, {150, 150});
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(ButtonTest, ACopyOfAHeldButtonIsNotHeld) {
  Press(0, {150, 150});
  ASSERT_TRUE(button->pressed());
  Button* copy = Instantiate(button->gameObject(), &canvas->transform())->GetComponent<Button>();
  EXPECT_FALSE(copy->pressed());
  EXPECT_EQ(copy->onClick.listenerCount(), 0u);  // the original's listeners stay with it
  Release(0, {150, 150});
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, TheTintLeavesTheGraphicsOwnAlpha) {
  Image* image = button->gameObject().GetComponent<Image>();
  image->color = {1, 0.5f, 0.25f, 0.1f};  // as the HUD shows an unusable button
  button->colors.fadeDuration = 0;
  auto drawn = [&]() {
    for (auto& list : ui().BuildDrawLists())
      for (auto& item : list.items)
        if (item.graphic == image) return item.color;
    return Color::clear();
  };
  EXPECT_EQ(drawn(), (Color{1, 0.5f, 0.25f, 0.1f}));
  Press(0, {150, 150});
  Color pressed = drawn();
  EXPECT_NEAR(pressed.r, 0.7843f, 1e-4f);
  EXPECT_NEAR(pressed.g, 0.5f * 0.7843f, 1e-4f);
  EXPECT_FLOAT_EQ(pressed.a, 0.1f);
  Release(0, {150, 150});
  button->interactable(false);
  Color disabled = drawn();
  EXPECT_NEAR(disabled.b, 0.25f * 0.7843f, 1e-4f);
  EXPECT_FLOAT_EQ(disabled.a, 0.1f);
  // The colour field itself is what the game set, whatever the tint.
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, 0.1f}));

  // With a fade, the tint moves over the fade's time, not at once.
  button->interactable(true);
  button->colors.fadeDuration = 0.1f;
  image->color = Color::white();
  Press(0, {150, 150});
  float start = drawn().r;
  StepSeconds(0.2);
  EXPECT_GT(start, 0.7844f);
  EXPECT_NEAR(drawn().r, 0.7843f, 1e-4f);
}

}  // namespace
}  // namespace engine
