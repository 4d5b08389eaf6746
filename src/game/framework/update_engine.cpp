/*
 * Registers the record and the component by name together with their listed fields; UpdateEngine's
 * field a is left out of the registration.
 */
#include "game/framework/update_engine.h"

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_RECORD(ManagedNotBehaviourBase, "ManagedNotBehaviourBase") {
  t.Field("run_index", &ManagedNotBehaviourBase::run_index);
}

ENGINE_REGISTER_COMPONENT(UpdateEngine, "UpdateEngine") {
  t.Field("managedBehaviours", &UpdateEngine::managedBehaviours)
      .Field("managedNotBehaviourBases", &UpdateEngine::managedNotBehaviourBases);
}

}  // namespace game
