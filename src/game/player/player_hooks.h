#pragma once

#include <functional>

#include "engine/math/vector3.h"
#include "game/player/noise.h"

namespace engine {
class Transform;
}

namespace game {

// Where the player meets services that join the game later: the enemies'
// shared knowledge about the player, the HUD's effects and the adverts. Each
// of those fills its entries from a static initialiser in its own .cpp (as the
// save service's SaveHooks are filled). An empty entry means the service is not
// in the game yet, and the player does without it: a noise still reaches the
// noise meter, a catch still respawns the player, but nobody else is told.
struct PlayerHooks {
  // AIDataAboutPlayer.noise = noise (the enemies hear it while the player is indoors).
  std::function<void(const Noise&)> noise;
  // AIDataAboutPlayer.lastClosestPoint = point.
  std::function<void(engine::Vector3)> closestPoint;
  // AIDataAboutPlayer.playerRespawnPoint (none: stay where the catch happened).
  std::function<engine::Transform*()> respawnPoint;
  // AIDataAboutPlayer.CathchUpInProcess = false.
  std::function<void()> catchUpFinished;
  // CanvasUIController: show or hide the input blocker over the HUD.
  std::function<void(bool)> showControlBlocker;
  // CanvasUIController: fade the HUD controls out and in; close and open the eyes.
  std::function<void()> disableUIAnim, enableUIAnim, closeEyes, openEyes;
  // The advertising service's ShowInterstitialForced.
  std::function<void()> showInterstitialForced;

  static PlayerHooks& Get();
};

}  // namespace game
