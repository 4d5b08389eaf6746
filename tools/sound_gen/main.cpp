// sound_gen: synthesises every sound the game plays, at build time, into the build's data
// folder. Nothing is recorded or downloaded: each clip is a small recipe in effects.cpp or
// music.cpp, deterministic, so every build makes the same files.
//
// Usage: sound_gen OUTPUT_DIR NAME.wav...  (the build lists the names it expects; asking
// for a name without a recipe, or leaving a recipe out, is an error, so the two lists
// cannot drift apart).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "effects.h"
#include "music.h"
#include "wav_file.h"

namespace {

using sound_gen::Buffer;
using sound_gen::Stereo;

struct Recipe {
  std::function<Buffer()> mono;
  std::function<Stereo()> stereo;
};

std::map<std::string, Recipe> Recipes() {
  using namespace sound_gen;
  std::map<std::string, Recipe> r;
  for (int v = 1; v <= 4; ++v)
    r["step_hard_" + std::to_string(v) + ".wav"] = {[v] { return StepHard(v); }, {}};
  for (int v = 1; v <= 2; ++v)
    r["step_crouch_" + std::to_string(v) + ".wav"] = {[v] { return StepCrouch(v); }, {}};
  r["jump.wav"] = {Jump, {}};
  r["land.wav"] = {Land, {}};
  r["door_slide.wav"] = {SlidingDoor, {}};
  r["door_creak_loop.wav"] = {CreakingDoorLoop, {}};
  r["alarm_loop.wav"] = {AlarmLoop, {}};
  r["keypad_beep.wav"] = {KeypadBeep, {}};
  r["error_buzz.wav"] = {ErrorBuzz, {}};
  r["electro_shot.wav"] = {ElectroShot, {}};
  r["reload.wav"] = {Reload, {}};
  r["stamina_restore.wav"] = {StaminaRestore, {}};
  r["photo_shutter.wav"] = {PhotoShutter, {}};
  r["fall_thud.wav"] = {FallThud, {}};
  r["dialog_murmur_loop.wav"] = {DialogMurmurLoop, {}};
  r["vehicle_engine_loop.wav"] = {VehicleEngineLoop, {}};
  r["generator_hum_loop.wav"] = {GeneratorHumLoop, {}};
  r["ambient_indoor_loop.wav"] = {AmbientIndoorLoop, {}};
  r["ambient_outdoor_loop.wav"] = {AmbientOutdoorLoop, {}};
  r["music_indoors.wav"] = {{}, MusicIndoors};
  r["music_outdoors.wav"] = {{}, MusicOutdoors};
  r["music_pursuit.wav"] = {{}, MusicPursuit};
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_gen OUTPUT_DIR NAME.wav...\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::map<std::string, Recipe> recipes = Recipes();
  std::set<std::string> asked;
  for (int i = 2; i < argc; ++i) {
    if (!recipes.count(argv[i])) {
      std::fprintf(stderr, "sound_gen: no recipe for %s\n", argv[i]);
      return 1;
    }
    asked.insert(argv[i]);
  }
  for (const auto& [name, recipe] : recipes) {
    if (!asked.count(name)) {
      std::fprintf(stderr, "sound_gen: %s has a recipe but the build does not list it\n",
                   name.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const std::string& name : asked) {
    const Recipe& recipe = recipes[name];
    bool ok;
    float seconds, peak, rms;
    if (recipe.mono) {
      Buffer b = recipe.mono();
      ok = sound_gen::WriteWav(dir / name, sound_gen::kEffectRate, b);
      seconds = static_cast<float>(b.size()) / sound_gen::kEffectRate;
      peak = sound_gen::Peak(b);
      rms = sound_gen::Rms(b);
    } else {
      Stereo s = recipe.stereo();
      ok = sound_gen::WriteWav(dir / name, sound_gen::kMusicRate, s.left, &s.right);
      seconds = static_cast<float>(s.left.size()) / sound_gen::kMusicRate;
      peak = std::max(sound_gen::Peak(s.left), sound_gen::Peak(s.right));
      rms = (sound_gen::Rms(s.left) + sound_gen::Rms(s.right)) / 2;
    }
    if (!ok) {
      std::fprintf(stderr, "sound_gen: cannot write %s\n", (dir / name).string().c_str());
      return 1;
    }
    std::printf("  %-26s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), seconds,
                20 * std::log10(std::max(peak, 1e-6f)), 20 * std::log10(std::max(rms, 1e-6f)));
  }
  return 0;
}
