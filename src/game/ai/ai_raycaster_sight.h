#pragma once

#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

// The geometry of a character's sight, apart from the component that runs it
// every frame: where on the player it aims, whether that lies within its view
// cone, and the one ray that decides whether a wall is in between.

// How far above the player's feet the eye aims: a crouching player is seen by
// the head over a low wall only when the wall is low enough.
constexpr float kStandingAimHeight = 1.4f;
constexpr float kCrouchingAimHeight = 0.5f;

engine::Vector3 SightAimPoint(engine::Vector3 playerPosition, bool crouching);

// Whether `direction` lies strictly within the cone of full opening
// `fieldOfView` degrees around `eyeForward`. A field of 360 degrees or more sees
// all round, also straight behind.
bool InsideViewCone(engine::Vector3 eyeForward, engine::Vector3 direction, float fieldOfView);

struct SightQuery {
  engine::Vector3 bodyPosition;  // the range is measured from the body...
  engine::Vector3 eyePosition;   // ...the cone and the ray from the eye
  engine::Vector3 eyeForward;
  engine::Vector3 playerPosition;
  bool playerCrouching = false;
  float detectionDistance = 50;
  float fieldOfView = 140;
  int layerMask = 0;
  const engine::GameObject* playerBody = nullptr;
};

enum class SightResult { InSight, BeyondRange, OutsideView, Hidden };

// At most one physics ray, and only when range and cone allow it.
SightResult TestSight(const SightQuery& query);

}  // namespace game
