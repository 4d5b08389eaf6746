#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/framework/singletone.h"

namespace engine {
class Image;
}

namespace game {

class InventoryItemObject;

// The HUD's bar of energy blocks: the electro weapon's charge while it is held.
// The lit blocks are always the end of the list; a shot darkens the first lit
// one, so the lit run shrinks from its front. A block is lit at alpha 1 and
// dark at alpha 0.
class AmmoCountScreen : public Singletone<AmmoCountScreen> {
 public:
  engine::Ref<engine::Image> mainImage;            // the frame: the first child
  engine::Ref<engine::Image> energyBlockTemplate;  // a hidden block the bar copies
  int energyBlocksCount = 0;
  int activeBlocksCount = 0;
  std::vector<engine::Ref<engine::Image>> blocksList;
  bool isActive = false;

  int EnergyBlocksCount() const { return energyBlocksCount; }
  void EnergyBlocksCount(int value) { energyBlocksCount = value; }

  void CheckUsableObject(InventoryItemObject* item);
  void Activate(int activeBlockCount);
  void DischargeOneBlock();
  void Reload();
  void Deactivate();
  void SetBlockCount(int value);

  // How many blocks are lit now.
  int LitBlockCount() const;
  static bool IsLit(const engine::Image& block);

  void AwakeInit() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DestroyBlocks();
  void LightLast(int count);
};

}  // namespace game
