#include "game/state_snapshot/continue_check.h"

#include <algorithm>
#include <cstdio>

#include "engine/ads/house_advert.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/pause_panel_controller.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"

namespace game {
namespace {

// The game scene's build index: where Continue goes back to.
constexpr int kGameScene = 1;
// Frames of the fixed-step run each step may take before the check gives up on it. A menu
// round trip takes a few seconds of game time; these are generous bounds, not waits.
constexpr int kPauseFrames = 120;
constexpr int kSceneFrames = 60 * 60;
// After the game scene is back: the save is restored one frame and an end of frame after the
// start; the eyes open over about a second. The state is compared after that.
constexpr int kSettleFrames = 90;
constexpr int kMenuFrames = 60;

std::vector<std::string> ActiveQuests() {
  std::vector<std::string> names;
  if (const Storyline* story = Storyline::Instance())
    for (const Quest* q : story->activeQuests)
      if (q) names.push_back(q->questName);
  return names;
}

bool InGameScene() {
  return engine::SceneManager::GetActiveScene().buildIndex == kGameScene;
}

engine::Vector2 Centre(const engine::Component& c) {
  return engine::RectTransformOf(c.gameObject()).screenRect().center();
}

bool Usable(const engine::Button* b) {
  return b && b->gameObject().activeInHierarchy() && b->interactable();
}

// An interstitial advert over the screen (leaving the pause shows one): a player closes it
// before anything else can be tapped. Its close button, when it has one to tap now.
const engine::Button* AdvertInTheWay() {
  for (const engine::HouseAdvertView* ad : engine::FindObjectsOfType<engine::HouseAdvertView>()) {
    if (ad->kind() == engine::HouseAdvertKind::Strip) continue;
    if (const engine::Button* close = ad->closeButton(); Usable(close)) return close;
  }
  return nullptr;
}

}  // namespace

void ContinueEachQuest::Next(Step step) {
  step_ = step;
  frames_ = 0;
}

void ContinueEachQuest::Tap(engine::Vector2 at) {
  // A finger of its own, apart from the scripted player's, down this frame and up the next.
  engine::Input::PushEvent(engine::InputEvent::TouchDown(9, at));
  tapPending_ = true;
  tapAt_ = at;
}

void ContinueEachQuest::Fail(std::vector<std::string> why) {
  failed_ = true;
  differences_ = std::move(why);
  std::printf("Continue check at quest %s: FAILED\n", quest_.c_str());
  for (const std::string& line : differences_) std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
  Next(Step::Watch);
}

bool ContinueEachQuest::PlayerHasControl() {
  const FPSAnimatorController* body = FPSAnimatorController::Instance();
  return body && !body->controlDisabled && !body->catchUp && GlobalSettings::GetNewGameStarted();
}

void ContinueEachQuest::Poll() {
  if (busy()) return;
  if (!InGameScene() || !Storyline::Instance()) {
    started_ = false;
    return;
  }
  const std::vector<std::string> now = ActiveQuests();
  if (!started_) {
    // The quests a scene starts with (a continued game's) started before this run saw them.
    known_ = now;
    started_ = true;
    return;
  }
  std::string fresh;
  for (const std::string& name : now)
    if (std::find(known_.begin(), known_.end(), name) == known_.end()) fresh = name;
  known_ = now;
  if (!quest_.empty()) {
    // The last one could not be left for the menu at once: by now the game is past its save.
    std::printf("Continue check at quest %s: skipped (the player had no control)\n",
                quest_.c_str());
    ++skipped_;
    quest_.clear();
  }
  quest_ = fresh;
  if (!quest_.empty()) before_ = CaptureGameState();
}

void ContinueEachQuest::Begin() {
  // A key or stick held by the player would walk the continued game away from its save.
  engine::Input::PushEvent(engine::InputEvent::LostFocus());
  engine::Input::ClearAxes();
  engine::Input::PushEvent(engine::InputEvent::KeyDown(engine::Key::P));
  Next(Step::Pause);
}

bool ContinueEachQuest::BeforeFrame() {
  if (failed_) return false;
  if (!busy()) {
    Poll();
    if (!Ready()) return false;
    Begin();
    return true;
  }
  return Drive();
}

bool ContinueEachQuest::Drive() {
  if (tapPending_) {
    engine::Input::PushEvent(engine::InputEvent::TouchUp(9, tapAt_));
    tapPending_ = false;
    return true;
  }
  ++frames_;
  if (const engine::Button* close = AdvertInTheWay(); close && step_ != Step::Pause) {
    Tap(Centre(*close));
    return true;
  }
  switch (step_) {
    case Step::Watch:
      return false;
    case Step::Pause:
      engine::Input::PushEvent(engine::InputEvent::KeyUp(engine::Key::P));
      Next(Step::WaitPause);
      return true;
    case Step::WaitPause: {
      const PausePanelController* pause = PausePanelController::Instance();
      if (pause && pause->panelIsActive && Usable(pause->mainMenuBtn.get())) {
        Tap(Centre(*pause->mainMenuBtn));
        Next(Step::WaitMenu);
        return true;
      }
      if (frames_ <= kPauseFrames) return true;
      // A full-screen panel in front of the pause button (the one the quest came from):
      // the player would close it first, and by then the game is past the quest's save.
      std::printf("Continue check at quest %s: skipped (the pause panel did not open)\n",
                  quest_.c_str());
      ++skipped_;
      quest_.clear();
      Next(Step::Watch);
      return false;
    }
    case Step::WaitMenu: {
      const MenuController* menu = MenuController::Instance();
      if (engine::SceneManager::GetActiveScene().name == "MainMenu" && menu &&
          Usable(menu->continueBtn.get())) {
        Next(Step::TapContinue);
        return true;
      }
      if (frames_ > kSceneFrames) Fail({"the menu's Continue button never came"});
      return true;
    }
    case Step::TapContinue:
      // A moment in the menu, as a player takes: its buttons have come in and taken their
      // places by then.
      if (frames_ < kMenuFrames) return true;
      Tap(Centre(*MenuController::Instance()->continueBtn));
      Next(Step::WaitGame);
      return true;
    case Step::WaitGame:
      if (InGameScene() && Storyline::Instance())
        Next(Step::Settle);
      else if (frames_ > kSceneFrames)
        Fail({"the game scene never came back after Continue"});
      return true;
    case Step::Settle: {
      if (frames_ < kSettleFrames) return true;
      std::vector<std::string> diff = DiffGameStates(before_, CaptureGameState());
      if (!diff.empty()) {
        Fail(std::move(diff));
        return false;
      }
      ++passed_;
      std::printf("Continue check at quest %s: the game came back as it was\n", quest_.c_str());
      std::fflush(stdout);
      quest_.clear();
      known_ = ActiveQuests();
      Next(Step::Watch);
      return false;
    }
  }
  return false;
}

}  // namespace game
