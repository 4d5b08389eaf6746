#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bar_fixture.h"
#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"
#include "game/player/first_person_raycaster.h"
#include "support/test_paths.h"

namespace game {

// The player's hands in a small world built in code, with the shipped item definitions and
// their world templates: a floor, the eyes at 1.6 m looking along +z (the view ray), the
// right-hand anchor, a bar of four slots, the inventory model and the save service.
class HandsTest : public BarTest {
 protected:
  HandsTest() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    engine::GameObject* floor = Make("Floor");
    floor->transform().position({0, -0.25f, 0});
    floor->transform().localScale({30, 0.5f, 30});
    floor->AddComponent<engine::BoxCollider>()->walkable = true;
    save = Make("Save")->AddComponent<SaveController>();
    eyes = Make("Eyes");
    eyes->transform().position({0, 1.6f, 0});
    ray = eyes->AddComponent<FirstPersonRaycaster>();
    ray->startRayTransform = &eyes->transform();
    engine::GameObject* hand = Make("RightHand");
    hand->transform().position({0.28f, 1.25f, 0.35f});
    anchor = Make("InventoryItemPlaceRH", hand);
    anchor->transform().localPosition({0, 0, 0.1f});
    BuildBar({"Slot1", "Slot2", "Slot3", "Slot4"});
    inventory = Make("Inventory")->AddComponent<InventorySystem>();
    hands = Make("Hands")->AddComponent<InventoryForPlayer>();
    InventoryForPlayer::e_TakeObjToHands.Subscribe(this,
                                                   std::function<void()>([this] { ++taken; }));
    InventoryForPlayer::e_ThrowObjFromHands.Subscribe(this,
                                                      std::function<void()>([this] { ++emptied; }));
    InventoryForPlayer::e_TakeUsableObjToHands.Subscribe(
        this, std::function<void(InventoryItemObject*)>(
                  [this](InventoryItemObject* item) { usableTaken.emplace_back(item); }));
    Step(2);  // Start everywhere, and the new game's start-up save
  }
  ~HandsTest() override {
    InventoryForPlayer::e_TakeObjToHands.Unsubscribe(this);
    InventoryForPlayer::e_ThrowObjFromHands.Unsubscribe(this);
    InventoryForPlayer::e_TakeUsableObjToHands.Unsubscribe(this);
  }

  static std::shared_ptr<InventoryItemSC> Def(const std::string& name) {
    auto def = engine::Assets::Get<InventoryItemSC>("Resources/Items/" + name + ".json");
    EXPECT_TRUE(def) << name;
    return def ? *def : nullptr;
  }
  // A loose world item of the shipped template, registered as a scene item would be.
  InventoryItemObject* WorldItem(const std::string& name, engine::Vector3 where) {
    std::shared_ptr<InventoryItemSC> def = Def(name);
    engine::GameObject* go =
        engine::Instantiate(*def->itemWorldObject, where, engine::Quaternion::identity());
    auto* item = go->GetComponent<InventoryItemObject>();
    inventory->AddToInstatntiatedList(item);
    return item;
  }
  // Puts `count` items of `name` into the bar as Grab would (one add each).
  void Stock(const std::string& name, int count = 1, IUsableInventoryItem* usable = nullptr) {
    for (int i = 0; i < count; ++i) Add(Def(name), usable);
  }
  InventoryItemObject* Held() const { return hands->GetCurrentInvItemObj(); }
  engine::Vector3 ViewForward() const { return eyes->transform().forward(); }
  bool SaveExists() const { return std::filesystem::exists(GlobalSettings::SaveFilePath()); }
  void DeleteSave() const { std::filesystem::remove(GlobalSettings::SaveFilePath()); }
  bool SavedAsLoose(const std::string& name) const {
    for (const auto& record : save->saveData.sceneObjectSaveDatas)
      if (record.itemName == name) return true;
    return false;
  }

  SaveController* save = nullptr;
  engine::GameObject* eyes = nullptr;
  engine::GameObject* anchor = nullptr;
  FirstPersonRaycaster* ray = nullptr;
  InventorySystem* inventory = nullptr;
  InventoryForPlayer* hands = nullptr;
  int taken = 0, emptied = 0;
  std::vector<engine::Ref<InventoryItemObject>> usableTaken;
};

}  // namespace game
