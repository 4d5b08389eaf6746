// The colour code panel and the hinged doors of the test scene, wired as the
// scene data wires them: slot taps through each slot's own button, Enter, the
// shapes beside the colours, a parallel pair of handles sharing one code
// across a restart, and a crate's lid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/color_code_slot.h"
#include "game/interactives/crate_controller.h"
#include "game/interactives/door_hooks.h"
#include "game/interactives/manual_door.h"
#include "game/interactives/manual_door_controller.h"
#include "game/interactives/rgb_code_panel_controller.h"
#include "game/story/storyline.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

class HingedDoors : public testing_support::WorldTest {
 protected:
  HingedDoors() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    DoorHooks::Get().showInterstitial = nullptr;
    Load();
  }
  void Load() {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/HingedDoors")));
    Step(2);
  }
  static ManualDoorController* Handle(const std::string& path) {
    return engine::GameObject::Find(path)->GetComponent<ManualDoorController>();
  }
  static ManualDoor* Door(const std::string& path) {
    return engine::GameObject::Find(path)->GetComponent<ManualDoor>();
  }
  static RGBCodePanelController& Panel() { return *RGBCodePanelController::Instance(); }
  // A tap on slot `i` as the player makes it: through the slot's button.
  static void TapSlot(int i, int times = 1) {
    engine::Button* b =
        Panel().codeSlots[static_cast<std::size_t>(i)]->GetComponent<engine::Button>();
    for (int t = 0; t < times; ++t) b->onClick.Invoke();
  }
  static void PressEnter() {
    engine::GameObject::Find("ColorCodePanel/Panel/EnterBtn")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
  }
  static std::string Screen() { return Panel().codeScreenText->text; }
  static std::string Shape(int i) {
    return Panel()
        .codeSlots[static_cast<std::size_t>(i)]
        ->GetComponentInChildren<engine::Text>()
        ->text;
  }
  // Enters `code` (one tap more than each digit, from untouched).
  static void EnterRow(const std::string& code) {
    for (std::size_t i = 0; i < code.size(); ++i) TapSlot(static_cast<int>(i), code[i] - '0' + 1);
  }
  void OpenAt(const std::string& handle) {
    Handle(handle)->Use();
    StepSeconds(0.5);
    ASSERT_TRUE(Panel().IsActive());
  }
};

const char* kFront = "HingedDoorPair/Hinge/HandleFront";
const char* kBack = "HingedDoorPair/Hinge/HandleBack";

TEST_F(HingedDoors, TapsStepASlotThroughTheColoursWithTheirShapes) {
  OpenAt(kFront);
  const engine::Color def = Panel().defaultColor;
  struct Case {
    int taps;
    int digit;  // -1: untouched
  } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 1}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taps << " taps");
    Panel().ClearCode();
    TapSlot(2, c.taps);
    engine::Color got = Panel().codeSlots[2]->color;
    engine::Color want = c.digit < 0 ? def : Panel().colors[static_cast<std::size_t>(c.digit)];
    EXPECT_EQ(Panel().code[2], c.digit);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(Shape(2), std::string(CodeDigitShape(c.digit)));
    EXPECT_EQ(Panel().code[1], -1);  // the other slots stay untouched
  }
  // Each digit has its own shape, and an untouched slot none.
  EXPECT_NE(CodeDigitShape(0), CodeDigitShape(1));
  EXPECT_NE(CodeDigitShape(1), CodeDigitShape(2));
  EXPECT_NE(CodeDigitShape(0), CodeDigitShape(2));
  EXPECT_EQ(CodeDigitShape(-1), "");
  EXPECT_EQ(CodeDigitShape(3), "");
}

