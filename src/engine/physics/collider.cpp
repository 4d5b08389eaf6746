/*
 * Ties a collider's lifetime to the physics service and turns its local shape into world sizes.
 * Enabling adds the collider to the service; disabling or destroying it leaves through record_,
 * which also gates the body and bounds queries. ScaledGeometry stands apart from that state: it
 * works only from the shape and scale it is given.
 */
#include "engine/physics/collider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/physics/detail/collider_field_codec.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {

void detail::ColliderFieldWritten(Collider& collider) {
  if (PhysicsService* service = PhysicsAccess::Service(collider)) service->FieldsWritten(collider);
}

ENGINE_REGISTER_COMPONENT(Collider, "Collider") {
  t.Field("isTrigger", &Collider::isTrigger).Field("walkable", &Collider::walkable);
}

// record_ is not copied, so the new collider does not share the source's place in the service. A
// field added to the class must be listed here too, or copies lose its value.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), walkable(other.walkable) {}

Collider::~Collider() {
  // This may follow an OnDisable that has already left, so Leave has to accept a repeated call.
  record_.Leave(*this);
}

void Collider::OnEnable() {
  gameObject().world().GetService<PhysicsService>().Add(*this);
}

void Collider::OnDisable() {
  record_.Leave(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Null therefore means either that no body is attached or that the collider is not in the
  // service at present.
  return record_ ? record_.service()->AttachedBody(*this) : nullptr;
}

Bounds Collider::bounds() const {
  if (!record_) return Bounds(transform().position(), Vector3::zero());
  return record_.service()->BoundsOf(*this);
}

namespace {

bool Positive(float f) {
  return std::isfinite(f) && f > 0;
}

std::string Text(Vector3 v) {
  return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace

// Writes *out only on success, so a caller's earlier geometry survives a refusal. Both out and why
// may be null.
bool ScaledGeometry(const Collider::LocalShape& shape, Vector3 scale, ShapeGeometry* out,
                    std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (!shape.center.IsFinite()) return fail("center " + Text(shape.center) + " is not finite");
  // Mirrored objects have negative scale; only the magnitude matters for size, so -2 counts as 2.
  const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  if (!s.IsFinite()) return fail("the object's scale " + Text(scale) + " is not finite");
  ShapeGeometry g;
  g.type = shape.type;
  switch (shape.type) {
    case ShapeType::Box: {
      if (!(Positive(shape.size.x) && Positive(shape.size.y) && Positive(shape.size.z)))
        return fail("size " + Text(shape.size) + " must be positive");
      g.halfExtents = Vector3::Scale(shape.size, s) * 0.5f;
      // Tested again after scaling, because a valid size times a zero scale gives zero and a huge
      // product can overflow to infinity. The earlier test lets the message blame the field rather
      // than the scale.
      if (!(Positive(g.halfExtents.x) && Positive(g.halfExtents.y) && Positive(g.halfExtents.z)))
        return fail("the object's scale " + Text(scale) + " flattens it");
      break;
    }
    case ShapeType::Sphere: {
      if (!Positive(shape.radius))
        return fail(fmt::format("radius {} must be positive", shape.radius));
      g.radius = shape.radius * std::max({s.x, s.y, s.z});
      if (!Positive(g.radius)) return fail("the object's scale " + Text(scale) + " flattens it");
      break;
    }
    case ShapeType::Capsule: {
      if (!Positive(shape.radius))
        return fail(fmt::format("radius {} must be positive", shape.radius));
      if (!Positive(shape.height))
        return fail(fmt::format("height {} must be positive", shape.height));
      // Scene data gives the axis as a number, so any number may arrive here.
      const int d = static_cast<int>(shape.direction);
      if (d > 2) return fail(fmt::format("direction {} must be 0, 1 or 2", d));
      const float axis[3] = {s.x, s.y, s.z};
      g.axis = shape.direction;
      // The remainders pick the two axes other than d: for Y (1) they give 2 and 0. With radius
      // 0.5, height 2 and scale (3, 1, 1), the radius becomes 1.5 and the height max(2, 3) = 3, a
      // sphere.
      g.radius = shape.radius * std::max(axis[(d + 1) % 3], axis[(d + 2) % 3]);
      // A capsule shorter than its caps is a sphere.
      g.height = std::max(shape.height * axis[d], 2 * g.radius);
      if (!Positive(g.radius) || !Positive(g.height))
        return fail("the object's scale " + Text(scale) + " flattens it");
      break;
    }
  }
  if (out) *out = g;
  return true;
}

}  // namespace engine
