// The items room played in the headless world: collecting, holding, throwing, shooting and
// reloading with the HUD's buttons and the keyboard; a thrown item's noise and the guard that
// hears it; the weapon and the trap against the guard; the room's generator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/ammo_count_screen.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/inventory/item_generator.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;

// Plays the items room from the outside: each test gets a newly loaded room, pushes touches, keys
// and axis values into the shared input, steps frames so the game handles them, then reads the
// result from the slots, the hands, the ammo screen, the guard or the save file. The constructor
// loads the scene and looks its parts up once, and the helpers and tests rely on those pointers.
// Turns add up, so what the player faces depends on the turns before. Input axes and time scale
// outlive a test, so the destructor resets them.
class ItemsRoom : public testing_support::WorldTest {
 protected:
  ItemsRoom() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // EXPECT and not ASSERT, since a constructor cannot use the fatal form. After a failed load
    // the lookups below still run, and the first test checks each pointer.
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/ItemsRoom")));
    Step(30);  // settle on the ground and on the pedestals
    hud = CanvasUIController::Instance();
    ray = FirstPersonRaycaster::Instance();
    body = FPSAnimatorController::Instance();
    hands = InventoryForPlayer::Instance();
    bar = InventoryUI::Instance();
    inventory = InventorySystem::Instance();
    ammo = AmmoCountScreen::Instance();
    if (engine::GameObject* g = engine::GameObject::Find("Guard"))
      guard = g->GetComponent<AI_Controller>();
  }
  ~ItemsRoom() override {
    Input::ClearAxes();
    engine::Time::timeScale(1);
  }
  void Turn(float degrees) {
    // The axis value is divided by the sensitivity that mouse look applies to it, so at a
    // sensitivity of 2 a turn of 40 degrees needs 20. It is set for one frame only; a second frame
    // with it set would turn the player again.
    float sensitivity = body->GetFirstPersonController()->GetMouseLook().XSensitivity;
    Input::SetAxis("m_Horizontal", degrees / sensitivity);
    Step();
    Input::ClearAxis("m_Horizontal");
    Step();
  }
  engine::Button* Btn(const char* name) {
    return engine::FindChildComponent<engine::Button>(hud->transform(), name);
  }
  void Tap(engine::GameObject& element) {
    engine::Vector2 p = engine::RectTransformOf(element).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  void TapButton(const char* name) { Tap(Btn(name)->gameObject()); }
  void TapSlot(std::size_t i) { Tap(Slot(i).gameObject()); }
  void PressKey(Key k) {
    Input::PushEvent(InputEvent::KeyDown(k));
    Step();
    Input::PushEvent(InputEvent::KeyUp(k));
    Step();
  }
  // Throw held down for `seconds`, then let go.
  void HoldThrowKey(double seconds) {
    Input::PushEvent(InputEvent::KeyDown(Key::G));
    Step();
    StepSeconds(seconds);
    Input::PushEvent(InputEvent::KeyUp(Key::G));
    Step();
  }
  InventoryUISlot& Slot(std::size_t i) { return *bar->inventoryUISlots.at(i); }
  // Gives the scene object's name, while HeldName gives the definition's: "SpareBattery" is
  // targeted under its own name but counts as a "Battery" in the slot. With nothing targeted the
  // result is an empty string.
  std::string Targeted() const {
    InventoryItemObject* item = ray->inventoryItemObject.get();
    return item ? item->gameObject().name() : "";
  }
  std::string HeldName() const {
    auto def = hands->GetCurrentInvItem();
    return def ? def->itemName : "";
  }
  GunHelper* HeldGun() const {
    InventoryItemObject* held = hands->GetCurrentInvItemObj();
    return held ? held->GetComponent<GunHelper>() : nullptr;
  }
  std::string ShownHandButton() const {
    engine::Button* b = hud->GetActiveGrabListBtn();
    return b ? b->gameObject().name() : "";
  }
  bool SaveExists() const { return std::filesystem::exists(GlobalSettings::SaveFilePath()); }
  // A test deletes the file and later asks whether it exists: a file found then must have been
  // written in between. Removing a file that is not there is no error.
  void DeleteSave() const { std::filesystem::remove(GlobalSettings::SaveFilePath()); }
  // The guard, eyes closed so that it only hears, standing at `where`.
  void GuardAt(engine::Vector3 where) {
    if (auto* eyes = guard->GetComponent<AI_Raycaster>()) eyes->enabled(false);
    guard->GetComponent<engine::Rigidbody>()->position(where);
    guard->transform().position(where);
  }
  // Grabs the item straight ahead after turning by `degrees`, with the Grab button or key F.
  void GrabAfterTurn(float degrees, const char* expected, bool byKey) {
    Turn(degrees);
    // A failed ASSERT leaves only this helper: nothing is grabbed, and the calling test goes on to
    // its own checks.
    ASSERT_EQ(Targeted(), expected);
    if (byKey)
      PressKey(Key::F);
    else
      TapButton("GrabBtn");
  }

  CanvasUIController* hud = nullptr;
  FirstPersonRaycaster* ray = nullptr;
  FPSAnimatorController* body = nullptr;
  InventoryForPlayer* hands = nullptr;
  InventoryUI* bar = nullptr;
  InventorySystem* inventory = nullptr;
  AmmoCountScreen* ammo = nullptr;
  AI_Controller* guard = nullptr;
};

