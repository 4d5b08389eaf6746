#include "game/ai/ai_data_about_player.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/hud/i_panel.h"
#include "game/localisation/pop_up_massages.h"
#include "game/player/player_hooks.h"
#include "game/story/massage.h"
#include "game/story/massage_box.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AIDataAboutPlayer, "AIDataAboutPlayer") {
  t.Field("playerRespawnPoint", &AIDataAboutPlayer::playerRespawnPoint)
      .Field("ghostModePopUpName", &AIDataAboutPlayer::ghostModePopUpName)
      .Field("ghostModeDisablePopUpName", &AIDataAboutPlayer::ghostModeDisablePopUpName)
      .Op("GhostModeEnabler", &AIDataAboutPlayer::GhostModeEnabler);
}

namespace {

// The player sits below the enemies and reaches this knowledge through its
// hooks; without an instance (the menu) the player does without it.
const bool kPlayerHooksInstalled = [] {
  PlayerHooks& hooks = PlayerHooks::Get();
  hooks.noise = [](const Noise& noise) {
    if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance()) data->noise(noise);
  };
  hooks.closestPoint = [](engine::Vector3 point) {
    if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance()) data->lastClosestPoint = point;
  };
  hooks.respawnPoint = []() -> engine::Transform* {
    AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
    return data ? data->playerRespawnPoint.get() : nullptr;
  };
  hooks.catchUpFinished = [] {
    if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance()) data->CathchUpInProcess(false);
  };
  return true;
}();

}  // namespace

void AIDataAboutPlayer::AwakeInit() {
  pursuitEnemyStatusByID.clear();
  pursuingCount_ = 0;
  // The flag belongs with the map it summarises: a pursuit cut short by a
  // scene change must not carry over into the next game (ghost mode would
  // wait for it forever and doors would think a chase was on).
  pursuit = false;
}

void AIDataAboutPlayer::ResetStaticFields() {
  e_pursuitStarted.Clear();
  e_pursuitFinished.Clear();
  e_Noise.Clear();
  e_CatchUpFinished.Clear();
}

void AIDataAboutPlayer::LastDetectedPosition(engine::Vector3 value) {
  if (value == engine::Vector3()) return;
  lastDetectedPosition = value;
}

void AIDataAboutPlayer::InitDictionary(std::int32_t id, AI_State state) {
  auto [it, inserted] = pursuitEnemyStatusByID.try_emplace(id, state);
  if (!inserted) {
    if (it->second == AI_State::Pursuit) --pursuingCount_;
    it->second = state;
  }
  if (state == AI_State::Pursuit) ++pursuingCount_;
}

void AIDataAboutPlayer::SetEnemysStatus(std::int32_t id, AI_State state) {
  InitDictionary(id, state);
  // Only a change of the flag is news: a second pursuer raises nothing.
  if (pursuingCount_ > 0) {
    if (!pursuit) {
      pursuit = true;
      e_pursuitStarted.Raise();
    }
  } else if (pursuit) {
    pursuit = false;
    e_pursuitFinished.Raise();
  }
}

void AIDataAboutPlayer::CathchUpInProcess(bool value) {
  if (catchUpInProcess && !value) e_CatchUpFinished.Raise();
  catchUpInProcess = value;
  if (value) {
    IPanel* panel = openedPanel();
    if (!panel) return;
    // The caught sequence must never play under a keypad or the shop.
    panel->ClosePanel();
    if (catchUpInProcess) return;
  }
  // The player may now stand at the respawn point: find out where that is.
  if (TriggerReactionController* detector = TriggerReactionController::Instance())
    detector->CheckPlayerPosition();
}

IPanel* AIDataAboutPlayer::openedPanel() const {
  return openedIPanelOwner_ ? openedIPanel_ : nullptr;
}

void AIDataAboutPlayer::openedPanel(IPanel* value) {
  openedIPanel_ = value;
  openedIPanelOwner_ = dynamic_cast<engine::Object*>(value);
  // The message box stands still while a panel covers the screen.
  if (MassageBox* box = MassageBox::Instance()) {
    if (value)
      box->PauseMassage();
    else
      box->UnPauseMassage();
  }
}

void AIDataAboutPlayer::noise(const Noise& value) {
  l_noise = value;
  // Outdoors no character hears anything.
  if (TriggerReactionController::indoor()) e_Noise.Raise(value);
}

void AIDataAboutPlayer::GhostModeEnabler() {
  if (ghostModeCor) StopRoutine(ghostModeCor);
  ghostModeCor = StartRoutine(GhostModeCor());
}

engine::Routine AIDataAboutPlayer::GhostModeCor() {
  // Ghost mode never begins in the middle of a chase or a catch.
  while (pursuit || catchUpInProcess) co_await engine::Wait::NextFrame();
  ghostMode = true;
  ShowHint(ghostModePopUpName);
  co_await engine::Wait::Seconds(180);
  ghostMode = false;
  ShowHint(ghostModeDisablePopUpName);
}

void AIDataAboutPlayer::ShowHint(const std::string& popUpName) {
  PopUpMassages* hints = PopUpMassages::Instance();
  PopUp* hint = hints ? hints->GetHintByName(popUpName) : nullptr;
  CanvasUIController* hud = CanvasUIController::Instance();
  if (!hint || !hud) return;
  hud->ShowMassage(Massage(nullptr, hint));
}

}  // namespace game
