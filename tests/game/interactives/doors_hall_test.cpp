// The door hall: every kind of door as authored in data, driven through the
// real physics volumes, the HUD, the inventory bar and the keypad panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/code_panel_controller.h"
#include "game/interactives/door_hooks.h"
#include "game/interactives/door_lock_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"
#include "support/restore.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Drives the authored test scene test/DoorsHall and checks when its doors open, stay shut and keep
// their locks. The constructor loads the scene, and a test then puts the player or the guard at a
// position, uses a lock, button or keypad, and steps time until the leaf should have arrived. Lock
// state, leaf position and keypad display are read straight from the components. Objects are
// looked up by scene name, and a second Load in mid-test plays the part of a restart, after which
// pointers from the old scene must be fetched again.
class DoorsHall : public testing_support::WorldTest {
 protected:
  testing_support::Restore<DoorHooks> doorHooks{DoorHooks::Get()};
  // The data path has to be set before Load, which reads the scene from it. A fatal failure in
  // here makes gtest skip the test body.
  DoorsHall() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Load();
  }
  // A void method of its own because ASSERT_TRUE returns from the function it stands in, which a
  // constructor does not allow. When a test body calls it again, a failure leaves only Load and
  // the body runs on.
  void Load() {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/DoorsHall")));
    Step(20);
    // Looked up again on every load, since the player object of the previous scene is no longer
    // the one in play.
    body = FPSAnimatorController::Instance();
    ASSERT_TRUE(body);
  }
  template <class T>
  T* On(const char* name) {
    // Null stands for a missing object as well as for an object without the component.
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  AutomaticDoorSystem* Door(const char* name) { return On<AutomaticDoorSystem>(name); }
  static float LeafX(AutomaticDoorSystem* d) { return d->doorTransform->localPosition().x; }
  // A leaf in mid-travel is neither open nor shut, so IsOpen and IsShut can both be false. Only
  // the first leaf is measured; a double door needs its second leaf checked separately.
  static bool IsOpen(AutomaticDoorSystem* d) {
    return engine::Vector3::Distance(d->doorTransform->localPosition(), d->openLocalPosition) <
           0.02f;
  }
  static bool IsShut(AutomaticDoorSystem* d) {
    return engine::Vector3::Distance(d->doorTransform->localPosition(), d->closedLocalPosition) <
           0.02f;
  }
  // Puts a body somewhere at once, as a respawn does, and lets physics see it.
  void Place(GameObject& o, Vector3 at) {
    // A character steered by a nav agent is moved through the agent, so that the agent's own
    // position and the transform agree.
    if (auto* agent = o.GetComponent<engine::NavMeshAgent>())
      agent->Warp(at);
    else
      o.transform().position(at);
    Step(2);
  }
  void PlacePlayer(Vector3 at) { Place(body->gameObject(), at); }
  // Counts entries rather than asking for presence, so an object listed twice gives 2 and one
  // outside gives 0.
  int InVolume(AutomaticDoorSystem* d, GameObject& o) {
    return static_cast<int>(
        std::count(d->charsObjsInTrigger.begin(), d->charsObjsInTrigger.end(), &o));
  }
  // A key as the window hands it over: down one frame, up the next.
  void PressKey(engine::Key k) {
    // The event is queued and takes effect in the Step after it, so a check right after PressKey
    // already sees the result.
    engine::Input::PushEvent(engine::InputEvent::KeyDown(k));
    Step();
    engine::Input::PushEvent(engine::InputEvent::KeyUp(k));
    Step();
  }
  FPSAnimatorController* body = nullptr;
};

TEST_F(DoorsHall, AGuardOpensADoorLockedForThePlayerAndThePlayerFollowsThrough) {
  AutomaticDoorSystem* door = Door("RedDoor");
  GameObject* guard = GameObject::Find("Guard");
  ASSERT_TRUE(door && guard);
  // This spot is inside the door's volume, as the count of 1 below shows, so the door stays shut
  // because of the lock and not because nobody is near.
  PlacePlayer({0, 0, 4});
  StepSeconds(2);
  EXPECT_TRUE(IsShut(door)) << "locked for the player";
  EXPECT_EQ(InVolume(door, body->gameObject()), 1);
  Place(*guard, {0, 0, 7});
  StepSeconds(2);
  EXPECT_NEAR(guard->transform().position().z, 7, 0.5f) << "the guard stands in the doorway";
  EXPECT_GE(InVolume(door, *guard), 1);
  EXPECT_TRUE(IsOpen(door)) << "a guard opens it";
  // The player steps in before the guard is moved away. In the other order the volume would be
  // empty for some frames and the door could start to close.
  PlacePlayer({0, 0, 6});
  Place(*guard, {0, 0, 14});  // the guard walks on
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door)) << "the player in the doorway keeps it open";
  // Out on the far side, with the guard at z 14, nobody is left to hold the door.
  PlacePlayer({0, 0, 10});
  StepSeconds(3);
  EXPECT_TRUE(IsShut(door));
  EXPECT_TRUE(door->ClosedForPlayer()) << "passing through unlocks nothing";
}

