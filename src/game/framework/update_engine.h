#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/framework/singletone.h"

namespace game {

// Kept for the scenes that carry them; nothing dispatches through these.
// Every component gets its frame, step, contact and timer calls from the
// engine directly.
class ManagedBehaviour : public engine::Component {
 public:
  std::int32_t run_index = 0;

 protected:
  ManagedBehaviour() = default;  // a base only
};

// A plain record stored by value in scene data.
class ManagedNotBehaviourBase {
 public:
  std::int32_t run_index = 0;
};

class UpdateEngine : public Singletone<UpdateEngine> {
 public:
  std::vector<engine::Ref<ManagedBehaviour>> managedBehaviours;
  std::vector<ManagedNotBehaviourBase> managedNotBehaviourBases;
  std::int32_t a = 3;
};

}  // namespace game
