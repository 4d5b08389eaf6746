#include "game/story/final_cut_scene_helper.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_optimizer.h"
#include "game/audio/audio_controller.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/story_script_detail.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FinalCutSceneHelper, "FinalCutSceneHelper") {
  t.Field("activationNeededQuest", &FinalCutSceneHelper::activationNeededQuest)
      .Field("finalStartNeededQuest", &FinalCutSceneHelper::finalStartNeededQuest)
      .Field("finalCutScenePoint", &FinalCutSceneHelper::finalCutScenePoint)
      .Field("timelinePlayer", &FinalCutSceneHelper::timelinePlayer)
      .Op("FinalStart", &FinalCutSceneHelper::FinalStart);
}

namespace {

using engine::Wait;

void DisableAllEnemies() {
  if (AI_Optimizer* optimizer = AI_Optimizer::Instance()) optimizer->DisableALLAI();
}

bool CatchUnderWay() {
  AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance();
  return ai && ai->catchUpInProcess;
}

// The progress goes when the menu is there, not before: until then the save and the
// preference store are those of a game that can be continued. Once, for the next
// scene that comes, and only if that is the menu.
const char kEraseKey = 0;

void ForgetErase() {
  engine::SceneManager::sceneLoaded().Unsubscribe(&kEraseKey);
}

void EraseProgressWhenTheMenuIsReached() {
  ForgetErase();
  engine::SceneManager::sceneLoaded().Subscribe(&kEraseKey, [](engine::Scene scene) {
    ForgetErase();
    if (scene.buildIndex == FinalCutSceneHelper::kMenuBuildIndex) GlobalSettings::NewGameReset();
  });
}

}  // namespace

void FinalCutSceneHelper::Start() {
  if (!timelinePlayer) timelinePlayer = GetComponent<engine::TimelinePlayer>();
  if (!finalCutScenePoint) {
    detail::ReportOnce(*this, "FinalCutSceneHelper",
                       "no finalCutScenePoint; the ending cannot start here");
  } else if (!timelinePlayer) {
    detail::ReportOnce(*this, "FinalCutSceneHelper",
                       "no timeline player for the final sequence; the ending cannot start here");
  } else {
    armed_ = true;
  }
  StartRoutine(ActivationCor());
}

engine::Routine FinalCutSceneHelper::ActivationCor() {
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  if (!activationNeededQuest.empty())
    gameObject().SetActive(detail::QuestDone(activationNeededQuest));
}

void FinalCutSceneHelper::OnTriggerEnter(engine::Collider& other) {
  PlayerTouched(other);
}

void FinalCutSceneHelper::OnTriggerExit(engine::Collider& other) {
  PlayerTouched(other);
}

void FinalCutSceneHelper::PlayerTouched(engine::Collider& other) {
  if (detail::IsPlayerBody(other) && detail::QuestUnderWay(finalStartNeededQuest)) FinalStart();
}

void FinalCutSceneHelper::FinalStart() {
  if (!armed_ || finalStarted || CatchUnderWay()) return;
  finalStarted = true;
  DisableAllEnemies();
  if (FPSAnimatorController* body = FPSAnimatorController::Instance()) {
    body->SetControlDisabled(true);
    if (FirstPersonController_My* fpc = body->GetFirstPersonController()) fpc->enabled(false);
  }
  if (CanvasUIController* hud = CanvasUIController::Instance()) {
    hud->DisableUIFast();
    hud->BlackScreen();
    // The last quest's lines (and any hint still queued) would show over the black
    // screen and the closing title: the game they speak of is over.
    hud->SilenceMassages();
  }
  if (AudioController* audio = AudioController::Instance()) {
    audio->StopMusicPlayer();
    audio->StopAmbientPlayer();
  }
  StartRoutine(OutroCor());
}

engine::Routine FinalCutSceneHelper::OutroCor() {
  co_await Wait::Seconds(1);
  co_await Wait::Seconds(2);

  if (FPSAnimatorController* body = FPSAnimatorController::Instance()) {
    if (body->_characterController) body->_characterController->enabled(false);
    // Without its collision body the body's own animation would carry it down through
    // the floor for the whole sequence: it stands still, as when a saved pose is put back.
    if (body->_animator) body->_animator->enabled(false);
    if (FirstPersonController_My* fpc = body->GetFirstPersonController()) fpc->ResetCamera();
    if (finalCutScenePoint)
      body->transform().SetPositionAndRotation(finalCutScenePoint->position(),
                                               finalCutScenePoint->rotation());
  }
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->IntroVignette();
  co_await Wait::Seconds(2);

  if (timelinePlayer) timelinePlayer->Play();
  DisableAllEnemies();
  // A character woken by anything meanwhile (the indoor detector, a drone's call) is put
  // back to sleep while the sequence runs.
  while (timelinePlayer && timelinePlayer->isPlaying()) {
    if (engine::Time::frameCount() % kEnemiesOffEveryFrames == 0) DisableAllEnemies();
    co_await Wait::NextFrame();
  }

  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->BlackScreen();
  co_await Wait::Seconds(3);

  EraseProgressWhenTheMenuIsReached();
  if (!engine::SceneManager::LoadScene(kMenuBuildIndex)) {
    ForgetErase();
    engine::Debug::Log("FinalCutSceneHelper '" + gameObject().name() +
                       "': the menu could not be loaded; the progress is kept");
  }
}

}  // namespace game
