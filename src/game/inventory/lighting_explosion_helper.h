#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class InventoryItemObject;

// The electromagnetic trap's end: the guard that touched it calls
// TrapDeactivator. The trap vanishes at once, its lightning splash shows two
// frames later, and a second after that it leaves the world registry, the
// world is saved without it and its object goes.
class LightingExplosionHelper : public engine::Component {
 public:
  static constexpr const char* kSplashName = "LightningExplosionBlue";

  engine::Ref<engine::GameObject> lightingSplash;
  engine::Ref<InventoryItemObject> inventoryItemObject;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Rigidbody> rigidBody;

  void Start() override;
  void TrapDeactivator();
  bool deactivating() const { return deactivating_; }

 private:
  engine::Routine DeactivateCor();
  bool deactivating_ = false;
};

}  // namespace game
