#include "support/ui_world.h"

namespace engine {
namespace {

using testing_support::UiTest;

using Events = std::vector<std::string>;

// A HUD like the game's: the buttons the shipped bindings name, one of each
// pair hidden.
struct KeyBindings : UiTest {
  GameObject* canvas = MakeCanvas("HUD");
  GameObject* mask = Element("Mask", canvas, 0, 0, 1920, 1080);
  Button* jump = ButtonAt("JumpBtn", mask, 1700, 100);
  Button* crouch = ButtonAt("CrouchBtn", mask, 1700, 300);
  Button* standUp = ButtonAt("StandUpBtn", mask, 1700, 300);
  Button* use = ButtonAt("UseBtn", mask, 1500, 100);
  Button* shoot = ButtonAt("ShootBtn", mask, 1500, 100);
  Button* throwBtn = ButtonAt("ThrowBtn", mask, 1300, 100);

  KeyBindings() {
    standUp->gameObject().SetActive(false);
    use->gameObject().SetActive(false);
  }
  Vector2 Centre(Button* b) { return RectTransformOf(b->gameObject()).screenRect().center(); }
  // What a tap on `b` reports, for comparison with a key.
  Events TapEvents(Button* b) {
    Tap(Centre(b));
    return TakeEvents();
  }
  Events KeyEvents(engine::Key k) {
    Key(k, true);
    Key(k, false);
    return TakeEvents();
  }
};

TEST_F(KeyBindings, AKeyGivesTheSameEventsAsATap) {
  struct Case {
    engine::Key key;
    Button* button;
  } cases[] = {{Key::Space, jump}, {Key::C, crouch}, {Key::Q, shoot}, {Key::G, throwBtn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)));
    Events tapped = TapEvents(c.button);
    EXPECT_EQ(tapped.size(), 3u);
    EXPECT_EQ(KeyEvents(c.key), tapped);
  }
  // A pad button is a key like any other.
  Input::PushEvent(InputEvent::PadButton(GamepadButton::South, true));
  Input::PushEvent(InputEvent::PadButton(GamepadButton::South, false));
  Step();
  Events pad = TakeEvents();
  EXPECT_EQ(pad, TapEvents(jump));
}

TEST_F(KeyBindings, TheShownButtonOfAPairTakesThePress) {
  EXPECT_EQ(KeyEvents(Key::C), (Events{"CrouchBtn down", "CrouchBtn up", "CrouchBtn click"}));
  crouch->gameObject().SetActive(false);
  standUp->gameObject().SetActive(true);
  EXPECT_EQ(KeyEvents(Key::LeftCtrl),
            (Events{"StandUpBtn down", "StandUpBtn up", "StandUpBtn click"}));
  // None shown: nothing is pressed.
  standUp->gameObject().SetActive(false);
  EXPECT_EQ(KeyEvents(Key::C), Events{});
}

TEST_F(KeyBindings, HoldingAKeyHoldsTheButton) {
  Key(Key::G, true);
  EXPECT_EQ(TakeEvents(), Events{"ThrowBtn down"});
  Step(10);
  EXPECT_EQ(TakeEvents(), Events{});
  EXPECT_TRUE(Input::GetButton("Throw"));
  Key(Key::G, false);
  EXPECT_EQ(TakeEvents(), (Events{"ThrowBtn up", "ThrowBtn click"}));
}

TEST_F(KeyBindings, WhatStopsATapStopsTheKey) {
  throwBtn->interactable(false);
  Events key = KeyEvents(Key::G);
  EXPECT_EQ(key, TapEvents(throwBtn));
  EXPECT_EQ(KeyEvents(Key::G), Events{});
  // The input blocker over the HUD swallows keys as it swallows fingers.
  ImageAt("BlockControlImage", canvas, 0, 0, 1920, 1080);
  EXPECT_EQ(TapEvents(jump), Events{});
  EXPECT_EQ(KeyEvents(Key::Space), Events{});
}

TEST_F(KeyBindings, PauseReachesWhicheverOfItsButtonsIsUncovered) {
  ButtonAt("StaminaBtn", mask, 50, 900);
  // The pause panel lies over the HUD, scaled to nothing while closed; its
  // Continue button sits where the HUD's pause button is.
  GameObject* panel = Element("PausePanel", canvas, 0, 0, 1920, 1080);
  panel->AddComponent<Image>();
  ButtonAt("Continue", Element("Frame", panel, 0, 0, 1920, 1080), 50, 900);
  panel->transform().localScale({0, 0, 1});
  EXPECT_EQ(KeyEvents(Key::Escape),
            (Events{"StaminaBtn down", "StaminaBtn up", "StaminaBtn click"}));
  panel->transform().localScale({1, 1, 1});
  EXPECT_EQ(KeyEvents(Key::Escape), (Events{"Continue down", "Continue up", "Continue click"}));
}

TEST_F(KeyBindings, AScriptedPlayerPressesActionsLikeKeys) {
  Input::PressAction("Jump");
  Step();
  Input::ReleaseAction("Jump");
  Step();
  Events scripted = TakeEvents();
  EXPECT_EQ(scripted, TapEvents(jump));
}

}  // namespace
}  // namespace engine
