#include "continue_check.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/pause_panel_controller.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"

namespace app {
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
// A pause that did not open (a panel was in front of the button) is tried again after the
// player's own input has had this many frames.
constexpr int kRetryFrames = 60;

std::vector<std::string> ActiveQuests() {
  std::vector<std::string> names;
  if (const game::Storyline* story = game::Storyline::Instance())
    for (const game::Quest* q : story->activeQuests)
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

// Between visits: looks for a quest that has started since the last frame.
bool ContinueEachQuest::Watch() {
  if (!InGameScene() || !game::Storyline::Instance()) {
    started_ = false;
    return false;
  }
  const std::vector<std::string> now = ActiveQuests();
  std::string fresh;
  for (const std::string& name : now)
    if (std::find(known_.begin(), known_.end(), name) == known_.end()) fresh = name;
  if (!started_) {
    known_ = now;
    started_ = true;
    return false;
  }
  if (!fresh.empty()) quest_ = fresh;
  known_ = now;
  if (quest_.empty()) return false;
  if (retryAfter_ > 0 && --retryAfter_ > 0) return false;
  const game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  const bool playing =
      body && !body->controlDisabled && !body->catchUp && game::GlobalSettings::GetNewGameStarted();
  if (!playing) return false;  // the intro, a catch, a dialog: the check waits for the player
  before_ = game::CaptureGameState();
  engine::Input::PushEvent(engine::InputEvent::KeyDown(engine::Key::P));
  Next(Step::Pause);
  return true;
}

bool ContinueEachQuest::BeforeFrame() {
  if (failed_) return false;
  if (tapPending_) {
    engine::Input::PushEvent(engine::InputEvent::TouchUp(9, tapAt_));
    tapPending_ = false;
    return true;
  }
  ++frames_;
  switch (step_) {
    case Step::Watch:
      return Watch();
    case Step::Pause:
      engine::Input::PushEvent(engine::InputEvent::KeyUp(engine::Key::P));
      Next(Step::WaitPause);
      return true;
    case Step::WaitPause: {
      const game::PausePanelController* pause = game::PausePanelController::Instance();
      if (pause && pause->panelIsActive && Usable(pause->mainMenuBtn.get())) {
        Tap(Centre(*pause->mainMenuBtn));
        Next(Step::WaitMenu);
        return true;
      }
      if (frames_ < kPauseFrames) return true;
      // Something stood in front of the pause (an open panel): let the player go on.
      retryAfter_ = kRetryFrames;
      Next(Step::Watch);
      return false;
    }
    case Step::WaitMenu: {
      const game::MenuController* menu = game::MenuController::Instance();
      if (engine::SceneManager::GetActiveScene().name == "MainMenu" && menu &&
          Usable(menu->continueBtn.get())) {
        Next(Step::TapContinue);
        return true;
      }
      if (frames_ > kSceneFrames) Fail({"the menu's Continue button never came"});
      return true;
    }
    case Step::TapContinue:
      // One frame more in the menu, so its buttons have taken their places.
      Tap(Centre(*game::MenuController::Instance()->continueBtn));
      Next(Step::WaitGame);
      return true;
    case Step::WaitGame:
      if (InGameScene() && game::Storyline::Instance())
        Next(Step::Settle);
      else if (frames_ > kSceneFrames)
        Fail({"the game scene never came back after Continue"});
      return true;
    case Step::Settle: {
      if (frames_ < kSettleFrames) return true;
      std::vector<std::string> diff = game::DiffGameStates(before_, game::CaptureGameState());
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

}  // namespace app
