/*
 * Passes a requested move to the physics service that owns the simulation, and describes the
 * component to the shared collider code as an upright capsule. The registered fields feed that
 * description, except minMoveDistance and detectCollisions, which localShape leaves out.
 */
#include "engine/physics/character_controller.h"

#include "engine/data/register.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {

// The physics area's own types and helpers.
using namespace detail;

ENGINE_REGISTER_COMPONENT(CharacterController, "CharacterController") {
  t.Base<Collider>()
      .Field("height", &CharacterController::height)
      .Field("radius", &CharacterController::radius)
      .Field("center", &CharacterController::center)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("minMoveDistance", &CharacterController::minMoveDistance)
      .Field("detectCollisions", &CharacterController::detectCollisions);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
  PhysicsService* service = PhysicsAccess::Service(*this);
  // With no service the call returns None and leaves flags_ and velocity_ as the previous move set
  // them.
  if (!service) return CollisionFlags::None;
  return service->MoveController(*this, motion);
}

Collider::LocalShape CharacterController::localShape() const {
  LocalShape s;
  s.type = ShapeType::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = CapsuleAxis::Y;
  // The limits belong to the shape too: a change of any of them resyncs.
  s.size = {skinWidth, stepOffset, slopeLimit};
  // ScaledGeometry reads size only for boxes, so the limits affect the comparison of two
  // LocalShapes but not the capsule's dimensions.
  return s;
}

}  // namespace engine
