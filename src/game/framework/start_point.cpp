#include "game/framework/start_point.h"

#include "engine/data/register.h"
#include "game/framework/global_settings.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StartPoint, "StartPoint") {}

void StartPoint::Start() {
  gameTime = GlobalSettings::GameTime();
  // The first call at once, so the very first frame already counts.
  GameTimer();
  InvokeRepeating([this] { GameTimer(); }, 1, 1);
}

void StartPoint::GameTimer() {
  ++gameTime;
  GlobalSettings::GameTime(gameTime);
}

}  // namespace game
