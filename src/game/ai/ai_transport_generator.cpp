/*
 * Makes traffic by a chain of delayed attempts. Start checks the data, and only a usable generator
 * goes further. An attempt either finds the way blocked and tries again later, ends because the
 * player is indoors, or spawns a vehicle, books the next attempt and blocks the way for half the
 * interval. Outdoor verdicts enter at the same point as the timed attempts, so canGenerate is what
 * keeps the chains from spawning on top of one another.
 */
#include "game/ai/ai_transport_generator.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_cars_controller.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AITransportGenerator, "AITransportGenerator") {
  t.Field("templates", &AITransportGenerator::templates)
      .Field("interval", &AITransportGenerator::interval)
      .Field("speed", &AITransportGenerator::speed)
      .Field("lifeTime", &AITransportGenerator::lifeTime)
      .Field("boxCollider", &AITransportGenerator::boxCollider)
      .Op("GenerateFromTemplate", &AITransportGenerator::GenerateFromTemplate);
}

// A box of no size gives its own position, which Spawn relies on when there is no collider.
engine::Vector3 AITransportGenerator::GetRandomPointInBounds(const engine::Bounds& bounds) {
  engine::Vector3 min = bounds.min(), max = bounds.max();
  float x = engine::Random::Range(min.x, max.x);
  float y = engine::Random::Range(min.y, max.y);
  float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

void AITransportGenerator::OnEnable() {
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this,
                                                       &AITransportGenerator::GenerateFromTemplate);
}

void AITransportGenerator::OnDisable() {
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(
      this, &AITransportGenerator::GenerateFromTemplate);
}

// Reports the first fault found. The isfinite tests catch a NaN or infinite number from the data;
// a life time of zero passes.
bool AITransportGenerator::CheckData() {
  std::string why;
  if (!(std::isfinite(interval) && interval > 0))
    why = "its interval is " + std::to_string(interval) + " s, not above zero";
  else if (templates.empty())
    why = "it has no vehicle templates";
  else if (!boxCollider)
    why = "it has no box volume to spawn in";
  else if (!(std::isfinite(lifeTime) && lifeTime >= 0))
    why = "its vehicles' life time is not a time";
  if (why.empty()) return true;
  engine::Debug::Log("AITransportGenerator \"" + gameObject().name() +
                     "\" makes no traffic: " + why);
  return false;
}

// canGenerate starts false, so this first call just books an attempt. With an interval of 10 the
// way opens after 5 s, and the attempt comes 5 to 15 s after Start.
void AITransportGenerator::Start() {
  if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
  usable_ = CheckData();
  if (!usable_) return;
  GenerateFromTemplate();
  Invoke([this] { CanGenerateRelease(); }, 0.5f * interval);
}

void AITransportGenerator::ScheduleAttempt() {
  Invoke([this] { GenerateFromTemplate(); },
         engine::Random::Range(0.5f * interval, 1.5f * interval));
}

void AITransportGenerator::GenerateFromTemplate() {
  // Before Start, or with data that cannot work, an outdoor verdict asks for
  // nothing: a zero interval would otherwise retry every frame for ever.
  if (!usable_) return;
  // Tested before the indoor check, so a blocked attempt is booked again even while the player is
  // indoors.
  if (!canGenerate) {
    ScheduleAttempt();
    return;
  }
  // Indoors the chain ends here; the next outdoor verdict starts a new one.
  if (TriggerReactionController::indoor()) return;
  // The next attempt is booked whether or not a vehicle came out, so a null or broken template
  // costs one turn and does not stop the traffic.
  Spawn();
  ScheduleAttempt();
  canGenerate = false;
  Invoke([this] { CanGenerateRelease(); }, 0.5f * interval);
}

void AITransportGenerator::Spawn() {
  const std::shared_ptr<engine::Prefab>& chosen = templates[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(templates.size())))];
  if (!chosen) return;
  engine::Bounds box =
      boxCollider ? boxCollider->bounds() : engine::Bounds(transform().position(), {});
  engine::GameObject* vehicle = engine::Instantiate(*chosen, GetRandomPointInBounds(box),
                                                    transform().rotation(), &transform());
  if (!vehicle) return;  // a broken template: Instantiate said so in the log
  auto* car = vehicle->GetComponent<AICarsController>();
  if (!car) {
    // Without its controller nothing would ever take it away again.
    if (!templateWarned_) {
      // The path is shown relative to the data folder; where no relative path exists the result is
      // empty and the full path is logged.
      std::filesystem::path file = chosen->path();
      std::string shown = file.lexically_relative(engine::Application::dataPath()).generic_string();
      engine::Debug::Log("AITransportGenerator \"" + gameObject().name() + "\": template \"" +
                         (shown.empty() ? file.generic_string() : shown) +
                         "\" has no AICarsController; it is not spawned");
    }
    templateWarned_ = true;
    engine::Destroy(vehicle);
    return;
  }
  // With a speed of 10 the vehicles drive at 7.5 to 12.5.
  car->autoMove = true;
  car->AutoDestroy(lifeTime);
  car->velocity = engine::Random::Range(0.75f * speed, 1.25f * speed);
}

}  // namespace game
