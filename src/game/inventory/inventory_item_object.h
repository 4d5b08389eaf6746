#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

namespace engine {
class AudioClip;
class Outline;
class Rigidbody;
}  // namespace engine

namespace game {

class IUsableInventoryItem;
struct InventoryItemSC;

// An item lying in the world (or held in the hand): the link from a scene
// object to its definition. It glows while the player is near, every knock it
// takes is a noise the guards can hear, and after a throw it saves the world
// at once and again once it has come to rest. Its object is tagged
// "InventoryObject", which is how the view ray and the guards know it.
class InventoryItemObject : public engine::Component {
 public:
  // Trigger volumes with this tag light up the items inside them (the
  // player carries one).
  static constexpr const char* kOutlineHelperTag = "OutlineHelper";
  // Within this distance of the player's chest an item lights up at start.
  static constexpr float kOutlineDistance = 10;

  std::shared_ptr<InventoryItemSC> inventoryItemDefinition;
  std::string itemID;  // unique in its scene: storyline objects come back by it
  std::string uID;     // authored with the object; nothing reads it
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::AnimationCurve noiseByForce;  // impact speed -> loudness 0..1
  std::shared_ptr<engine::AudioClip> fallSound;
  engine::Ref<engine::Outline> outline;
  bool storylineObject = false;

  // The usable component of this object (the weapon, the drink), or none.
  IUsableInventoryItem* usableInventoryItem() const;
  // Finds the usable component when the definition says there is one and
  // hands it this object and the definition.
  void InitUsableComponent();

  void EnableOutline();
  void DisableOutline();
  // Off this very frame, width 0: for a trap that vanishes.
  void DisableOutlineFast();
  void ActivateSaveTimer();
  // Player, loose items (and the storyline poses for a storyline object that
  // cannot go into the bar), then the file.
  void SaveAfterOutFromHands();

  // The loudness of a knock at `impactSpeed` (m/s), within 0..1.
  float NoiseLevelAt(float impactSpeed) const;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Routine DisableOutlineCor();
  engine::Routine SaveTimer();

 private:
  bool IsHeld() const;
  void CheckDistToPlayer();

  engine::Ref<engine::Component> usable_;
};

}  // namespace game