TEST_F(ItemsRoom, TheRoomLoadsWithEveryPartAndNoComplaint) {
  ASSERT_TRUE(hud && ray && body && hands && bar && inventory && ammo && guard);
  EXPECT_EQ(bar->inventoryUISlots.size(), 6u);
  EXPECT_FALSE(log.Contains("not found"));
  EXPECT_FALSE(log.Contains("no \"InventoryItemPlaceRH\""));
  EXPECT_FALSE(log.Contains("spawns nothing"));
  EXPECT_FALSE(log.Contains("Item definition left out"));
  EXPECT_GE(inventory->instantiatedWorldObjects.size(), 5u);
  EXPECT_EQ(Targeted(), "Battery") << "the battery is straight ahead at eye height";
}

TEST_F(ItemsRoom, APlayerCollectsHoldsShootsReloadsAndThrowsWithButtonsAndKeys) {
  GrabAfterTurn(0, "Battery", false);
  EXPECT_EQ(Slot(0).GetInventoryItemSC()->itemName, "Battery");
  // From the start direction the battery lies at 0 degrees, the weapon at 40 and the spare battery
  // at 80; the Turn of -80 afterwards faces the player forwards again.
  GrabAfterTurn(40, "ElectroWeapon", true);
  EXPECT_EQ(Slot(1).GetInventoryItemSC()->itemName, "ElectroWeapon");
  EXPECT_EQ(Slot(1).chargeCount, 5) << "the weapon lies loaded";
  GrabAfterTurn(40, "SpareBattery", true);
  // The spare shares the first battery's definition, so it raises the count in slot 0 instead of
  // taking a slot of its own.
  EXPECT_EQ(Slot(0).itemCount, 2);
  Turn(-80);

  TapSlot(1);
  ASSERT_EQ(HeldName(), "ElectroWeapon");
  EXPECT_EQ(ShownHandButton(), "ShootBtn");
  EXPECT_EQ(ammo->LitBlockCount(), 5);
  TapButton("ShootBtn");
  ASSERT_NE(HeldGun(), nullptr);
  EXPECT_EQ(HeldGun()->currentLoadCount, 4);
  EXPECT_EQ(ammo->LitBlockCount(), 4);
  // The button's shot took the load from 5 to 4; these four by key bring it to 0. The HUD then
  // offers Reload in place of Shoot, and the slot's charge has followed the gun's load.
  for (int i = 0; i < 4; ++i) PressKey(Key::Q);
  EXPECT_EQ(HeldGun()->currentLoadCount, 0);
  EXPECT_EQ(ShownHandButton(), "ReloadBtn");
  EXPECT_EQ(Slot(1).chargeCount, 0);
  PressKey(Key::R);
  EXPECT_EQ(HeldGun()->currentLoadCount, 5);
  EXPECT_EQ(Slot(0).itemCount, 1) << "one battery went into the weapon";
  EXPECT_EQ(ShownHandButton(), "ShootBtn");
  EXPECT_EQ(ammo->LitBlockCount(), 5);

  // Put the weapon away by its slot, take the last battery and throw it by the key.
  TapSlot(1);
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_FALSE(ammo->isActive);
  EXPECT_EQ(Slot(1).chargeCount, 5);
  TapSlot(0);
  ASSERT_EQ(HeldName(), "Battery");
  // Taken before the throw, since afterwards the hands no longer hold the object. The Ref also
  // tells whether the object still exists.
  engine::Ref<engine::GameObject> thrown(hands->objInHands);
  HoldThrowKey(0.6);
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_TRUE(Slot(0).isEmpty);
  ASSERT_TRUE(thrown);
  EXPECT_GT(thrown->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 3);
  StepSeconds(3);
  EXPECT_LT(thrown->transform().position().y, 0.3f) << "it landed";
}

TEST_F(ItemsRoom, TheThrowButtonChargesTheThrowWhileItIsHeld) {
  GrabAfterTurn(0, "Battery", false);
  struct Case {
    // Seconds held, then the speed allowed one frame after release: 0.05 s lets the battery go at
    // almost no speed, 0.6 s gives 12 to 19 and 1.5 s gives 33 to 36.
    double held;
    float minSpeed, maxSpeed;
  } cases[] = {{0.05, 0, 0.05f}, {0.6, 12, 19}, {1.5, 33, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);

    TapSlot(0);
    ASSERT_EQ(HeldName(), "Battery");
    engine::Ref<engine::GameObject> thrown(hands->objInHands);
    engine::Vector2 p =
        engine::RectTransformOf(Btn("ThrowBtn")->gameObject()).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(4, p));
    Step();
    StepSeconds(c.held);
    Input::PushEvent(InputEvent::TouchUp(4, p));
    Step();
    ASSERT_TRUE(thrown);
    float speed = thrown->GetComponent<engine::Rigidbody>()->velocity().magnitude();
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
    // Put it back into the bar for the next case.
    inventory->GrabItem();
    // The slot is filled from the thrown object, so this has to come before that object is
    // destroyed.
    bar->AddItemToSlot(thrown->GetComponent<InventoryItemObject>());
    engine::Destroy(thrown.get());
    Step();
  }
}

