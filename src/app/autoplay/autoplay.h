#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/math/vector3.h"
#include "player_input.h"
#include "run_log.h"
#include "steering.h"
#include "walkthrough.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

struct RunOptions;

// Where another piece of the program joins the scripted player's run.
struct AutoplayHooks {
  // The frame a quest's start is seen (after the frame that started it). The hook may call
  // Autoplay::InsertNext to run steps of its own before the walkthrough goes on.
  std::function<void(Autoplay&, const std::string& quest)> questStarted;
  // Every input event the player pushes, with the number of the frame it goes in on.
  std::function<void(const engine::InputEvent&, int frame)> input;
  // After every frame of the run.
  std::function<void(Autoplay&)> frame;
  // Once the world and its start scene are made, before the first frame (a recorder joins).
  std::function<void(engine::World&)> started;
  // When the run has ended, before the world goes; returns the run's exit code, given `code`.
  std::function<int(Autoplay&, int code)> ended;
};

// The exit codes of a run: the menu after the ending, or stuck.
inline constexpr int kAutoplayFinished = 0;
inline constexpr int kAutoplayStuck = 1;

// The scripted player: it plays the walkthrough's steps one after another with the input a
// player has, watches the story move, and gives up when nothing has moved for five minutes of
// game time. Everything it decides it decides from what the world shows; it never calls game
// code to make progress.
class Autoplay {
 public:
  Autoplay(std::vector<WalkStep> steps, std::FILE* out, AutoplayHooks hooks = {});

  // Ticks `world` (already showing the start scene) until the walkthrough is done at the menu
  // after the ending (kAutoplayFinished) or the run is stuck (kAutoplayStuck).
  int Run(engine::World& world, double fixedDt);

  // Runs `steps` before the rest of the walkthrough, from the next frame on.
  void InsertNext(std::vector<WalkStep> steps);

  PlayerInput& input() { return input_; }
  RunLog& log() { return log_; }
  double gameTime() const { return gameTime_; }
  int frame() const { return frame_; }
  // The player's feet, or the origin when there is no player in the scene.
  engine::Vector3 PlayerPosition() const;
  bool PlayerHasControl() const;

  static constexpr double kStallSeconds = 300;
  static constexpr unsigned kSeed = 20261225;

 private:
  StepStatus TickStep(WalkStep& step);
  StepStatus NewGame(WalkStep& step);
  StepStatus Go(WalkStep& step);
  StepStatus LookAt(WalkStep& step);
  StepStatus Interact(WalkStep& step, engine::Key key);
  StepStatus Talk(WalkStep& step);
  StepStatus WaitQuest(WalkStep& step);
  StepStatus TypeCode(WalkStep& step);
  StepStatus Climb(WalkStep& step);
  StepStatus Read(WalkStep& step);
  StepStatus Select(WalkStep& step);
  StepStatus Stance(WalkStep& step);
  StepStatus Ghost(WalkStep& step);
  StepStatus WaitClear(WalkStep& step);
  StepStatus DragSlider(WalkStep& step);
  StepStatus ReadShapes(WalkStep& step);
  StepStatus MatchShapes(WalkStep& step);
  StepStatus ClickButton(WalkStep& step);
  bool Skip(const WalkStep& step) const;
  bool CloseAdvert();  // true while an advert covers the game
  bool Targeted(const engine::GameObject& target) const;
  bool AimAt(engine::Vector3 point);  // one frame of look; true when on it
  void StartStep();
  void OnCaught();
  void Fail(const std::string& why);
  int Finish(int code, const std::string& why);
  void Trace();

  std::vector<WalkStep> steps_;
  std::size_t current_ = 0;
  std::size_t sectionStart_ = 0;
  std::FILE* out_;
  AutoplayHooks hooks_;
  PlayerInput input_;
  RunLog log_;
  Steering steering_;
  double gameTime_ = 0;
  int frame_ = 0;
  // The current step's own clock and phase.
  double stepTime_ = 0, phaseTime_ = 0;
  int phase_ = 0, tries_ = 0;
  unsigned touchedSlots_ = 0;  // "matchShapes": the slots tapped so far
  std::string pendingFailure_;
  bool rewind_ = false;
  bool trace_ = false;
  std::string sceneName_;
  // When ghost mode was last bought: it lasts three minutes, and the player buys it again
  // before setting off on a stretch when less than two are left.
  double ghostSince_ = -1e9;
  static constexpr double kGhostTrust = 60;
  // What the player has read off the screens and keeps in mind: codes by the walkthrough's names.
  std::map<std::string, std::vector<std::string>> memory_;
};

// `hushtown --headless --autoplay`: sets the application up as the headless runner does,
// opens the menu and plays the walkthrough at `walkthroughPath`.
int RunAutoplay(const RunOptions& options, const std::string& walkthroughPath,
                AutoplayHooks hooks = {});

}  // namespace app
