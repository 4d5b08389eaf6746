/*
 * Runs the game without a window, one tick at a time, from the command line's options or from a
 * recording. For a replay, the recorded settings replace the caller's before anything is prepared.
 * The engine's folders and services are then set up, the world is built on its clock, the recorder
 * and player are attached to the world's input system, and the start scene is loaded. Each pass of
 * the loop gives recorder and player the number of frames done before it ticks the world.
 */
#include "headless_runner.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/input_system.h"
#include "engine/math/random.h"
#include "engine/prefs/preferences.h"
#include "exit_codes.h"
#include "game/state_snapshot/continue_check.h"
#include "game_data.h"
#include "run_recording.h"
#include "start_scene.h"

namespace app {
namespace {

// A replay's player files: a folder of its own, so the run starts as fresh as the recorded
// one and the player's real game is left alone. Gone when the replay ends.
struct ScratchFolder {
  std::filesystem::path path;
  ~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Prints the end-of-run hash; for a replay, compares it with the recording's.
int ReportEnd(const RunOptions& options, const engine::InputRecording* replayed,
              InputRecorder* recorder, int framesDone) {
  const std::string hash = EndOfRunHash();
  std::printf("State hash after %d frames: %s\n", framesDone, hash.c_str());
  if (recorder) recorder->End(framesDone, hash);
  // A recording without an end mark has no hash to compare with, so its replay prints its own and
  // succeeds.
  if (!replayed || !replayed->ended) return kExitOk;
  if (replayed->endHash == hash) {
    std::printf("Replay of %s: the same state as the recorded run\n", options.replay.c_str());
    return kExitOk;
  }
  std::printf("Replay of %s: the state differs from the recorded run's (%s)\n",
              options.replay.c_str(), replayed->endHash.c_str());
  return kExitCheckFailed;
}

}  // namespace

engine::Result<int> FramesToRun(const RunOptions& options) {
  if (options.frames) return *options.frames;
  const double seconds = options.seconds ? *options.seconds : 10.0;
  // Rounding keeps a quotient just under a whole number from losing a frame in the cast: 10 s at
  // 1/60 is 600 frames.
  const double frames = std::round(seconds / options.fixedDt);
  // Written as a negated <= so that a NaN also takes the error branch. Past this test the value
  // fits an int; casting a larger one would be undefined.
  if (!(frames <= kMaxFrames)) {
    char line[160];
    std::snprintf(line, sizeof line, "--seconds %g at --fixed-dt %g is more than %.0f frames",
                  seconds, options.fixedDt, kMaxFrames);
    return engine::MakeError(line);
  }
  return static_cast<int>(frames);
}

engine::Result<void> PrepareApplication(const RunOptions& options) {
  using engine::Application;
  if (engine::Result<void> data = UseGameData(options.gameData); !data) return data;
  Application::persistentDataPath(options.dataDir.empty() ? Application::DefaultPersistentDataPath()
                                                          : std::filesystem::path(options.dataDir));
  // The log and the preferences both live under persistentDataPath, so that path is set before
  // either is opened.
  engine::Debug::SetLogFile((Application::persistentDataPath() / "hushtown.log").string());
  engine::Debug::SetVerbose(options.verbose);
  if (!options.lang.empty()) Application::systemLanguage(Application::ParseLanguage(options.lang));
  Application::internetReachability(
      options.offline ? engine::NetworkReachability::NotReachable
                      : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // A broken store is reported and the game goes on with preferences in memory.
  if (engine::Result<void> prefs =
          engine::Preferences::Open(Application::persistentDataPath() / "prefs.sqlite3");
      !prefs) {
    std::fprintf(stderr, "hushtown: %s\n", prefs.error().Text().c_str());
  }
  // Seed 0 counts as a seed: the optional tells whether one was given, not its value.
  if (options.seed) engine::Random::InitState(*options.seed);
  return {};
}

int RunHeadless(const RunOptions& commandLine) {
  RunOptions options = commandLine;
  std::optional<engine::InputRecording> replayed;
  // Declared before the world, so it is destroyed after it, and the folder outlives the world that
  // uses it.
  ScratchFolder scratch;
  if (!options.replay.empty()) {
    engine::Result<engine::InputRecording> read = engine::ReadInputRecording(options.replay);
    // This writes over the local copy of the options, so PrepareApplication, the clock and the
    // scene load below work from the recorded values.
    engine::Result<void> used =
        read ? UseRecordedSettings(*read, options) : engine::Result<void>(read.error());
    if (!used) {
      const engine::Error& e = used.error();
      std::fprintf(stderr, "hushtown: %s\n",
                   (e.place.empty() ? options.replay + ": " + e.message : e.Text()).c_str());
      return kExitUsage;
    }
    replayed = std::move(*read);
    if (options.dataDir.empty()) {
      // The process id keeps two replays running at once out of each other's folder.
      scratch.path = std::filesystem::temp_directory_path() /
                     ("hushtown-replay-" + std::to_string(::getpid()));
      // An earlier process with the same id may have left its folder behind, and old saves there
      // would change the replay.
      std::filesystem::remove_all(scratch.path);
      options.dataDir = scratch.path.string();
    }
  }
  // A recording has to hold the seed of its run, so an unseeded run gets one here.
  // RecordingSettings below relies on it when it reads *options.seed.
  if (!options.record.empty() && !options.seed) options.seed = std::random_device{}();

  const engine::Result<int> frames =
      replayed ? engine::Result<int>(RecordedFrames(*replayed)) : FramesToRun(options);
  if (!frames) {
    std::fprintf(stderr, "hushtown: %s\n", frames.error().Text().c_str());
    return kExitUsage;
  }
  if (engine::Result<void> prepared = PrepareApplication(options); !prepared) {
    std::fprintf(stderr, "hushtown: %s\n", prepared.error().Text().c_str());
    return kExitDataNotLoaded;
  }

  engine::WorldOptions wo;
  if (replayed)
    wo.clock = std::make_unique<PlaybackClock>(*replayed, options.fixedDt);
  else
    wo.clock = std::make_unique<engine::FixedStepClock>(options.fixedDt);
  engine::World world(std::move(wo));
  engine::InputSystem& input = world.GetService<engine::InputService>().system();

  // Declared after the world, so on each return it is destroyed first and can take its tap off an
  // input system that still exists.
  std::unique_ptr<InputRecorder> recorder;
  if (!options.record.empty()) {
    auto opened =
        InputRecorder::Open(options.record, RecordingSettings(options, *options.seed), input);
    if (!opened) {
      std::fprintf(stderr, "hushtown: %s\n", opened.error().Text().c_str());
      return kExitUsage;
    }
    recorder = std::move(*opened);
  }
  std::optional<InputPlayer> player;
  if (replayed) player.emplace(*replayed, input);

  // The recorded screen, before the scene lays its interface out on it.
  if (player) player->BeforeFrame(0);
  if (engine::Result<void> loaded = LoadStartScene(options.scene); !loaded) {
    std::fprintf(stderr, "hushtown: %s\n", loaded.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  // Random numbers drawn while the scene loads come from the first seed, those of the frames from
  // this one.
  if (options.reseed) engine::Random::InitState(*options.reseed);
  std::optional<game::ContinueEachQuest> check;
  if (options.continueEachQuest) check.emplace();
  int done = 0;
  // done is both the number of finished ticks and the number of the frame about to run. After a
  // quit it is less than *frames.
  for (; done < *frames && !engine::Application::quitRequested(); ++done) {
    if (recorder) recorder->BeforeFrame(done);
    if (player) player->BeforeFrame(done);
    // Noted after the player has run, since its BeforeFrame may have changed the screen size for
    // this same frame.
    if (recorder) recorder->NoteScreen();
    // The comma runs the check's step first and then asks for its result. A failure leaves before
    // the tick, so done does not count that frame.
    if (check && (check->BeforeFrame(), check->failed())) break;
    world.Tick();
  }
  engine::Debug::Log("Headless run ended after " + std::to_string(engine::Time::frameCount()) +
                     " frames");
  int code = kExitOk;
  if (recorder || replayed)
    code = ReportEnd(options, replayed ? &*replayed : nullptr, recorder.get(), done);
  if (check) {
    std::printf("Continue checks passed: %d, skipped: %d\n", check->passed(), check->skipped());
    // A passing check leaves the code alone, so a differing hash still decides the result.
    if (check->failed()) code = kExitCheckFailed;
  }
  return code;
}

}  // namespace app
