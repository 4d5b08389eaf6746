/*
 * Finds a ladder's mounting points, starts the player's climb when the ladder is used, and
 * switches the ladder's outline. Awake gathers the references that Use and the outline methods
 * depend on. Start sets the outline once by distance, and from then on the outline helper's
 * trigger enter and exit switch it.
 */
#include "game/player/ladder_helper.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LadderHelper, "LadderHelper") {
  t.Op("Use", &LadderHelper::Use)
      .Op("EnableOutline", &LadderHelper::EnableOutline)
      .Op("DisableOutline", &LadderHelper::DisableOutline);
}

void LadderHelper::Awake() {
  bottomPoint = transform().Find("BottomPoint");
  topPoint = transform().Find("TopPoint");
  exitPoint = transform().Find("ExitPoint");
  outline = GetComponent<engine::Outline>();
  // The ladder's own outline wins; the parent's is taken only when the ladder has none.
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
  if (Usable()) return;
  std::string missing;
  for (auto [point, name] :
       {std::pair{bottomPoint.get(), "BottomPoint"}, std::pair{topPoint.get(), "TopPoint"},
        std::pair{exitPoint.get(), "ExitPoint"}})
    if (!point) missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
  engine::Debug::Log("LadderHelper \"" + gameObject().name() + "\" has no " + missing +
                     ": nobody can climb it");
}

// Measures to a point 1 unit above the player's position: at 9.9 units the outline goes on, at
// exactly 10 it goes off. Without a player it goes off too.
void LadderHelper::Start() {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (!body || !body->playerTransform) return DisableOutline();
  engine::Vector3 chest = body->playerTransform->position() + engine::Vector3(0, 1, 0);
  if (engine::Vector3::Distance(transform().position(), chest) < 10)
    EnableOutline();
  else
    DisableOutline();
}

void LadderHelper::Use() {
  if (!Usable()) return;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (body && !body->Climbing()) body->StartClimbing(this);
}

void LadderHelper::EnableOutline() {
  if (outline) outline->enabled(true);
}

void LadderHelper::DisableOutline() {
  if (outline) outline->enabled(false);
}

void LadderHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void LadderHelper::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) DisableOutline();
}

}  // namespace game
