/*
 * Forwards static navigation queries to the NavService of whichever world is current at the call,
 * keeping no state here.
 */
#include "engine/nav/navigation.h"

#include "engine/core/world.h"
#include "engine/nav/nav_service.h"

namespace engine {

std::optional<NavMeshHit> Navigation::SamplePosition(Vector3 point, float maxDistance,
                                                     int areaMask) {
  // With no mesh yet, the service first builds one from the scene, so this call can be slow.
  return World::Current().GetService<NavService>().SamplePosition(point, maxDistance, areaMask);
}

NavMeshPathStatus Navigation::CalculatePath(Vector3 from, Vector3 to, int areaMask,
                                            NavMeshPath& path) {
  return World::Current().GetService<NavService>().CalculatePath(from, to, areaMask, path);
}

}  // namespace engine
