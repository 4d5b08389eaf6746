// The scene start of the game scene and the two ends of a new game's intro.
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/massage.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"

namespace game {

namespace {

// Set to 1 by IntroFinish; Start takes a missing key or any other value to mean the intro has
// still to run.
constexpr const char* kIntroCompleteKey = "IntroComplete";

void SetControlDisabled(bool disabled) {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->SetControlDisabled(disabled);
}

void SetBodyActive(bool active) {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->gameObject().SetActive(active);
}

// Lets an unset reference, such as the optional JoIntro, be passed without a test at each call.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Picks one of three ways in: continue with the saved quests, let the car run the intro, or run
// both ends of the intro back to back when there is no car.
void Storyline::Start() {
  CanvasUIController* hud = CanvasUIController::Instance();
  if (engine::Preferences::HasKey(kIntroCompleteKey) &&
      engine::Preferences::GetInt(kIntroCompleteKey) == 1) {
    SetActive(playerCar, false);
    SetControlDisabled(false);
    if (hud) hud->OpenEyesSlow(true);
    LoadQuests();
  } else if (playerCar) {
    // The car carries the intro sequence, which starts as the car appears.
    playerCar->SetActive(true);
  } else {
    // A scene without the intro's car would leave the player without control for good:
    // the intro ends as soon as it begins.
    engine::Debug::Log("Storyline: no playerCar, the intro is skipped");
    IntroStart();
    IntroFinish();
  }
  // An empty std::function tests false, and calling one would throw std::bad_function_call.
  if (const auto& hide = StoryHooks::Get().bannerHide) hide();
}

// Stops nothing itself: it raises e_StartIntro and leaves the reaction to the subscribers.
void Storyline::StopMusicInIntro() {
  e_StartIntro.Raise();
}

void Storyline::IntroStart() {
  // Delayed, so the event comes after the rest of this method, when control is already off and
  // "Arrival" has been started.
  Invoke([this] { StopMusicInIntro(); }, 1);
  SetActive(JoIntro, true);
  SetActive(staticPlayerCar, false);
  SetControlDisabled(true);
  SetBodyActive(false);
  if (CanvasUIController* hud = CanvasUIController::Instance()) {
    hud->DisableUIFast();
    hud->IntroVignette();
  }
  StartQuest("Arrival");
}

void Storyline::IntroFinish() {
  SetActive(staticPlayerCar, true);
  // From here on Start takes the branch that loads the saved quests instead of the intro.
  engine::Preferences::SetInt(kIntroCompleteKey, 1);
  // The reverse of IntroStart's order: there control goes before the body is switched off, here
  // the body is active again before control returns.
  SetBodyActive(true);
  SetControlDisabled(false);
  IntroOpenEyes();
  CanvasUIController* hud = CanvasUIController::Instance();
  if (hud) hud->EnableUIAnim();
  SetActive(playerCar, false);
  // The name has to match the one IntroStart starts; if that quest is not under way, this call
  // does nothing.
  FinishQuest("Arrival");
  SetActive(JoIntro, false);
  GlobalSettings::SetNewGameStarted(true);
  if (PopUpMassages* table = PopUpMassages::Instance(); table && hud) {
    // Handed over in reading order and ahead of the start message of "FindInfo" below; a name
    // without a hint is passed over and the others still show.
    for (const char* name : {"HelloVee", "Secretary", "MainTask", "MainTask_1"})
      if (PopUp* hint = table->GetHintByName(name)) hud->ShowMassage(Massage(nullptr, hint));
  }
  StartQuest("FindInfo");
  // Raised last, so handlers find "Arrival" finished, control restored and the start of "FindInfo"
  // already attempted.
  e_FinishIntro.Raise();
}

void Storyline::IntroCloseEyes() {
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->CloseEyes();
}

void Storyline::IntroOpenEyes() {
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->OpenEyes();
}

}  // namespace game
