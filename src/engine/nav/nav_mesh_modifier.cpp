/*
 * Registers the component under the name NavMeshModifier and ties three named fields to its
 * members, nothing more.
 */
#include "engine/nav/nav_mesh_modifier.h"

#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshModifier, "NavMeshModifier") {
  t.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
      .Field("overrideArea", &NavMeshModifier::overrideArea)
      .Field("area", &NavMeshModifier::area);
}

}  // namespace engine