TEST_F(DoorsHall, UnlockingWhileThePlayerStandsInTheVolumeOpensAtOnce) {
  AutomaticDoorSystem* door = Door("RedDoor");
  PlacePlayer({0, 0, 4.5f});
  StepSeconds(1);
  ASSERT_TRUE(IsShut(door));
  door->ClosedForPlayer(false);
  // Checked with no Step in between: the setter itself has to start the opening, without waiting
  // for the player to enter the volume again.
  EXPECT_TRUE(door->openProcess);
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door));
}

TEST_F(DoorsHall, TheRightCardFromTheBarUnlocksForGoodAlsoAfterARestart) {
  auto card = engine::Assets::Get<InventoryItemSC>("Resources/Items/RedAccessCard.json");
  ASSERT_TRUE(card);
  InventoryUI* bar = On<InventoryUI>("InventoryBar");
  ASSERT_TRUE(bar);
  // The lookup gives a pointer to the asset handle: *card is the handle that the slot and the hand
  // hold, **card the item definition itself.
  InventoryUISlot* slot = bar->FindFreeSlot(**card);
  ASSERT_TRUE(slot);
  slot->AddItem(*card, nullptr, false);
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  slot->ClickOnSlot();  // the player taps the card in the bar
  Step(2);
  // The lock is tried with whatever is in the hand, so the card must have arrived there first.
  ASSERT_TRUE(hands->GetCurrentInvItem());
  DoorLockController* lock = On<DoorLockController>("RedLock");
  lock->Use();
  AutomaticDoorSystem* door = Door("RedDoor");
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_EQ(hands->GetCurrentInvItem(), *card) << "the card stays in the hand";
  // The unlocking was done from elsewhere in the hall; the door moves only now that somebody
  // stands in its volume.
  PlacePlayer({0, 0, 4.5f});
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door));

  Load();  // the game closed and opened again
  // The old pointer belongs to the scene before the load. The lock, bar and hands fetched above
  // are stale as well and are not used again.
  door = Door("RedDoor");
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_TRUE(Door("CodeDoor")->ClosedForPlayer()) << "only the unlocked door changed";
  PlacePlayer({0, 0, 4.5f});
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door));
}

TEST_F(DoorsHall, ALockedDoorIndoorsStartsTheKeyCardQuestOnce) {
  Storyline* story = Storyline::Instance();
  // A static flag that outlives the scene and would leak into later tests, hence the reset at the
  // end. The checks between are EXPECTs, which do not leave the body when they fail.
  TriggerReactionController::playerIndoor = true;
  PlacePlayer({0, 0, 4.5f});
  EXPECT_TRUE(story->IsInActiveQuests("FindKeyCards"));
  // Out of the volume first, so that the next placement counts as a new entry.
  PlacePlayer({0, 0, 1});
  PlacePlayer({0, 0, 4.5f});  // again: the storyline keeps the one quest
  EXPECT_TRUE(story->IsInActiveQuests("FindKeyCards"));
  TriggerReactionController::playerIndoor = false;
}

TEST_F(DoorsHall, ThePlainOpenButtonOpensForAMomentOnly) {
  AutomaticDoorSystem* door = Door("ButtonDoor");
  // The button opens the door without touching its lock, which is why ClosedForPlayer is still
  // true at the end.
  On<DoorLockController>("OpenButton")->Use();
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door));
  PlacePlayer({-7, 0, 4.5f});  // the volume fills and empties again
  PlacePlayer({-7, 0, 1});
  StepSeconds(3);
  EXPECT_TRUE(IsShut(door));
  EXPECT_TRUE(door->ClosedForPlayer());
}

