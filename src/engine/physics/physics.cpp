/*
 * Static front for the physics queries and settings of the current world: calls end in that
 * world's PhysicsService, and no state is kept here. Ray, sphere cast and overlap queries first
 * pass CheckRay or CheckSphere; a refused one logs a line and returns an empty result without
 * reaching the service. The short overloads fill in a layer mask and the UseGlobal trigger rule
 * and call the long ones, so the checks run once per query.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/physics/physics_service.h"

namespace engine {

ENGINE_REGISTER_ENUM(QueryTriggerInteraction, {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                               {"Ignore", QueryTriggerInteraction::Ignore},
                                               {"Collide", QueryTriggerInteraction::Collide}});
ENGINE_REGISTER_ENUM(ForceMode, {{"Force", ForceMode::Force},
                                 {"Impulse", ForceMode::Impulse},
                                 {"VelocityChange", ForceMode::VelocityChange},
                                 {"Acceleration", ForceMode::Acceleration}});

// Scene data writes a mask as {"value": bits}.
ENGINE_REGISTER_RECORD(LayerMask, "LayerMask") {
  t.Field("value", &LayerMask::value);
}

namespace {

// Looked up on each call, so a change of current world takes effect at the next call; don't keep
// the reference across such a change.
PhysicsService& PhysicsOfWorld() {
  return World::Current().GetService<PhysicsService>();
}

// Bad numbers are refused with one line naming the query.
bool CheckRay(const char* query, Vector3 origin, Vector3 direction, float maxDistance) {
  // The distance is tested for NaN only, because infinity is its default and means no limit. A
  // zero direction passes this check.
  if (origin.IsFinite() && direction.IsFinite() && !std::isnan(maxDistance)) return true;
  Debug::Log(std::string("Physics.") + query +
             ": the origin, direction or distance is not a number; nothing is hit");
  return false;
}

// The ray check comes first and returns at once, so a query with several bad values still logs a
// single line.
bool CheckSphere(const char* query, Vector3 origin, float radius, Vector3 direction,
                 float maxDistance) {
  if (!CheckRay(query, origin, direction, maxDistance)) return false;
  // Zero is refused along with negative, infinite and NaN radii; a query without thickness belongs
  // to Raycast.
  if (std::isfinite(radius) && radius > 0) return true;
  Debug::Log(std::string("Physics.") + query + ": radius " + std::to_string(radius) +
             " must be positive; nothing is hit");
  return false;
}

}  // namespace

Vector3 Physics::gravity() {
  return PhysicsOfWorld().physicsWorld().gravity();
}

void Physics::gravity(Vector3 g) {
  // One bad component refuses the whole vector: (0, NaN, 0) leaves all three components as they
  // were.
  if (!g.IsFinite()) {
    Debug::Log("Physics.gravity: the value is not finite; gravity is unchanged");
    return;
  }
  PhysicsOfWorld().physicsWorld().gravity(g);
}

bool Physics::queriesHitTriggers() {
  return PhysicsOfWorld().queriesHitTriggers;
}
// Stored on the current world's service, so it does not carry over to another world.
void Physics::queriesHitTriggers(bool hit) {
  PhysicsOfWorld().queriesHitTriggers = hit;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
  // An empty optional therefore means either a refused query or a ray that met nothing; the log
  // line tells them apart.
  if (!CheckRay("Raycast", origin, direction, maxDistance)) return std::nullopt;
  return PhysicsOfWorld().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

HitCount Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, std::span<RaycastHit> hits) {
  // On refusal the count is empty and `hits` is left unwritten, so callers must go by the count
  // and not by what the span holds.
  if (!CheckRay("RaycastAll", origin, direction, maxDistance)) return {};
  return PhysicsOfWorld().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
}

HitCount Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                             std::span<RaycastHit> hits) {
  // The default mask is ~(1 << 2), so colliders on layer 2 are left out unless the caller uses the
  // long form.
  return RaycastAll(origin, direction, maxDistance, kDefaultRaycastLayers,
                    QueryTriggerInteraction::UseGlobal, hits);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers) {
  if (!CheckSphere("SphereCast", origin, radius, direction, maxDistance)) return std::nullopt;
  return PhysicsOfWorld().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

HitCount Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers,
                                std::span<RaycastHit> hits) {
  // Checked under its own name, so the log line points to the call that was really made.
  if (!CheckSphere("SphereCastAll", origin, radius, direction, maxDistance)) return {};
  return PhysicsOfWorld().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers,
                                        hits);
}

HitCount Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                std::span<RaycastHit> hits) {
  return SphereCastAll(origin, radius, direction, maxDistance, kDefaultRaycastLayers,
                       QueryTriggerInteraction::UseGlobal, hits);
}

HitCount Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> colliders) {
  // An overlap has no sweep, so an upward direction and distance 0 stand in to satisfy the ray
  // part of the check; the position and radius are what is really tested.
  if (!CheckSphere("OverlapSphere", position, radius, Vector3::up(), 0)) return {};
  return PhysicsOfWorld().OverlapSphere(position, radius, layerMask, triggers, colliders);
}

HitCount Physics::OverlapSphere(Vector3 position, float radius, std::span<Collider*> colliders) {
  // Unlike the short ray and sphere cast forms, this one uses every layer, so colliders on layer 2
  // are found too.
  return OverlapSphere(position, radius, kAllLayers, QueryTriggerInteraction::UseGlobal, colliders);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= CollisionMatrix::kCount || layer2 < 0 ||
      layer2 >= CollisionMatrix::kCount) {
    Debug::Log("Physics.IgnoreLayerCollision: layers must be 0 to 31");
    return;
  }
  // The matrix stores "collides" and this call speaks of "ignore", hence the negation: ignoring
  // (0, 4) stores false for that pair.
  PhysicsOfWorld().layers().SetCollides(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Negated for the same reason as in IgnoreLayerCollision: a pair that collides is not ignored.
  return !PhysicsOfWorld().layers().Collides(layer1, layer2);
}

void Physics::SyncTransforms() {
  PhysicsOfWorld().SyncTransforms();
}

HitCount Physics::GetStaticColliders(std::span<StaticColliderInfo> out, bool includeTriggers) {
  return PhysicsOfWorld().GetStaticColliders(out, includeTriggers);
}

// Pass the same `includeTriggers` here as to GetStaticColliders, or the span sized from this count
// will not match what is written.
int Physics::StaticColliderCount(bool includeTriggers) {
  return PhysicsOfWorld().StaticColliderCount(includeTriggers);
}

}  // namespace engine
