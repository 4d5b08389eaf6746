#pragma once

#include <cstdint>
#include <memory>

namespace game {

class InventoryItemObject;
struct InventoryItemSC;

// A component of an item's world object that gives the item an action and a charge (the
// electro weapon's shots, the energy drink's refill). Looked up on the object with
// GetComponent<IUsableInventoryItem>().
class IUsableInventoryItem {
 public:
  virtual ~IUsableInventoryItem() = default;

  // The player pressed Use while holding the item.
  virtual void Use() = 0;
  // Hands the component its world object and its definition.
  virtual void InitFields(InventoryItemObject* inventoryItemObject,
                          const std::shared_ptr<InventoryItemSC>& inventoryItemSC) = 0;
  virtual void SetCharge(std::int32_t value) = 0;
  // The charge capacity.
  virtual std::int32_t GetMaxLoadCount() const = 0;
  // The current charge.
  virtual std::int32_t GetCurrentLoadCount() const = 0;
};

}  // namespace game
