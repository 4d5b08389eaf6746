#include "game/ai/ai_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster_sight.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AI_Raycaster, "AI_Raycaster") {
  t.Field("detectionDistance", &AI_Raycaster::detectionDistance)
      .Field("fieldOfView", &AI_Raycaster::fieldOfView)
      .Field("startRayPoint", &AI_Raycaster::startRayPoint)
      .Field("layermask", &AI_Raycaster::layermask);
}

namespace {

engine::Transform* FindDeep(engine::Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Transform* child = root.GetChild(i);
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* deeper = FindDeep(*child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

void AI_Raycaster::Awake() {
  FindParts();
  localFieldOfView = fieldOfView;
}

// The eye and the controller may be authored or looked up; a controller added
// after the eyes woke is found when they are enabled.
void AI_Raycaster::FindParts() {
  thisTransform = &transform();
  if (!startRayPoint) startRayPoint = FindDeep(transform(), "RayEmiter");
  if (!aiController) aiController = GetComponent<AI_Controller>();
}

void AI_Raycaster::OnEnable() {
  FindParts();
  AI_Controller* c = aiController.get();
  if (!c) return;
  c->e_StateChanged.Subscribe(this, &AI_Raycaster::StateChangeReaction);
  // Through the virtual slots, so a drone's own handlers answer.
  e_PlayerDetected.Subscribe(c, &AI_Controller::PlayerDetected);
  e_PlayerLost.Subscribe(c, &AI_Controller::PlayerLost);
  subscribed_ = c;
}

void AI_Raycaster::OnDisable() {
  if (!subscribed_) return;
  if (AI_Controller* c = aiController.get(); c == subscribed_)
    c->e_StateChanged.Unsubscribe(this, &AI_Raycaster::StateChangeReaction);
  e_PlayerDetected.Unsubscribe(subscribed_, &AI_Controller::PlayerDetected);
  e_PlayerLost.Unsubscribe(subscribed_, &AI_Controller::PlayerLost);
  subscribed_ = nullptr;
}

void AI_Raycaster::StateChangeReaction() {
  AI_Controller* c = aiController.get();
  localFieldOfView = c && c->State() == AI_State::Pursuit ? 360 : fieldOfView;
}

void AI_Raycaster::ObjectOnTarget(engine::GameObject* value) {
  objectOnTarget_ = value;
  if (value)
    e_PlayerDetected.Raise();
  else
    e_PlayerLost.Raise();
}

void AI_Raycaster::Update() {
  AI_Controller* c = aiController.get();
  // A friend never looks; in ghost mode nobody does, and what was seen stays so.
  if (c && c->aiType == AI_Type::Friend) return;
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  if (data && data->ghostMode) return;

  FPSAnimatorController* body = FPSAnimatorController::Instance();
  engine::Transform* eye = startRayPoint.get();
  if (!body || !eye) {
    ObjectOnTarget(nullptr);
    return;
  }
  SightQuery q;
  q.bodyPosition = transform().position();
  q.eyePosition = eye->position();
  q.eyeForward = eye->forward();
  q.playerPosition = body->transform().position();
  q.playerCrouching = body->crouch;
  q.detectionDistance = detectionDistance;
  q.fieldOfView = localFieldOfView;
  q.layerMask = layermask;
  q.playerBody = &body->gameObject();
  if (TestSight(q) != SightResult::InSight) {
    ObjectOnTarget(nullptr);
    return;
  }
  ObjectOnTarget(&body->gameObject());
  // Where the player was seen is the walkable point nearest to them, so a
  // pursuer heads somewhere it can reach.
  const engine::Vector3 seen = data ? data->lastClosestPoint : engine::Vector3();
  lastSightPosition = seen;
  if (seen != engine::Vector3()) {
    if (c) c->lastSightPosition = seen;
    AIDataAboutPlayer::LastDetectedPosition(seen);
  }
}

}  // namespace game
