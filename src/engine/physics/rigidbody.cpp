/*
 * Forwards the component's calls to the physics service, which keeps the simulated state; the
 * component itself holds only settings and its record. Calls that touch the simulation go through
 * record_, which is empty outside the service, and then mostly through PhysicsService::Body, which
 * applies changed fields to the actor before giving access to it. The result is tested before use,
 * since a body may have no actor. Setters and forces check for finite input before they look at
 * the record, so a bad vector is logged even on a body that is not being simulated.
 */
#include "engine/physics/rigidbody.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {

ENGINE_REGISTER_ENUM(RigidbodyConstraints,
                     {{"None", RigidbodyConstraints::None},
                      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                      {"FreezePosition", RigidbodyConstraints::FreezePosition},
                      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                      {"FreezeAll", RigidbodyConstraints::FreezeAll}});

ENGINE_REGISTER_COMPONENT(Rigidbody, "Rigidbody") {
  // Velocity and pose are not listed because they are read from the service's actor and are not
  // stored in the component.
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("detectCollisions", &Rigidbody::detectCollisions)
      .Field("constraints", &Rigidbody::constraints)
      .Op("Sleep", &Rigidbody::Sleep)
      .Op("WakeUp", &Rigidbody::WakeUp);
}

namespace {

// Only logs and returns false; it cannot stop the caller, so the calling method has to return
// right after it.
bool Refuse(const Rigidbody& rb, const char* what) {
  Debug::Log(fmt::format("Rigidbody.{} on {}: the value is not finite; ignored", what,
                         rb.gameObject().name()));
  return false;
}

}  // namespace

// Leaves out record_, which starts empty: a record ties one component to its place in the service,
// so the copy has to join through its own OnEnable. A new setting must be added to this list by
// hand, or copies will silently get its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      detectCollisions(other.detectCollisions),
      constraints(other.constraints) {}

// The service's body records point back at the component, so it has to leave before its memory
// goes.
Rigidbody::~Rigidbody() {
  record_.Leave(*this);
}

void Rigidbody::OnEnable() {
  gameObject().world().GetService<PhysicsService>().Add(*this);
}

void Rigidbody::OnDisable() {
  record_.Leave(*this);
}

Vector3 Rigidbody::velocity() const {
  if (!record_) return {};
  // Body takes a non-const reference because it applies changed fields and lets waiting colliders
  // join, so even this getter can change the service's state.
  auto a = record_.service()->Body(const_cast<Rigidbody&>(*this));
  return a ? a.world->linearVelocity(a.actor) : Vector3{};
}

void Rigidbody::velocity(Vector3 v) {
  if (!v.IsFinite()) {
    Refuse(*this, "velocity");
    return;
  }
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) a.world->SetLinearVelocity(a.actor, v);
}

Vector3 Rigidbody::angularVelocity() const {
  if (!record_) return {};
  auto a = record_.service()->Body(const_cast<Rigidbody&>(*this));
  return a ? a.world->angularVelocity(a.actor) : Vector3{};
}

void Rigidbody::angularVelocity(Vector3 w) {
  if (!w.IsFinite()) {
    Refuse(*this, "angularVelocity");
    return;
  }
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) a.world->SetAngularVelocity(a.actor, w);
}

// Reads the actor when there is one; otherwise the Transform stands in for it.
Vector3 Rigidbody::position() const {
  if (record_)
    if (auto a = record_.service()->Body(const_cast<Rigidbody&>(*this)))
      return a.world->position(a.actor);
  return transform().position();
}

void Rigidbody::position(Vector3 p) {
  if (!p.IsFinite()) {
    Refuse(*this, "position");
    return;
  }
  // Set before the record is checked, so a body outside the simulation still moves with its
  // Transform.
  transform().position(p);
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) {
    // Moves the actor now instead of at the next full sync, because the getter reads the actor and
    // would otherwise still return the old pose.
    a.world->SetPose(a.actor, p, transform().rotation());
    record_.service()->SyncBody(*this);
  }
}

Quaternion Rigidbody::rotation() const {
  if (record_)
    if (auto a = record_.service()->Body(const_cast<Rigidbody&>(*this)))
      return a.world->rotation(a.actor);
  return transform().rotation();
}

void Rigidbody::rotation(Quaternion q) {
  if (!q.IsFinite()) {
    Refuse(*this, "rotation");
    return;
  }
  transform().rotation(q);
  if (!record_) return;
  // SetPose takes a whole pose, so the position half is filled in from the Transform.
  if (auto a = record_.service()->Body(*this)) a.world->SetPose(a.actor, transform().position(), q);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!p.IsFinite()) {
    Refuse(*this, "MovePosition");
    return;
  }
  // The null half is left as queued, so MovePosition and MoveRotation before the same step combine
  // into one move. A half that is never given keeps the Transform's value from the first call, and
  // of two MovePosition calls the later one wins.
  if (record_) record_.service()->QueueMove(*this, &p, nullptr);
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!q.IsFinite()) {
    Refuse(*this, "MoveRotation");
    return;
  }
  if (record_) record_.service()->QueueMove(*this, nullptr, &q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!force.IsFinite()) {
    Refuse(*this, "AddForce");
    return;
  }
  if (!record_) return;
  // Handed to the physics world at once, unlike MovePosition, which waits in the body's record.
  if (auto a = record_.service()->Body(*this)) a.world->AddForce(a.actor, force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!force.IsFinite() || !position.IsFinite()) {
    Refuse(*this, "AddForceAtPosition");
    return;
  }
  if (!record_) return;
  if (auto a = record_.service()->Body(*this))
    a.world->AddForceAtPosition(a.actor, force, position, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!torque.IsFinite()) {
    Refuse(*this, "AddTorque");
    return;
  }
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) a.world->AddTorque(a.actor, torque, mode);
}

bool Rigidbody::IsSleeping() const {
  // A body outside the simulation counts as awake.
  if (!record_) return false;
  auto a = record_.service()->Body(const_cast<Rigidbody&>(*this));
  return a && a.world->IsSleeping(a.actor);
}

void Rigidbody::Sleep() {
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) a.world->Sleep(a.actor);
}

void Rigidbody::WakeUp() {
  if (!record_) return;
  if (auto a = record_.service()->Body(*this)) a.world->WakeUp(a.actor);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // A point that is not finite gives zero velocity without a log line, unlike the setters.
  if (!record_ || !worldPoint.IsFinite()) return {};
  auto a = record_.service()->Body(const_cast<Rigidbody&>(*this));
  return a ? a.world->PointVelocity(a.actor, worldPoint) : Vector3{};
}

}  // namespace engine