TEST_F(DoorsHall, TheRightKeypadCodeUnlocksItsDoorsAndFinishesItsQuest) {
  Storyline* story = Storyline::Instance();
  ASSERT_TRUE(story);
  // The quest has to be active before the code is entered, so that the right code has something to
  // complete.
  story->StartQuest("VaultCode");
  ASSERT_TRUE(story->IsInActiveQuests("VaultCode"));
  CodeInput* keypad = On<CodeInput>("Keypad");
  CodePanelController* panel = CodePanelController::Instance();
  ASSERT_TRUE(keypad && panel);
  ASSERT_EQ(keypad->GetGeneratedCode().size(), 4u);
  // The player is in place before the code is typed, so the later opening comes from the unlocking
  // and not from a fresh entry.
  PlacePlayer({7, 0, 4.5f});
  keypad->Use();
  StepSeconds(1);
  ASSERT_TRUE(panel->IsActive());
  // Button values 0 to 9 are the digits, so the character '7' becomes 7; the value 10 sent
  // afterwards is Enter.
  for (char c : keypad->GetGeneratedCode()) panel->ButtonClickReciver(c - '0');
  panel->ButtonClickReciver(10);
  EXPECT_EQ(panel->DisplayText(), "OPEN!");
  EXPECT_TRUE(story->IsInCompletedeQuests("VaultCode"));
  AutomaticDoorSystem* door = Door("CodeDoor");
  EXPECT_FALSE(door->ClosedForPlayer());
  StepSeconds(2);
  EXPECT_TRUE(IsOpen(door)) << "the player stood at the door: it opens at once";
  // IsOpen looks at the first leaf only, so the second one is checked by its own offset.
  EXPECT_GT(door->secondDoorTransform->localPosition().x, 1) << "both leaves move";
}

TEST_F(DoorsHall, ACatchWhileThePanelIsOpenClosesIt) {
  CodeInput* keypad = On<CodeInput>("Keypad");
  CodePanelController* panel = CodePanelController::Instance();
  keypad->Use();
  StepSeconds(1);
  ASSERT_TRUE(panel->IsActive());
  panel->ButtonClickReciver(1);
  // Nothing here calls ClosePanel: setting the catch flag alone has to bring the panel down.
  AIDataAboutPlayer::Instance()->CathchUpInProcess(true);
  StepSeconds(1);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(
      GameObject::Find("KeypadPanel")->transform().Find("Panel")->gameObject().activeSelf())
      << "the close sequence hid the panel";
  AIDataAboutPlayer::Instance()->CathchUpInProcess(false);
}

TEST_F(DoorsHall, HudMessagesWaitWhileTheKeypadPanelIsOnScreen) {
  CanvasUIController* hud = CanvasUIController::Instance();
  CodePanelController* panel = CodePanelController::Instance();
  On<CodeInput>("Keypad")->Use();
  // One frame is enough for the panel to hold messages back, even if it is still opening.
  Step();
  hud->ShowHintMassage("Closed");
  StepSeconds(2);
  EXPECT_EQ(hud->MassageListCount(), 1) << "the message waits under the panel";
  panel->ClosePanel();
  StepSeconds(1);
  EXPECT_EQ(hud->MassageListCount(), 0) << "and shows once the panel has gone";
}

