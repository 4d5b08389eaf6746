#include "game/ai/stealth_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/ai_state.h"
#include "game/ai/stealth_overlay_shapes.h"

namespace game {

using engine::Color;
using engine::DebugLabel;
using engine::DebugLine;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(StealthOverlay, "StealthOverlay") {
  t.Field("openOnStart", &StealthOverlay::openOnStart);
}

namespace {

constexpr float kLabelHeight = 2.2f;  // over a standing character's head
constexpr float kDestinationMarkRadius = 0.3f;
constexpr float kConeLift = 0.05f;  // over the floor, so the floor does not hide it

// The cone says what the character sees: red with the player in sight, orange
// for a guard, yellow for a neutral character.
Color ConeColor(const AI_Controller& c) {
  if (c.onTarget) return Color{1, 0.15f, 0.1f, 1};
  return c.aiType == AI_Type::Enemy ? Color{1, 0.6f, 0.1f, 0.8f} : Color{1, 0.92f, 0.2f, 0.6f};
}

// The word says what it does: calm states white, alert ones orange, the chase red.
Color StateColor(AI_State s) {
  switch (s) {
    case AI_State::Pursuit:
    case AI_State::Catch:
      return Color{1, 0.25f, 0.2f, 1};
    case AI_State::Seek:
    case AI_State::Run:
      return Color{1, 0.65f, 0.2f, 1};
    case AI_State::Busy:
      return Color{0.5f, 0.8f, 1, 1};
    default:
      return Color::white();
  }
}

}  // namespace

void StealthOverlay::CollectCharacter(const AI_Controller& c, std::vector<DebugLine>& lines,
                                      std::vector<DebugLabel>& labels) {
  const Vector3 at = c.transform().position();
  labels.push_back({at + Vector3(0, kLabelHeight, 0), std::string(AI_StateName(c.State())),
                    StateColor(c.State())});
  // A friend never looks, so it has no cone.
  const AI_Raycaster* eyes = c.GetComponent<AI_Raycaster>();
  if (eyes && eyes->isActiveAndEnabled() && c.aiType != AI_Type::Friend) {
    if (const engine::Transform* eye = eyes->startRayPoint.get()) {
      // Laid on the floor under the eye: at eye height a first-person view sees it edge on.
      const Vector3 e = eye->position();
      ViewConeLines(Vector3(e.x, at.y + kConeLift, e.z), eye->forward(), eyes->localFieldOfView,
                    eyes->detectionDistance, ConeColor(c), lines);
    }
  }
  const engine::NavMeshAgent* agent = c.agent.get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  const Color pathColor{0.3f, 0.85f, 1, 0.9f};
  PathLines(agent->path().corners, pathColor, lines);
  RingLines(agent->destination(), kDestinationMarkRadius, pathColor, 12, lines);
}

void StealthOverlay::CollectNoise(const Noise& noise, float ageSeconds,
                                  std::vector<DebugLine>& lines, std::vector<DebugLabel>& labels) {
  const float alpha = NoiseRingAlpha(ageSeconds);
  if (alpha <= 0) return;
  const Color ring{0.6f, 0.9f, 1, alpha};
  // The smallest ring still shows where a whisper was.
  RingLines(noise.noisePosition, std::max(0.15f, NoiseRingRadius(noise.value)), ring, 24, lines);
  labels.push_back(
      {noise.noisePosition + Vector3(0, 0.3f, 0), fmt::format("{:.2f}", noise.value), ring});
}

void StealthOverlay::OnNoise(Noise noise) {
  noises_.push_back({noise, engine::Time::timeAsDouble()});
}

void StealthOverlay::Start() {
  if (openOnStart) engine::DebugDraw::visible(true);
}

void StealthOverlay::OnEnable() {
  AIDataAboutPlayer::e_Noise.Subscribe(this, &StealthOverlay::OnNoise);
}

void StealthOverlay::OnDisable() {
  AIDataAboutPlayer::e_Noise.Unsubscribe(this, &StealthOverlay::OnNoise);
  noises_.clear();
}

void StealthOverlay::LateUpdate() {
  const double now = engine::Time::timeAsDouble();
  while (!noises_.empty() && now - noises_.front().time >= kNoiseRingSeconds) noises_.pop_front();
  if (!engine::DebugDraw::visible()) return;
  lines_.clear();
  labels_.clear();
  for (AI_Controller* c : engine::FindObjectsOfType<AI_Controller>())
    if (c->isActiveAndEnabled()) CollectCharacter(*c, lines_, labels_);
  for (const HeardNoise& n : noises_)
    CollectNoise(n.noise, static_cast<float>(now - n.time), lines_, labels_);
  for (const DebugLine& l : lines_) engine::DebugDraw::Line(l.from, l.to, l.color, 0, l.depthTest);
  for (const DebugLabel& l : labels_) engine::DebugDraw::Label(l.position, l.text, l.color);
}

}  // namespace game
