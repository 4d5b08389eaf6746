// What the player sets about the HUD's look and what follows the device in
// use: the stored opacity of the controls and the key labels on the buttons.
#include <cmath>
#include <string>

#include "engine/prefs/preferences.h"
#include "engine/ui/ui_service.h"
#include "game/framework/global_settings.h"
#include "hud_street_fixture.h"

namespace game {
namespace {

class HudLook : public HudStreet {
 protected:
  // The alpha the named graphic is drawn with, or -1 if it is not drawn.
  float DrawnAlpha(const std::string& name) {
    // Draw lists are built afresh at each call, so the alpha includes what the groups above a
    // graphic do to it, which the graphic's own colour would not show. The first match wins.
    for (const auto& list : world.GetService<engine::UiService>().BuildDrawLists())
      for (const auto& item : list.items)
        if (item.graphic && item.graphic->gameObject().name() == name) return item.color.a;
    return -1;
  }
  float DrawnJumpAlpha() { return DrawnAlpha("JumpBtn"); }
  engine::Text* Label(const char* button) {
    return engine::FindChildComponent<engine::Text>(Btn(button)->transform(), "KeyLabel");
  }
  // Reads the label's own switch, apart from whether its button is on screen.
  bool LabelShown(const char* button) { return Label(button)->gameObject().activeSelf(); }
};

TEST_F(HudLook, TheHudOpacityIsStoredClampedAndFadesTheControls) {
  EXPECT_FLOAT_EQ(GlobalSettings::HudOpacity(), 1) << "fully opaque until set";
  ASSERT_TRUE(hud->controlsGroup);
  struct Case {
    float set, stored;
  };
  // Values are held between 0.3 and 1: 0.1 and -2 become 0.3, 2.5 becomes 1, and a value that is
  // not a number becomes fully opaque.
  const Case cases[] = {
      {0.5f, 0.5f}, {0.3f, 0.3f}, {0.1f, 0.3f}, {-2, 0.3f}, {1, 1}, {2.5f, 1}, {std::nanf(""), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    GlobalSettings::HudOpacity(c.set);
    EXPECT_FLOAT_EQ(GlobalSettings::HudOpacity(), c.stored);
    // Reading the preference directly proves that the clamped value was saved, not just clamped on
    // the way out; the -1 default would reveal a missing entry.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("HudOpacity", -1), c.stored);
    EXPECT_FLOAT_EQ(hud->controlsGroup->alpha, c.stored) << "the HUD follows at once";
    EXPECT_NEAR(DrawnJumpAlpha(), c.stored, 1e-6) << "the controls draw that faint";
  }
}

TEST_F(HudLook, AStoredOpacityOutsideTheRangeReadsAsTheNearestEnd) {
  struct Case {
    float stored, read;
  };
  for (Case c : {Case{7, 1}, Case{0, 0.3f}, Case{0.75f, 0.75f}}) {
    SCOPED_TRACE(c.stored);
    // Written past the setter, so the clamping must happen on reading: 7 reads as 1 and 0 as 0.3.
    engine::Preferences::SetFloat("HudOpacity", c.stored);
    EXPECT_FLOAT_EQ(GlobalSettings::HudOpacity(), c.read);
  }
}

TEST_F(HudLook, TheOpacityOutlivesASceneLoadAndANewGame) {
  GlobalSettings::HudOpacity(0.6f);
  // Load replaces the hud pointer, so the next check looks at the new scene's HUD.
  Load();
  EXPECT_FLOAT_EQ(hud->controlsGroup->alpha, 0.6f) << "a fresh HUD reads the stored value";
  GlobalSettings::NewGameReset();
  EXPECT_FLOAT_EQ(GlobalSettings::HudOpacity(), 0.6f) << "a setting, not progress";
}

// The joystick and the meters sit in the player's own canvas, not under the HUD's
// buttons: the setting must reach them too, at once and in a freshly loaded scene.
TEST_F(HudLook, TheOpacityAlsoFadesTheJoystickAndTheMeters) {
  // This baseline also proves the meter is drawn at all, since a missing graphic would give -1.
  EXPECT_NEAR(DrawnAlpha("StaminaMeter"), 1, 1e-6);
  GlobalSettings::HudOpacity(0.5f);
  EXPECT_NEAR(DrawnAlpha("StaminaMeter"), 0.5f, 1e-6);
  // The knob starts at 0.4, so half opacity draws it at 0.2.
  EXPECT_NEAR(DrawnAlpha("Knob"), 0.4f * 0.5f, 1e-3)
      << "the knob's own faintness times the setting";
  GlobalSettings::HudOpacity(0.8f);
  Load();
  EXPECT_NEAR(DrawnAlpha("StaminaMeter"), 0.8f, 1e-6);
}

TEST_F(HudLook, UnusableButtonsKeepTheirTenthUnderTheOpacity) {
  GlobalSettings::HudOpacity(0.5f);
  hud->DisableButtonInteractable(Btn("JumpBtn"));
  // The two factors multiply: a tenth for the unusable button times 0.5 gives 0.05.
  EXPECT_NEAR(DrawnJumpAlpha(), 0.05f, 1e-6);
  hud->EnableButtonInteractable(Btn("JumpBtn"));
  EXPECT_NEAR(DrawnJumpAlpha(), 0.5f, 1e-6);
}

TEST_F(HudLook, EveryBoundButtonCarriesItsKeyInACorner) {
  struct Case {
    const char* button;
    const char* key;
  };
  // Crouch and stand up share C, and use and shoot share Q. Each button still has its own label,
  // so these nine rows must match the label count checked at the end.
  const Case cases[] = {
      {"InteractBtn", "E"}, {"JumpBtn", "Space"}, {"CrouchBtn", "C"},
      {"StandUpBtn", "C"},  {"GrabBtn", "F"},     {"UseBtn", "Q"},
      {"ShootBtn", "Q"},    {"ReloadBtn", "R"},   {"ThrowBtn", "G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Label(c.button));
    EXPECT_EQ(Label(c.button)->text, c.key);
    EXPECT_FALSE(LabelShown(c.button)) << "hidden until a key is used";
    engine::Rect label = engine::RectTransformOf(Label(c.button)->gameObject()).screenRect();
    engine::Rect btn = engine::RectTransformOf(Btn(c.button)->gameObject()).screenRect();
    EXPECT_GT(label.center().x, btn.center().x) << "in the right half";
    // Screen y grows upwards, so a larger y means nearer the top.
    EXPECT_GT(label.center().y, btn.center().y) << "in the top half";
    EXPECT_FALSE(Label(c.button)->raycastTarget) << "a label never takes a tap";
  }
  EXPECT_EQ(hud->keyLabels.count(), 9);
}

TEST_F(HudLook, KeyLabelsShowAfterAKeyAndHideAfterATouch) {
  // This local type hides the fixture's Step method, which is why the mouse case below has to call
  // HudStreet::Step by its full name.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
  };
  const engine::Vector2 open{300, 900};  // the look pad, away from every button
  // The rows run in order and build on each other: the mouse row expects labels only because the
  // key press before it showed them. The touch and the pad button each hide them, and the
  // following key must bring them back.
  const Step steps[] = {
      {"a key press", [&] { PressKey(engine::Key::W); }, true},
      {"the mouse moving keeps them",
       [&] {
         Input::PushEvent(InputEvent::MouseMove(open, {3, 0}));
         HudStreet::Step();
       },
       true},
      {"a touch", [&] { TapButton("JumpBtn"); }, false},
      {"another key", [&] { PressKey(engine::Key::E); }, true},
      {"a pad button", [&] { PressPad(engine::GamepadButton::South); }, false},
      {"a key once more", [&] { PressKey(engine::Key::Space); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    // The shared state and two separate labels are compared, so a label that missed the switch is
    // noticed.
    EXPECT_EQ(hud->keyLabels.shown(), s.shown);
    EXPECT_EQ(LabelShown("InteractBtn"), s.shown);
    EXPECT_EQ(LabelShown("JumpBtn"), s.shown);
  }
}

TEST_F(HudLook, AKeyLabelIsAsFaintAsItsButton) {
  PressKey(engine::Key::W);
  ASSERT_TRUE(hud->keyLabels.shown());
  ASSERT_TRUE(Usable("InteractBtn")) << "the player starts facing the health box";
  EXPECT_FLOAT_EQ(Label("InteractBtn")->color.a, 1);
  Face(Facing::FarHealthBox);  // out of reach
  // The turn takes one frame; another passes before the button's usability is read.
  Step();
  ASSERT_FALSE(Usable("InteractBtn"));
  EXPECT_FLOAT_EQ(Label("InteractBtn")->color.a, 0.1f) << "an unusable button's key is faint";
  // The jump button stays usable, so the faintness must belong to the one button and not to the
  // labels as a group.
  EXPECT_FLOAT_EQ(Label("JumpBtn")->color.a, 1);
}

}  // namespace
}  // namespace game