TEST_F(HingedDoors, EnterComparesTheRow) {
  Storyline::Instance()->StartQuest("OpenColourDoor");
  OpenAt(kFront);
  const std::string code = Handle(kFront)->GetGeneratedCode();
  ASSERT_EQ(code.size(), Panel().codeSlots.size());
  std::string wrong = code;
  wrong[1] = static_cast<char>('0' + (wrong[1] - '0' + 1) % 3);
  std::string shortRow = code.substr(0, code.size() - 1);  // the last slot untouched
  struct Case {
    std::string row;
    const char* screen;
    bool unlocked;
  } cases[] = {{wrong, "ERROR!", false}, {shortRow, "ERROR!", false}, {code, "OPEN!", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EnterRow(c.row);
    PressEnter();
    EXPECT_EQ(Screen(), c.screen);
    EXPECT_EQ(!Door("HingedDoorPair/Hinge")->ClosedForPlayer(), c.unlocked);
    for (std::size_t i = 0; i < Panel().code.size(); ++i) EXPECT_EQ(Panel().code[i], -1);  // reset
    StepSeconds(1.6);
    EXPECT_EQ(Screen(), "");
  }
  // The doors are unlocked but still closed, the quest is finished, and the
  // next use at either handle opens them.
  ManualDoor* door = Door("HingedDoorPair/Hinge");
  EXPECT_TRUE(door->closed);
  EXPECT_TRUE(Storyline::Instance()->IsInCompletedeQuests("OpenColourDoor"));
  EXPECT_FALSE(Storyline::Instance()->IsInActiveQuests("OpenColourDoor"));
  Panel().ClosePanel();
  StepSeconds(0.5);
  EXPECT_FALSE(Panel().IsActive());
  Handle(kBack)->Use();
  EXPECT_TRUE(door->openProcess);
  EXPECT_FALSE(Panel().InProcess());  // no panel this time
}

TEST_F(HingedDoors, TheRowStaysAcrossOpeningsAndACloseWhileOpeningIsIgnored) {
  OpenAt(kFront);
  TapSlot(0, 2);
  Panel().ClosePanel();
  Handle(kFront)->Use();  // while the panel is closing: ignored
  StepSeconds(0.5);
  EXPECT_FALSE(Panel().IsActive());
  EXPECT_TRUE(Panel().checkedValue.empty());
  OpenAt(kBack);
  EXPECT_EQ(Panel().code[0], 1);
  EXPECT_EQ(Shape(0), std::string(CodeDigitShape(1)));
  EXPECT_EQ(Panel().checkedValue, Handle(kBack)->GetGeneratedCode());
  // The open panel is the one a catch would close.
  EXPECT_EQ(AIDataAboutPlayer::Instance()->openedPanel(), &Panel());
  // The cancel button closes it and clears the registration.
  engine::GameObject::Find("ColorCodePanel/Panel/CancelBtn")
      ->GetComponent<engine::Button>()
      ->onClick.Invoke();
  StepSeconds(0.5);
  EXPECT_FALSE(Panel().IsActive());
  EXPECT_EQ(AIDataAboutPlayer::Instance()->openedPanel(), nullptr);
}

TEST_F(HingedDoors, ParallelHandlesShowOneCodeBeforeAndAfterARestart) {
  const std::string code = Handle(kFront)->GetGeneratedCode();
  EXPECT_EQ(code.size(), 4u);
  EXPECT_EQ(code.find_first_not_of("012"), std::string::npos);
  EXPECT_EQ(Handle(kBack)->GetGeneratedCode(), code);
  EXPECT_TRUE(Handle(kBack)->IsRGBCode());
  EXPECT_EQ(engine::Preferences::GetString("HingedDoorPair.front"), code);
  EXPECT_EQ(engine::Preferences::GetString("HingedDoorPair.back"), code);
  Load();  // the game started again: the code is read back, not made anew
  EXPECT_EQ(Handle(kFront)->GetGeneratedCode(), code);
  EXPECT_EQ(Handle(kBack)->GetGeneratedCode(), code);
  // An unlock survives the restart too.
  Handle(kFront)->UnlockDoors();
  Load();
  EXPECT_FALSE(Door("HingedDoorPair/Hinge")->ClosedForPlayer());
  EXPECT_TRUE(Door("HingedDoorPair/Hinge")->closed);
}

TEST_F(HingedDoors, HudMessagesWaitWhileTheColourPanelIsOnScreen) {
  CanvasUIController* hud = CanvasUIController::Instance();
  ASSERT_TRUE(hud);
  // What the scene said at its start is shown and gone first, so the list starts afresh.
  for (int i = 0; i < 240 && hud->massageListShow; ++i) StepSeconds(0.5);
  ASSERT_FALSE(hud->massageListShow);
  OpenAt(kFront);
  hud->ShowHintMassage("OpenColourDoor");
  StepSeconds(2);
  EXPECT_EQ(hud->MassageListCount(), 1) << "the message waits under the panel";
  Panel().ClosePanel();
  StepSeconds(1);
  EXPECT_EQ(hud->MassageListCount(), 0) << "and shows once the panel has gone";
}

TEST_F(HingedDoors, TwoPairsFromOnePrefabKeepTheirOwnCodesAndLocksAcrossARestart) {
  const char* kFront2 = "HingedDoorPair2/Hinge/HandleFront";
  const char* kBack2 = "HingedDoorPair2/Hinge/HandleBack";
  const std::string first = Handle(kFront)->GetGeneratedCode();
  const std::string second = Handle(kFront2)->GetGeneratedCode();
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(Handle(kBack2)->GetGeneratedCode(), second) << "the second pair shares its own code";
  // Each pair keeps its code and lock under the IDs its instance gave it.
  EXPECT_EQ(engine::Preferences::GetString("HingedDoorPair.front"), first);
  EXPECT_EQ(engine::Preferences::GetString("HingedDoorPair2.front"), second);
  EXPECT_EQ(engine::Preferences::GetString("HingedDoorPair2.back"), second);
  EXPECT_EQ(engine::Preferences::GetInt("HingedDoorPair2.door"), 1);
  EXPECT_EQ(log.Count("is already used by"), 0) << "no ID of the two pairs clashes";

  OpenAt(kBack2);
  EnterRow(second);
  PressEnter();
  EXPECT_EQ(Screen(), "OPEN!");
  EXPECT_FALSE(Door("HingedDoorPair2/Hinge")->ClosedForPlayer());
  EXPECT_TRUE(Door("HingedDoorPair/Hinge")->ClosedForPlayer()) << "the first pair stays locked";
  EXPECT_FALSE(Storyline::Instance()->IsInCompletedeQuests("OpenColourDoor"))
      << "the second pair finishes no quest";

  Load();  // the game started again
  EXPECT_EQ(Handle(kFront)->GetGeneratedCode(), first);
  EXPECT_EQ(Handle(kBack)->GetGeneratedCode(), first);
  EXPECT_EQ(Handle(kFront2)->GetGeneratedCode(), second);
  EXPECT_EQ(Handle(kBack2)->GetGeneratedCode(), second);
  EXPECT_FALSE(Door("HingedDoorPair2/Hinge")->ClosedForPlayer());
  EXPECT_TRUE(Door("HingedDoorPair/Hinge")->ClosedForPlayer());
}

TEST_F(HingedDoors, TheColourPanelTakesTheKeyboard) {
  const auto press = [this](engine::Key k) {
    engine::Input::PushEvent(engine::InputEvent::KeyDown(k));
    Step();
    engine::Input::PushEvent(engine::InputEvent::KeyUp(k));
    Step();
  };
  OpenAt(kFront);
  // The digits 1 to 4 tap the four slots, on either row of keys.
  const engine::Key slotKeys[2][4] = {
      {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4},
      {engine::Key::Keypad1, engine::Key::Keypad2, engine::Key::Keypad3, engine::Key::Keypad4}};
  const std::string code = Handle(kFront)->GetGeneratedCode();
  for (std::size_t i = 0; i < code.size(); ++i)
    for (int t = 0; t <= code[i] - '0'; ++t) press(slotKeys[t % 2][i]);
  for (std::size_t i = 0; i < code.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Panel().code[i], code[i] - '0');
    EXPECT_EQ(Shape(static_cast<int>(i)), std::string(CodeDigitShape(code[i] - '0')));
  }
  press(engine::Key::Escape);
  StepSeconds(0.5);
  EXPECT_FALSE(Panel().IsActive());
  EXPECT_TRUE(Door("HingedDoorPair/Hinge")->ClosedForPlayer());
  press(engine::Key::Enter);  // a closed panel takes no Enter
  EXPECT_TRUE(Door("HingedDoorPair/Hinge")->ClosedForPlayer());
  OpenAt(kFront);  // the row was kept across the closing
  press(engine::Key::Enter);
  EXPECT_EQ(Screen(), "OPEN!");
  EXPECT_FALSE(Door("HingedDoorPair/Hinge")->ClosedForPlayer());
}

TEST_F(HingedDoors, ASecondUseOfACrateWhileItsLidMovesIsIgnored) {
  CrateController* crate = engine::GameObject::Find("Crate")->GetComponent<CrateController>();
  engine::Transform* lid = &engine::GameObject::Find("Crate/LidHinge")->transform();
  crate->Use();
  EXPECT_TRUE(crate->inProcess);
  StepSeconds(0.2);
  crate->Use();  // ignored: one animation at a time
  StepSeconds(0.6);
  EXPECT_FALSE(crate->inProcess);
  EXPECT_FALSE(crate->closed);
  EXPECT_GT(engine::Quaternion::Angle(engine::Quaternion::identity(), lid->localRotation()), 100);
  crate->Use();
  StepSeconds(0.7);
  EXPECT_TRUE(crate->closed);
  EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::identity(), lid->localRotation()), 1);
}

}  // namespace
}  // namespace game
