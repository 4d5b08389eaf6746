// The player sees what they hold: every kind of item shows its model in the
// lower right of the view, in the player's hand, whichever way they look; a
// swap shows the new item only, and an empty hand shows no hand at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bar_fixture.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/framework/save_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/player/first_person_controller_my.h"

namespace game {
namespace {

using engine::Vector3;

// The shipped player in a small world: a floor, the bar of four slots, the
// inventory, the hands and the save service.
class HeldItemView : public BarTest {
 protected:
  HeldItemView() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    engine::GameObject* floor = Make("Floor");
    floor->transform().position({0, -0.25f, 0});
    floor->transform().localScale({30, 0.5f, 30});
    floor->AddComponent<engine::BoxCollider>()->walkable = true;
    Make("Save")->AddComponent<SaveController>();
    auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/player.json");
    EXPECT_TRUE(prefab.ok()) << prefab.error().Text();
    if (!prefab.ok()) return;  // each test asserts the camera and the anchor it needs
    player = engine::Instantiate(**prefab, {0, 0, 0}, engine::Quaternion::identity());
    BuildBar({"Slot1", "Slot2", "Slot3", "Slot4"});
    inventory = Make("Inventory")->AddComponent<InventorySystem>();
    hands = Make("Hands")->AddComponent<InventoryForPlayer>();
    Step(2);
    camera = player->GetComponentInChildren<engine::Camera>();
    anchor = player->transform().Find("FirstPersonCharacter/RightHand/InventoryItemPlaceRH");
    handModel = player->transform().Find("FirstPersonCharacter/RightHand/HandModel");
  }

  static std::shared_ptr<InventoryItemSC> Def(const std::string& name) {
    auto def = engine::Assets::Get<InventoryItemSC>("Resources/Items/" + name + ".json");
    EXPECT_TRUE(def) << name;
    return def ? *def : nullptr;
  }
  // Into the hand as the player would: a slot tap for what the bar keeps, a
  // grab from the floor for the rest.
  InventoryItemObject* Take(const std::string& name) {
    std::shared_ptr<InventoryItemSC> def = Def(name);
    if (!def->isInventory) {
      engine::GameObject* go =
          engine::Instantiate(*def->itemWorldObject, {0, 0.5f, 1}, engine::Quaternion::identity());
      auto* item = go->GetComponent<InventoryItemObject>();
      inventory->AddToInstatntiatedList(item);
      Step();
      hands->PickUpItem(item);
    } else {
      Add(def);
      for (const auto& slot : ui->inventoryUISlots)
        if (slot->GetInventoryItemSC() == def) {
          slot->ClickOnSlot();
          break;
        }
    }
    Step();
    return hands->GetCurrentInvItemObj();
  }
  // Turns the player's view as the look pad does: `pitch` degrees down.
  void Look(float pitch) {
    engine::Transform& eye = camera->transform();
    const Vector3 ahead = engine::Quaternion::Euler(pitch, 0, 0) * Vector3::forward();
    player->GetComponent<FirstPersonController_My>()->CameraLookAt(eye.position() + ahead * 5);
    Step();
  }
  // Where the held item's shapes are on the screen (0..1 from the lower left)
  // and how far ahead of the eye; false when it has nothing drawn.
  bool Seen(InventoryItemObject* item, Vector3& where) {
    engine::Bounds all;
    bool any = false;
    for (auto* r : item->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
      if (!any) all = r->bounds();
      all.Encapsulate(r->bounds());
      any = true;
    }
    if (any) where = camera->WorldToViewportPoint(all.center);
    return any;
  }

  engine::GameObject* player = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* anchor = nullptr;
  engine::Transform* handModel = nullptr;
  InventorySystem* inventory = nullptr;
  InventoryForPlayer* hands = nullptr;
};

TEST_F(HeldItemView, EveryKindOfItemShowsInTheLowerRightOfTheViewWhicheverWayThePlayerLooks) {
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(handModel, nullptr);
  EXPECT_FALSE(handModel->gameObject().activeSelf());  // nothing held yet
  const std::vector<std::string> items = {
      "Battery",         "BlueAccessCard", "ElectroWeapon", "ElectromagneticTrap",
      "EnergyDrink",     "FoodPack",       "Money",         "Note",
      "RedAccessCard",   "Screwdriver",    "Tablet",        "Toolbox",
      "YellowAccessCard"};
  const std::vector<float> pitches = {0, 45, -45};  // ahead, down at the floor, up
  for (const std::string& name : items) {
    for (float pitch : pitches) {
      SCOPED_TRACE(name + " looking " + std::to_string(pitch));
      Look(pitch);
      InventoryItemObject* held = Take(name);
      EXPECT_NEAR(camera->transform().forward().y, -std::sin(pitch * 0.0174533f), 0.02f);
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held->inventoryItemDefinition->itemName, Def(name)->itemName);
      EXPECT_EQ(held->transform().parent(), anchor);
      EXPECT_TRUE(handModel->gameObject().activeInHierarchy());
      Vector3 at;
      ASSERT_TRUE(Seen(held, at)) << "nothing of it is drawn";
      EXPECT_GT(at.x, 0.5f);
      EXPECT_LT(at.x, 0.95f);
      EXPECT_GT(at.y, 0.03f);
      EXPECT_LT(at.y, 0.5f);
      EXPECT_GT(at.z, camera->nearClipPlane + 0.05f);  // in front of the eye, not clipped
      if (Def(name)->isInventory)
        hands->ReturnItemToInventory(true);
      else
        hands->ThrowObjInHands();
      Step();
      EXPECT_TRUE(hands->GetHandsIsFree());
      EXPECT_FALSE(handModel->gameObject().activeSelf());
    }
  }
}

TEST_F(HeldItemView, ASwapShowsTheNewItemOnlyAndPuttingItAwayEmptiesTheHand) {
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(handModel, nullptr);
  Add(Def("Battery"));
  Add(Def("Note"));
  ui->inventoryUISlots.at(0)->ClickOnSlot();
  Step();
  engine::Ref<InventoryItemObject> battery = hands->GetCurrentInvItemObj();
  ASSERT_TRUE(battery);
  ui->inventoryUISlots.at(1)->ClickOnSlot();
  Step();
  EXPECT_FALSE(battery) << "the battery's copy leaves the hand";
  InventoryItemObject* note = hands->GetCurrentInvItemObj();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->inventoryItemDefinition->itemName, Def("Note")->itemName);
  EXPECT_EQ(anchor->childCount(), 1);
  EXPECT_EQ(note->transform().parent(), anchor);
  EXPECT_TRUE(handModel->gameObject().activeSelf());
  Vector3 at;
  ASSERT_TRUE(Seen(note, at));
  EXPECT_GT(at.x, 0.5f);
  ui->inventoryUISlots.at(1)->ClickOnSlot();  // a second tap puts it away
  Step();
  EXPECT_EQ(anchor->childCount(), 0);
  EXPECT_FALSE(handModel->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
