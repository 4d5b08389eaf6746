// The quest markers: pictures on the HUD that point at a quest's targets for a while
// after the player has paid for them with an advert.
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"

namespace game {

namespace {

void ShowMarker(const engine::Ref<engine::Image>& marker, bool shown) {
  if (marker) marker->gameObject().SetActive(shown);
}

// Degrees between the player's facing and the way to the target, both flat on the ground.
float FlatAngle(const engine::Transform& player, engine::Vector3 target) {
  engine::Vector3 forward = player.forward();
  engine::Vector3 toTarget = target - player.position();
  forward.y = 0;
  toTarget.y = 0;
  return engine::Vector3::Angle(forward, toTarget);
}

// The access cards lying in the world, in the inventory's list order.
std::vector<engine::Ref<engine::GameObject>> AccessCardsInWorld() {
  if (const auto& override = StoryHooks::Get().accessCardsInWorld) return override();
  std::vector<engine::Ref<engine::GameObject>> cards;
  InventorySystem* inventory = InventorySystem::Instance();
  if (!inventory) return cards;
  for (const auto& item : inventory->instantiatedWorldObjects) {
    if (!item || !item->inventoryItemDefinition) continue;
    if (item->inventoryItemDefinition->itemName.find("Access") != std::string::npos)
      cards.push_back(&item->gameObject());
  }
  return cards;
}

}  // namespace

engine::Routine Storyline::ShowHintCor(Quest* quest, float time) {
  if (quest->questName == "FindKeyCards") {
    // The cards may have moved or been picked up since the quest began: point at the
    // ones lying in the world now, paired with the markers by place in the list.
    quest->objectsForHint = AccessCardsInWorld();
  }
  float elapsed = 0;
  while (true) {
    if (elapsed >= time) {
      for (auto& marker : quest->questHintImages) ShowMarker(marker, false);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    std::vector<engine::Ref<engine::GameObject>>& targets = quest->objectsForHint;
    std::vector<engine::Ref<engine::Image>>& markers = quest->questHintImages;
    FPSAnimatorController* body = FPSAnimatorController::Instance();
    engine::Transform* player = body ? body->playerTransform.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (targets[i]) {
        if (i >= markers.size() || !markers[i]) co_return;
        engine::Vector3 at = targets[i]->transform().position();
        if (camera) {
          engine::Vector3 screen = camera->WorldToScreenPoint(at);
          engine::RectTransformOf(markers[i]->gameObject()).position({screen.x, screen.y});
        }
        bool shown = !player || FlatAngle(*player, at) <= 90;
        if (player && engine::Vector3::Distance(player->position(), at) < kHideDistance)
          shown = false;
        ShowMarker(markers[i], shown);
      } else {
        // The list closes up; the markers keep their places, so the target that moved into
        // place i is looked at in the next frame.
        targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < markers.size()) ShowMarker(markers[i], false);
      }
    }
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace game
