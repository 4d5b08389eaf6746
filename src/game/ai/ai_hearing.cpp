// Hearing: a noise weighed by the walkable path to it sends an enemy to look.
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"

namespace game {

using engine::Wait;

namespace {

// Heard this well (loudness times the falloff over the path) a guard walks
// over to look; heard better still, it runs.
constexpr float kWalkToNoise = 0.25f;
constexpr float kRunToNoise = 0.75f;
// How long a noise keeps quieter ones from being noticed.
constexpr double kNoiseMemorySeconds = 3;

}  // namespace

void AI_Controller::NoiseReaction(Noise noise) {
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  const bool ghost = data && data->ghostMode;
  if (onePlace || ghost || aiState == AI_State::Pursuit || aiState == AI_State::Busy ||
      aiState == AI_State::Seek || aiState == AI_State::Catch || aiType != AI_Type::Enemy ||
      noise.value < prevNoise.value || isDrone)
    return;

  const float length = calcNavMeshPathLength.CalcPathLength(noise.noisePosition);
  const float heard = noise.value * noiseByDistance.Evaluate(length);
  auto goLook = [&](engine::Vector3 where) {
    if (heard >= kRunToNoise)
      StateChanger(AI_State::Run, where);
    else if (heard > kWalkToNoise)
      StateChanger(AI_State::Walk, where);
  };

  engine::NavMeshAgent* nav = agent.get();
  if (calcNavMeshPathLength.IsPathComplete(noise.noisePosition)) {
    goLook(noise.noisePosition);
  } else if (nav && nav->gameObject().activeInHierarchy()) {
    // Behind a locked door: head for the end of the walkable way toward the
    // player's nearest mesh point.
    const engine::Vector3 remembered = nav->destination();
    nav->SetDestination(data ? data->lastClosestPoint : noise.noisePosition);
    const auto& corners = nav->path().corners;
    if (!corners.empty() && heard > kWalkToNoise) {
      goLook(corners.back());
    } else {
      if (corners.empty() && !saidUnreachableNoise_) {
        saidUnreachableNoise_ = true;
        Complain("no walkable way toward a noise it heard; it stays where it is");
      }
      nav->SetDestination(remembered);
    }
  }

  prevNoise = noise;
  if (!resetPrevNoiseInProcess) resetPrevNoiseCor_ = StartRoutine(ResetPrevNoiseCor());
}

engine::Routine AI_Controller::ResetPrevNoiseCor() {
  resetPrevNoiseInProcess = true;
  co_await Wait::Seconds(kNoiseMemorySeconds);
  prevNoise = Noise();
  resetPrevNoiseInProcess = false;
  resetPrevNoiseCor_ = {};
}

}  // namespace game
