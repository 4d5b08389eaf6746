#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"
#include "game/inventory/item_type.h"

namespace game {

class InventoryItemObject;

// The first-use tutorial: the first time in a game that the player meets each basic
// action, a hint explains it. A preference key per hint remembers it was shown, and a
// new game erases the keys, so the next game explains again.
class ManualHelper : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> interactImg, useImg, grabImg, throwImg, trapSprite;
  std::string interactHelpPopUpName, useHelpPopUpName, grabHelpPopUpName, throwHelpPopUpName,
      inventoryHelpPopUpName, beDiscreetPopUpName, trapPopUpName;

  void InteractHelp();
  void UseHelp();
  void GrabHelp();
  void ThrowHelp();
  void InventoryHelp();
  void BeDiscreetHelp();
  void TrapHelp(ItemType itemType);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The hands' event carries the item; the hint does not need it.
  void OnUsableTaken(InventoryItemObject* item);
  // Shows the hint once per game: nothing when `key` holds 1, else the hint, then 1.
  static void ShowOnce(const char* key, const std::string& popUpName,
                       const std::shared_ptr<engine::Sprite>& picture);
};

}  // namespace game
