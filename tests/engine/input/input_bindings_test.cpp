#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_bindings.h"
#include "support/test_paths.h"

namespace engine {
namespace {

// The shipped bindings give every action of the HUD a key and a pad button,
// and hand it to the HUD button the game listens to; the code panels' keys go
// to the panels' own buttons.
TEST(InputBindings, TheShippedFileBindsEveryHudAction) {
  InputBindings b;
  ASSERT_EQ(LoadInputBindings(HUSHTOWN_SOURCE_DIR "/data/input.json", b), "");
  struct Want {
    const char* action;
    std::vector<std::string> buttons;
  } wants[] = {
      {"Jump", {"JumpBtn"}},
      {"Crouch", {"CrouchBtn", "StandUpBtn"}},
      {"Interact", {"InteractBtn"}},
      {"Grab", {"GrabBtn"}},
      {"UseOrShoot", {"UseBtn", "ShootBtn"}},
      {"Reload", {"ReloadBtn"}},
      {"Throw", {"ThrowBtn"}},
      {"Pause", {"StaminaBtn", "Continue"}},
      {"Help", {"HelpBtn"}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.action);
    const ActionBinding* a = b.FindAction(w.action);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->keys.empty());
    EXPECT_FALSE(a->gamepadButtons.empty());
    EXPECT_EQ(a->buttons, w.buttons);
  }
  // The code panels' keys: digits on the main row and the number pad, Enter, Clear and
  // Close, each handed to the shown panel's own button (no pad buttons: a pad player taps).
  struct PanelWant {
    const char* action;
    std::vector<Key> keys;
    std::vector<std::string> buttons;
  };
  std::vector<PanelWant> panelWants = {
      {"CodeEnter",
       {Key::Enter},
       {"Panel/Frame/EnterBtn", "Panel/EnterBtn", "Panel/Frame/AcceptActionBtn"}},
      {"CodeClear", {Key::Backspace, Key::Delete}, {"Panel/Frame/ClearBtn"}},
      {"CodeClose", {Key::Escape}, {"Panel/Frame/CloseBtn", "Panel/CancelBtn", "CancelBtn"}},
  };
  // Digits 1 to 4 also step the colour panel's four slots (the two panels are never open
  // together).
  for (int d = 0; d <= 9; ++d) {
    std::vector<std::string> buttons = {"Panel/Frame/Btn" + std::to_string(d)};
    if (d >= 1 && d <= 4) buttons.push_back("Panel/Slots/Slot" + std::to_string(d - 1));
    panelWants.push_back({nullptr,
                          {static_cast<Key>(static_cast<int>(Key::Num0) + d),
                           static_cast<Key>(static_cast<int>(Key::Keypad0) + d)},
                          buttons});
  }
  for (std::size_t i = 0; i < panelWants.size(); ++i) {
    const PanelWant& w = panelWants[i];
    std::string name = w.action ? w.action : "CodeDigit" + std::to_string(i - 3);
    SCOPED_TRACE(name);
    const ActionBinding* a = b.FindAction(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->keys, w.keys);
    EXPECT_EQ(a->buttons, w.buttons);
  }
  EXPECT_EQ(b.actions.size(), std::size(wants) + panelWants.size());
  EXPECT_EQ(b.horizontal.positive, (std::vector<Key>{Key::D, Key::Right}));
  EXPECT_EQ(b.vertical.negative, (std::vector<Key>{Key::S, Key::Down}));
}

TEST(InputBindings, BadFilesAreOneErrorNamingWhatIsWrong) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{", "test.json: not valid JSON"},
      {R"({"actions": [{"name": "Jump", "keys": ["Spcae"]}]})",
       "test.json: action \"Jump\" keys: unknown key \"Spcae\""},
      {R"({"actions": [{"name": "Jump", "gamepad": ["Z"]}]})",
       "test.json: action \"Jump\": unknown gamepad button \"Z\""},
      {R"({"actions": [{"name": "Jump", "button": ["JumpBtn"]}]})",
       "test.json: actions[0]: unknown field \"button\""},
      {R"({"actions": [{"keys": ["E"]}]})", "test.json: actions[0] needs a \"name\""},
      {R"({"actions": [{"name": "Jump"}, {"name": "Jump"}]})",
       "test.json: action \"Jump\" is bound twice"},
      {R"({"gamepadDeadZone": 1})", "test.json: gamepadDeadZone must be at least 0 and below 1"},
      {R"({"mouseLookScale": "big"})", "test.json: mouseLookScale must be a number"},
      {R"({"lookMouseButton": "MouseSide"})",
       "test.json: lookMouseButton must name a mouse button"},
      {R"({"horizontal": {"positive": "D"}})",
       "test.json: horizontal.positive must be a list of names"},
      {R"({"sensitivity": 2})", "test.json: the file: unknown field \"sensitivity\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    InputBindings b;
    b.gamepadLookSpeed = 123;
    EXPECT_EQ(ParseInputBindings(c.json, "test.json", b), c.error);
    EXPECT_EQ(b.gamepadLookSpeed, 123);  // a failed read changes nothing
  }
  InputBindings b;
  std::string missing = (testing_support::FreshTempDir("bindings") / "input.json").string();
  EXPECT_EQ(LoadInputBindings(missing, b), missing + ": input bindings file not found");
}

TEST(InputBindings, FieldsLeftOutKeepTheirDefaults) {
  InputBindings b;
  ASSERT_EQ(ParseInputBindings(R"({"actions": [{"name": "Jump", "keys": ["Space"]}]})", "t", b),
            "");
  EXPECT_EQ(b.horizontal.positive, (std::vector<Key>{Key::D, Key::Right}));
  EXPECT_EQ(b.keyboardSensitivity, 3);
  ASSERT_EQ(b.actions.size(), 1u);
  EXPECT_TRUE(b.actions[0].buttons.empty());
}

}  // namespace
}  // namespace engine
