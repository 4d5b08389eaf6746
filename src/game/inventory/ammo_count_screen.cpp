/*
 * Shows the charge of a held electro weapon as a row of blocks. Taking an item raises an event
 * that leads to CheckUsableObject, which rebuilds the row from the weapon's maximum load and
 * lights as many blocks as it has charges. After that the bar does not ask the weapon again:
 * DischargeOneBlock and Reload change the blocks directly and have to be called in step with it.
 * Throwing the item away removes the blocks and hides the frame.
 */
#include "game/inventory/ammo_count_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/item_type.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AmmoCountScreen, "AmmoCountScreen") {
  t.Field("mainImage", &AmmoCountScreen::mainImage)
      .Field("energyBlockTemplate", &AmmoCountScreen::energyBlockTemplate)
      .Field("energyBlocksCount", &AmmoCountScreen::energyBlocksCount)
      .Op("Reload", &AmmoCountScreen::Reload)
      .Op("Deactivate", &AmmoCountScreen::Deactivate)
      .Op("DischargeOneBlock", &AmmoCountScreen::DischargeOneBlock);
}

namespace {

void SetAlpha(engine::Image& block, float alpha) {
  block.color.a = alpha;
}

// Gaps between blocks, as a share of one block's slot in the frame.
constexpr float kBlockGap = 0.15f;

// Block `index` of `count` gets an equal share of the frame's width.
void LayOutBlock(engine::GameObject& block, int index, int count) {
  engine::RectTransform& rt = engine::RectTransformOf(block);
  float share = 1.0f / static_cast<float>(count);
  // Half the gap goes on each side of a block. For index 1 of 4 the share is 0.25, so the block
  // runs from 0.26875 to 0.48125 inside its slot of 0.25 to 0.5. The count must be above zero,
  // which the loop in SetBlockCount ensures.
  float left = share * (static_cast<float>(index) + kBlockGap * 0.5f);
  rt.anchorMin = {left, 0.15f};
  rt.anchorMax = {left + share * (1 - kBlockGap), 0.85f};
  // With no offset and no extra size the block fills its anchors exactly and scales with the
  // frame.
  rt.anchoredPosition = {0, 0};
  rt.sizeDelta = {0, 0};
}

}  // namespace

void AmmoCountScreen::AwakeInit() {
  if (!mainImage && transform().childCount() > 0)
    mainImage = transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
}

void AmmoCountScreen::Start() {
  // The frame stays visible if an item was already taken before Start ran.
  if (mainImage && !isActive) mainImage->gameObject().SetActive(false);
  if (energyBlockTemplate) energyBlockTemplate->gameObject().SetActive(false);
}

void AmmoCountScreen::OnEnable() {
  InventoryForPlayer::e_TakeUsableObjToHands.Subscribe(this, &AmmoCountScreen::CheckUsableObject);
  InventoryForPlayer::e_ThrowObjFromHands.Subscribe(this, &AmmoCountScreen::Deactivate);
}

void AmmoCountScreen::OnDisable() {
  // The events belong to the class InventoryForPlayer, not to this object, so a handler left
  // behind could be called on a disabled screen.
  InventoryForPlayer::e_TakeUsableObjToHands.Unsubscribe(this, &AmmoCountScreen::CheckUsableObject);
  InventoryForPlayer::e_ThrowObjFromHands.Unsubscribe(this, &AmmoCountScreen::Deactivate);
}

bool AmmoCountScreen::IsLit(const engine::Image& block) {
  return block.color.a >= 1;
}

int AmmoCountScreen::LitBlockCount() const {
  return static_cast<int>(std::count_if(blocksList.begin(), blocksList.end(),
                                        [](const auto& b) { return b && IsLit(*b); }));
}

void AmmoCountScreen::CheckUsableObject(InventoryItemObject* item) {
  if (!item || !item->inventoryItemDefinition) return;
  if (item->inventoryItemDefinition->itemType != ItemType::ElectroWeapon) return;
  IUsableInventoryItem* weapon = item->usableInventoryItem();
  if (!weapon) return;
  energyBlocksCount = weapon->GetMaxLoadCount();
  // Must come before Activate: it replaces the old blocks with dark ones, and Activate can only
  // light blocks, not darken them.
  SetBlockCount(energyBlocksCount);
  activeBlocksCount = weapon->GetCurrentLoadCount();
  Activate(activeBlocksCount);
}

void AmmoCountScreen::DestroyBlocks() {
  for (auto& block : blocksList)
    if (block) engine::Destroy(&block->gameObject());
  blocksList.clear();
}

void AmmoCountScreen::SetBlockCount(int value) {
  DestroyBlocks();
  if (!mainImage || !energyBlockTemplate) return;
  int count = std::max(0, value);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* copy =
        engine::Instantiate(energyBlockTemplate->gameObject(), &mainImage->transform());
    copy->name("EnergyBlock" + std::to_string(i));
    // Start hides the template, so a copy of it begins hidden as well.
    copy->SetActive(true);
    LayOutBlock(*copy, i, count);
    engine::Image* block = copy->GetComponent<engine::Image>();
    SetAlpha(*block, 0);
    blocksList.push_back(block);
  }
}

void AmmoCountScreen::LightLast(int count) {
  int n = static_cast<int>(blocksList.size());
  // Walks back from the end: with 5 blocks and a count of 3 it lights indices 4, 3 and 2. A count
  // of zero or less lights nothing, and one that is too large stops at index 0.
  for (int i = n - 1; i >= 0 && i >= n - count; --i)
    if (blocksList[static_cast<size_t>(i)]) SetAlpha(*blocksList[static_cast<size_t>(i)], 1);
}

void AmmoCountScreen::Activate(int activeBlockCount) {
  int blocks = static_cast<int>(blocksList.size());
  LightLast(std::min(activeBlockCount, blocks));
  // Already showing, as when one weapon replaces another: the frame needs no switching on, and the
  // stored count is cut to the blocks that exist.
  if (isActive) {
    activeBlocksCount = std::min(activeBlocksCount, blocks);
    LightLast(activeBlocksCount);
    return;
  }
  if (mainImage) mainImage->gameObject().SetActive(true);
  isActive = true;
}

void AmmoCountScreen::DischargeOneBlock() {
  // Takes the first lit block from the front: if indices 2 to 4 are lit, index 2 goes dark and the
  // lit run still ends at the last block. With none lit nothing changes.
  for (auto& block : blocksList)
    if (block && IsLit(*block)) return SetAlpha(*block, 0);
}

void AmmoCountScreen::Reload() {
  for (auto& block : blocksList)
    if (block) SetAlpha(*block, 1);
}

void AmmoCountScreen::Deactivate() {
  // The throw event carries no item, so it also arrives for things that never opened the bar.
  if (!isActive) return;
  DestroyBlocks();
  if (mainImage) mainImage->gameObject().SetActive(false);
  isActive = false;
}

}  // namespace game
