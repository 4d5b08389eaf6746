/*
 * Runs the scripted player with an optional input recorder and an optional continue check, both
 * attached through three hooks. The started hook opens the recorder, the frame hook feeds it and
 * inserts a menu visit when the check is ready, and the ended hook closes the recording and
 * settles the exit code. The hooks capture this function's locals by reference, so they may be
 * called only while RunAutoplay is running.
 */
#include "autoplay_checked.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "autoplay/autoplay.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "exit_codes.h"
#include "game/state_snapshot/continue_check.h"
#include "run_recording.h"

namespace app {
namespace {

// The visit to the menu as a step of the scripted player's, run before its next one.
WalkStep VisitStep(game::ContinueEachQuest& check) {
  WalkStep step;
  // This name is not in the walkthrough's action table, and need not be: the step is built here
  // and does not pass through ReadStep.
  step.action = "continueCheck";
  // `begun` lives inside the closure and survives from tick to tick. The first tick releases the
  // player's input and begins the visit; later ticks only advance it.
  step.custom = [&check, begun = false](Autoplay& player) mutable {
    if (!begun) {
      begun = true;
      player.input().ReleaseAll();
      check.Begin();
      return StepStatus::Running;
    }
    if (check.Visit()) return StepStatus::Running;
    if (check.failed()) engine::Application::Quit();  // the run ends with the difference
    return StepStatus::Done;
  };
  return step;
}

}  // namespace

int RunAutoplayChecked(const RunOptions& options, const std::string& walkthrough) {
  std::unique_ptr<InputRecorder> recorder;
  std::optional<game::ContinueEachQuest> check;
  if (options.continueEachQuest) check.emplace();
  bool unwritable = false;

  AutoplayHooks hooks;
  hooks.started = [&](engine::World& world) {
    if (options.record.empty()) return;
    engine::InputRecording settings = RecordingSettings(options, options.seed.value_or(0));
    settings.settings.emplace_back("reseed", std::to_string(Autoplay::kSeed));
    auto opened = InputRecorder::Open(options.record, settings,
                                      world.GetService<engine::InputService>().system());
    // On failure `recorder` stays null, so the other hooks skip it, and `unwritable` carries the
    // reason to the exit code.
    if (!opened) {
      std::fprintf(stderr, "hushtown: %s\n", opened.error().Text().c_str());
      unwritable = true;
      engine::Application::Quit();
      return;
    }
    recorder = std::move(*opened);
    recorder->BeforeFrame(0);
    recorder->NoteScreen();
  };
  hooks.frame = [&](Autoplay& player) {
    if (recorder) {
      recorder->BeforeFrame(player.frame());
      recorder->NoteScreen();
    }
    // While a visit is under way, polling stops, so a second visit cannot be queued on top of it.
    if (!check || check->busy() || check->failed()) return;
    check->Poll();
    if (check->Ready()) player.InsertNext({VisitStep(*check)});
  };
  hooks.ended = [&](Autoplay& player, int code) {
    if (recorder) {
      const std::string hash = EndOfRunHash();
      std::printf("State hash after %d frames: %s\n", player.frame(), hash.c_str());
      recorder->End(player.frame(), hash);
    }
    if (check) {
      std::printf("Continue checks passed: %d, skipped: %d\n", check->passed(), check->skipped());
      if (check->failed()) code = kExitCheckFailed;
    }
    // An unwritable recording outranks the rest: 64 is returned even if a failed check has just
    // set `code` to 1.
    return unwritable ? kExitUsage : code;
  };
  return RunAutoplay(options, walkthrough, std::move(hooks));
}

}  // namespace app
