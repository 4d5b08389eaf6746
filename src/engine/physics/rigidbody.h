#pragma once

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsService;
namespace detail {
struct PhysicsAccess;
}

// Puts its object under the simulation: the colliders on the object and on
// its children (down to the next Rigidbody) move as one body. A dynamic body
// writes its pose back into the Transform after each step; a kinematic one
// follows its Transform (or MovePosition) and pushes dynamic bodies on its
// way. Moving the Transform of a dynamic body teleports it.
//
// The fields are read at each step and before each call below, so
// `isKinematic = false` followed by AddForce applies the force to the
// released body. Bad values (mass not positive, NaN or infinite vectors) are
// refused with one log line.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass = 1;             // kg
  float drag = 0;             // per second: velocity shrinks by 1 / (1 + drag × dt) each step
  float angularDrag = 0.05f;  // the same for the turn rate
  bool useGravity = true;
  bool isKinematic = false;
  // Off: the body's colliders take no part in collisions, triggers or queries.
  bool detectCollisions = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vector3 velocity() const;  // m/s
  void velocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void angularVelocity(Vector3 w);
  // The body's pose; setting it teleports the body and its Transform.
  Vector3 position() const;
  void position(Vector3 p);
  Quaternion rotation() const;
  void rotation(Quaternion q);

  // Kinematic: moves to the pose during the next step, pushing what is in
  // the way. Dynamic: teleports there at the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // Kinematic bodies ignore forces.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // A body that has rested for a while sleeps until something touches it, a
  // force or velocity is applied, or WakeUp.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // Velocity of the body's material at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::PhysicsAccess;
  // The service it takes part in and its record there (written by the service only).
  ServiceRecord<PhysicsService> record_;
};

}  // namespace engine
