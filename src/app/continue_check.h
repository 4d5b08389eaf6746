#pragma once

#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "game/state_snapshot/game_state.h"

namespace app {

// At every quest start of the game scene, goes to the menu and back the way a player would
// (the pause key, the pause panel's menu button, the menu's Continue button) and checks that
// the continued game is the game that was left: the inventory, the quests, the items, the
// player, the doors and the codes (see game::DiffGameStates).
//
// It runs in the frame loop of the run: BeforeFrame is called before every frame and says
// whether the check drives that frame's input, in which case the run's own player (the
// scripted player, if any) must give none. Nothing is checked while the intro plays (a game
// cannot be continued before its intro has ended) or while the player's control is off.
class ContinueEachQuest {
 public:
  // True while a visit to the menu is under way: the frame's input is the check's.
  bool BeforeFrame();

  bool failed() const { return failed_; }
  int passed() const { return passed_; }
  // What the failed check found, one difference a line.
  const std::vector<std::string>& differences() const { return differences_; }

 private:
  enum class Step { Watch, Pause, WaitPause, WaitMenu, TapContinue, WaitGame, Settle };

  bool Watch();
  void Fail(std::vector<std::string> why);
  void Tap(engine::Vector2 at);
  void Next(Step step);

  Step step_ = Step::Watch;
  std::vector<std::string> known_;  // the active quests already seen
  bool started_ = false;            // known_ has been filled once
  std::string quest_;               // the quest whose start is being checked
  game::GameState before_;
  int frames_ = 0;  // frames in the current step
  int retryAfter_ = 0;
  bool tapPending_ = false;
  engine::Vector2 tapAt_;
  bool failed_ = false;
  int passed_ = 0;
  std::vector<std::string> differences_;
};

}  // namespace app
