#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/i_interactive_object.h"

namespace engine {
class TimelinePlayer;
struct TimelineAsset;
}  // namespace engine

namespace game {

// A crate whose lid opens and closes, with its sequence, each time the player
// uses it. A use while the lid moves is ignored.
class CrateController : public engine::Component, public IInteractiveObject {
 public:
  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openAnim, closeAnim;
  bool closed = true;
  bool inProcess = false;

  void Use() override;
  void Awake() override;

 private:
  engine::Routine OpenCloseCap();
};

}  // namespace game
