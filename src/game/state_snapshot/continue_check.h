#pragma once

#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "game/state_snapshot/game_state.h"

namespace game {

// At every quest start of the game scene, goes to the menu and back the way a player would
// (the pause key, the pause panel's menu button, the menu's Continue button) and checks that
// the continued game is the game that was left: the inventory, the quests, the items, the
// player, the doors and the codes (see DiffGameStates).
//
// The state before is read in the frame the quest started, which is when the quest's start
// saved the game; so the visit must begin at once. A quest that starts while the player has
// no control (the intro, a catch, a dialog) cannot be left for the menu then, and is skipped
// with a line saying so: by the time the player is back in control the game has moved on
// from that save.
//
// In a run loop: call BeforeFrame before every frame; while it returns true the frame's input
// is the check's and the run's own player (the scripted player, if any) must give none. A run
// loop that finds quest starts itself may call Poll after each frame and Begin when Ready.
class ContinueEachQuest {
 public:
  // Poll, then a visit if one is due; true while a visit is under way.
  bool BeforeFrame();
  // After a frame: notes the quests that started in it.
  void Poll();
  // A quest started in the last frame and the player has control: a visit can begin.
  bool Ready() const { return !quest_.empty() && !busy() && PlayerHasControl(); }
  // Starts the visit: releases every key, finger and axis, reads the state and presses pause.
  void Begin();
  bool busy() const { return step_ != Step::Watch; }
  // One frame of the visit under way (after Begin); false once it is over.
  bool Visit() {
    if (busy()) Drive();
    return busy() || tapPending_;
  }

  bool failed() const { return failed_; }
  int passed() const { return passed_; }
  int skipped() const { return skipped_; }
  // What the failed check found, one difference a line.
  const std::vector<std::string>& differences() const { return differences_; }

 private:
  enum class Step { Watch, Pause, WaitPause, WaitMenu, TapContinue, WaitGame, Settle };

  static bool PlayerHasControl();
  bool Drive();
  void Fail(std::vector<std::string> why);
  void Tap(engine::Vector2 at);
  void Next(Step step);

  Step step_ = Step::Watch;
  std::vector<std::string> known_;  // the active quests already seen
  bool started_ = false;            // known_ has been filled once
  std::string quest_;               // the quest whose start is being checked
  GameState before_;
  int frames_ = 0;  // frames in the current step
  bool tapPending_ = false;
  engine::Vector2 tapAt_;
  bool failed_ = false;
  int passed_ = 0;
  int skipped_ = 0;
  std::vector<std::string> differences_;
};

}  // namespace game