TEST_F(DoorsHall, TheKeypadPanelTakesTheKeyboard) {
  using engine::Key;
  CodeInput* keypad = On<CodeInput>("Keypad");
  CodePanelController* panel = CodePanelController::Instance();
  keypad->Use();
  StepSeconds(1);
  ASSERT_TRUE(panel->IsActive());
  // Every digit on the main row and on the number pad types its digit; Backspace
  // and Delete clear what was typed.
  struct Case {
    Key key;
    const char* digit;
    Key clear;
  };
  // The clearing key alternates, Backspace after even digits and Delete after odd ones, so both
  // are tried on both rows.
  const Case cases[] = {
      {Key::Num0, "0", Key::Backspace},    {Key::Num1, "1", Key::Delete},
      {Key::Num2, "2", Key::Backspace},    {Key::Num3, "3", Key::Delete},
      {Key::Num4, "4", Key::Backspace},    {Key::Num5, "5", Key::Delete},
      {Key::Num6, "6", Key::Backspace},    {Key::Num7, "7", Key::Delete},
      {Key::Num8, "8", Key::Backspace},    {Key::Num9, "9", Key::Delete},
      {Key::Keypad0, "0", Key::Backspace}, {Key::Keypad1, "1", Key::Delete},
      {Key::Keypad2, "2", Key::Backspace}, {Key::Keypad3, "3", Key::Delete},
      {Key::Keypad4, "4", Key::Backspace}, {Key::Keypad5, "5", Key::Delete},
      {Key::Keypad6, "6", Key::Backspace}, {Key::Keypad7, "7", Key::Delete},
      {Key::Keypad8, "8", Key::Backspace}, {Key::Keypad9, "9", Key::Delete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyName(c.key)));
    PressKey(c.key);
    EXPECT_EQ(panel->DisplayText(), c.digit);
    // Without the clearing, entries would add up: 1 and then 2 would show "12" instead of "2".
    PressKey(c.clear);
    EXPECT_EQ(panel->DisplayText(), "");
  }
  // Escape closes the panel, and only the panel: the HUD's pause button, which Escape
  // also presses, lies under it. What is typed stays for the next opening.
  CanvasUIController* hud = CanvasUIController::Instance();
  engine::Button* pauseBtn =
      engine::FindChildComponent<engine::Button>(hud->transform(), "StaminaBtn");
  ASSERT_TRUE(pauseBtn);
  int pauseTaps = 0;
  // The handle is kept because the callback refers to a local counter and must be removed before
  // that counter goes out of scope.
  auto listener = pauseBtn->onClick.AddListener(*hud, [&pauseTaps] { ++pauseTaps; });
  PressKey(Key::Num7);
  PressKey(Key::Escape);
  StepSeconds(1);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_EQ(pauseTaps, 0);
  PressKey(Key::Escape);  // with the panel gone, Escape is the pause key again
  EXPECT_EQ(pauseTaps, 1);
  pauseBtn->onClick.RemoveListener(listener);
  // If the closed panel took this key, the display would read "78" at the next opening.
  PressKey(Key::Num8);  // a closed panel takes no digits
  keypad->Use();
  StepSeconds(1);
  ASSERT_TRUE(panel->IsActive());
  EXPECT_EQ(panel->DisplayText(), "7");
  // The leftover 7 would otherwise become the first digit of the code typed next.
  PressKey(Key::Backspace);
  // The code typed on both rows, then Enter (Return and the pad's Enter alike).
  bool pad = false;
  // Switches rows after each digit: a code 4711 would be typed as Num4, Keypad7, Num1, Keypad1.
  for (char c : keypad->GetGeneratedCode()) {
    int d = c - '0';
    // Adding the digit to the row's zero key relies on each row's ten keys having consecutive
    // values in the enum.
    PressKey(static_cast<Key>(static_cast<int>(pad ? Key::Keypad0 : Key::Num0) + d));
    pad = !pad;
  }
  EXPECT_EQ(panel->DisplayText(), keypad->GetGeneratedCode());
  PressKey(Key::Enter);
  EXPECT_EQ(panel->DisplayText(), "OPEN!");
  EXPECT_FALSE(Door("CodeDoor")->ClosedForPlayer());
}

TEST_F(DoorsHall, TwoKeypadsAndTheirDoorsKeepTheirOwnCodesAndLocksAcrossARestart) {
  CodeInput* keypad = On<CodeInput>("Keypad");
  CodeInput* side = On<CodeInput>("SideKeypad");
  CodePanelController* panel = CodePanelController::Instance();
  ASSERT_TRUE(keypad && side && panel);
  // Copied as strings, because the keypads they come from are replaced by the Load further down.
  const std::string code = keypad->GetGeneratedCode();
  const std::string sideCode = side->GetGeneratedCode();
  ASSERT_EQ(sideCode.size(), 4u);
  // Each code is stored under its own key, which is what keeps the two keypads apart after the
  // restart.
  EXPECT_EQ(engine::Preferences::GetString("DoorsHall.Keypad"), code);
  EXPECT_EQ(engine::Preferences::GetString("DoorsHall.SideKeypad"), sideCode);

  side->Use();
  StepSeconds(1);
  ASSERT_TRUE(panel->IsActive());
  for (char c : sideCode) panel->ButtonClickReciver(c - '0');
  panel->ButtonClickReciver(10);
  EXPECT_EQ(panel->DisplayText(), "OPEN!");
  EXPECT_FALSE(Door("SideDoor")->ClosedForPlayer());
  EXPECT_TRUE(Door("CodeDoor")->ClosedForPlayer()) << "the other keypad's door stays locked";

  Load();  // the game closed and opened again
  EXPECT_EQ(On<CodeInput>("Keypad")->GetGeneratedCode(), code);
  EXPECT_EQ(On<CodeInput>("SideKeypad")->GetGeneratedCode(), sideCode);
  EXPECT_FALSE(Door("SideDoor")->ClosedForPlayer());
  EXPECT_TRUE(Door("CodeDoor")->ClosedForPlayer());
}

}  // namespace
}  // namespace game
