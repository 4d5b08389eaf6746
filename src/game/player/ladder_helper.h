#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/outline.h"
#include "game/player/i_interactive_object.h"

namespace game {

// A ladder the player climbs with Interact. Its children "BottomPoint",
// "TopPoint" and "ExitPoint" are where the player stands to mount at the
// bottom, to mount at the top and to step off at the top, each facing its own
// forward. A ladder missing any of them says so once and is never climbed.
class LadderHelper : public engine::Component, public IInteractiveObject {
 public:
  engine::Ref<engine::Transform> bottomPoint, topPoint, exitPoint;
  engine::Ref<engine::Outline> outline;

  // Whether all three points were found.
  bool Usable() const { return bottomPoint && topPoint && exitPoint; }

  void Use() override;
  void EnableOutline();
  void DisableOutline();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