TEST_F(ItemsRoom, AThrownItemLandsIsSavedTwiceAndTheGuardIndoorsWalksToItsNoise) {
  GuardAt({3, 0, 11});
  TriggerReactionController::indoor(true);
  // The room's generator saves when it drops its battery: out of the way for this count.
  engine::DestroyImmediate(&engine::FindObjectOfType<ItemGenerator>()->gameObject());
  GrabAfterTurn(0, "Battery", false);
  TapSlot(0);
  engine::Ref<engine::GameObject> thrown(hands->objInHands);
  // Cleared once the item is in hand, so that an earlier save cannot pass for the throw's.
  DeleteSave();
  // A throw of about 6 m/s towards the partition (the fill the circle reaches in 0.3 s).
  hands->ThrowObjInHands(0.18f);
  EXPECT_TRUE(SaveExists()) << "saved as it left the hand";
  DeleteSave();
  // The two waits bracket the second save: no file by 3.8 s, a file by 4.2 s.
  StepSeconds(3.8);
  EXPECT_FALSE(SaveExists());
  StepSeconds(0.4);
  EXPECT_TRUE(SaveExists()) << "and again about four seconds later";
  ASSERT_TRUE(thrown);
  engine::Vector3 landed = thrown->transform().position();
  EXPECT_LT(landed.z, 6.75f) << "it landed on the player's side of the partition";
  StepSeconds(25);
  float after = engine::Vector3::Distance(guard->transform().position(), landed);
  // The partition stands at z = 6.75 and the guard began at z = 11, so a guard found below 6.75
  // has changed sides.
  EXPECT_LT(guard->transform().position().z, 6.75f) << "the guard came round through the doorway";
  EXPECT_LT(after, 6.0f) << "and up to the item (it started a 14 m walk away)";
}

TEST_F(ItemsRoom, TheWeaponStunsTheGuardForThirtySeconds) {
  GrabAfterTurn(40, "ElectroWeapon", false);
  TapSlot(0);
  // The weapon was grabbed at a heading of 40 degrees; 40 - 20 leaves 20, which is the 0.349 rad
  // below. The guard is then put at about x = 1.37, z = 3.76, right along the line of sight.
  Turn(-20);  // nothing between the player and the guard 4 m away
  ASSERT_EQ(HeldName(), "ElectroWeapon");
  GuardAt({4 * std::sin(0.349f), 0, 4 * std::cos(0.349f)});
  Step();
  TapButton("ShootBtn");
  StepSeconds(0.5);
  EXPECT_EQ(guard->State(), AI_State::Busy);
  StepSeconds(28);
  // The guard is still stunned 28.5 s after the shot and no longer at 32.5 s, which puts the end
  // near 30 s.
  EXPECT_EQ(guard->State(), AI_State::Busy);
  StepSeconds(4);
  EXPECT_NE(guard->State(), AI_State::Busy);
}

TEST_F(ItemsRoom, ATrapTouchedByTheGuardStunsItAndLeavesTheNextSave) {
  engine::GameObject* trap = engine::GameObject::Find("Trap");
  ASSERT_NE(trap, nullptr);
  engine::Ref<engine::GameObject> trapRef(trap);
  GuardAt({3, 0, 11});
  trap->GetComponent<engine::Rigidbody>()->position({1, 0.05f, 11});
  trap->transform().position({1, 0.05f, 11});
  bool stunned = false;
  // At most 1800 frames, which is 30 s at 60 frames a second. The loop ends on the first frame the
  // guard is Busy, so the wait below counts from the stun.
  for (int i = 0; i < 60 * 30 && !stunned; ++i) {
    Step();
    stunned = guard->State() == AI_State::Busy;
  }
  ASSERT_TRUE(stunned) << "the guard walked into the trap";
  // Enough for the two frames before the splash and the second after it, at the end of which the
  // trap is destroyed and a save is written.
  StepSeconds(1.5);
  EXPECT_FALSE(trapRef);
  auto* save = SaveController::Instance();
  for (const auto& record : save->saveData.sceneObjectSaveDatas)
    EXPECT_NE(record.itemName, "ElectromagneticTrap");
}

TEST_F(ItemsRoom, TheGeneratorDropsABatteryIntoItsVolume) {
  ItemGenerator* generator = engine::FindObjectOfType<ItemGenerator>();
  ASSERT_NE(generator, nullptr);
  // The exact count below also catches a generator that drops a second battery while the first
  // still lies in its volume.
  StepSeconds(4);
  ASSERT_EQ(generator->itemsInTrigger.size(), 1u);
  EXPECT_EQ(generator->itemsInTrigger[0]->inventoryItemDefinition->itemName, "Battery");
}

}  // namespace
}  // namespace game
