#include "soak_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/math/random.h"
#include "engine/nrbf/reader.h"
#include "engine/prefs/preferences.h"
#include "exit_codes.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_file.h"
#include "game/framework/save_records_codec.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/story/storyline.h"
#include "growth_watch.h"
#include "random_player.h"
#include "start_scene.h"

namespace app::soak {
namespace {

// One line of the run's report, out at once: a run killed a moment later keeps it.
void Say(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::uint64_t Fnv(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : "|") + n;
  return out;
}

// The progress a save holds, in the words the kill test compares: the finished quests, the
// quests under way and the inventory bar.
std::string Progress(const std::vector<std::string>& completed,
                     const std::vector<std::string>& active,
                     const std::vector<game::InventoryObjectSaveData>& inventory) {
  std::string items;
  for (const auto& i : inventory)
    items += (items.empty() ? "" : ",") + i.itemName + ":" + std::to_string(i.quantity) + ":" +
             std::to_string(i.chargeLevel);
  return "completed=" + Join(completed) + " active=" + Join(active) + " inventory=" + items;
}

// Watches "save.dat": each time a new file stands in its place (the save writes a new file
// and renames it over the old, so its inode changes), reads it back through the codec.
class SaveWatch {
 public:
  // False when the file that is there cannot be read or decoded.
  bool Check(double gameSeconds, std::string& fault) {
    const std::string path = game::GlobalSettings::SaveFilePath().string();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      seen_ = {};
      return true;
    }
    const Seen now{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                   st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec};
    if (now == seen_) return true;
    seen_ = now;
    engine::Result<game::FileBytes> read =
        game::ReadWholeFile(path, engine::nrbf::ReadLimits{}.maxInputBytes);
    if (!read) {
      fault = "the save file cannot be read: " + read.error().Text();
      return false;
    }
    if (read->state != game::FileBytes::State::Read) return true;  // gone meanwhile
    engine::Result<game::DecodedSave> save = game::DecodeSaveData(read->bytes);
    if (!save) {
      fault = "the save file does not decode: " + save.error().Text();
      return false;
    }
    ++saves_;
    std::vector<std::string> completed, active;
    if (save->data.completedQuests) completed = save->data.completedQuests->questNames;
    if (save->data.activeQuests)
      for (const auto& q : save->data.activeQuests->questNames) active.push_back(q.questName);
    Say("soak save t=%.2f bytes=%zu hash=%016llx gameTime=%d %s", gameSeconds, read->bytes.size(),
        static_cast<unsigned long long>(Fnv(read->bytes)), game::GlobalSettings::GameTime(),
        Progress(completed, active, save->data.inventoryObjectSaveDatas).c_str());
    return true;
  }
  int saves() const { return saves_; }

 private:
  struct Seen {
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t mtime = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen seen_;
  int saves_ = 0;
};

// The game as it stands once a continued game has been restored: what the kill test holds
// against the save it continued from.
void SayContinued() {
  std::vector<std::string> completed, active;
  std::vector<game::InventoryObjectSaveData> inventory;
  if (game::Storyline* story = game::Storyline::Instance()) {
    completed = story->completedQuestsNames;
    for (const game::Quest* q : story->activeQuests)
      if (q) active.push_back(q->questName);
  }
  if (game::InventoryUI* bar = game::InventoryUI::Instance()) {
    for (const auto& slot : bar->inventoryUISlots) {
      if (!slot || slot->isEmpty || !slot->slotItemScObj) continue;
      inventory.push_back({slot->slotItemScObj->itemName, slot->itemCount, slot->chargeCount});
    }
  }
  Say("soak entered gameTime=%d %s", game::GlobalSettings::GameTime(),
      Progress(completed, active, inventory).c_str());
}

std::size_t CountObjects(const engine::World& world) {
  std::size_t count = 0;
  world.ForEachObject([&count](const auto&) { ++count; });
  return count;
}

// The save service's words for a save that went wrong: in a soak each is a fault.
constexpr const char* kSaveComplaints[] = {"save.dat not written", "save.dat could not be read",
                                           "save.dat could not be decoded", "save.dat has "};

}  // namespace

int RunSoak(const RunOptions& options, const SoakOptions& soak) {
  const engine::Result<int> frames = FramesToRun(options);
  if (!frames) {
    std::fprintf(stderr, "hushtown: %s\n", frames.error().Text().c_str());
    return kExitUsage;
  }
  if (engine::Result<void> prepared = PrepareApplication(options); !prepared) {
    std::fprintf(stderr, "hushtown: %s\n", prepared.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  // The game's own chances (what a generator makes, where a guard looks) come from the seed
  // too, so that a seed and a fixed step replay a whole run.
  engine::Random::InitState(static_cast<std::uint32_t>(soak.seed * 2654435761u));
  engine::WorldOptions wo;
  wo.clock = std::make_unique<engine::FixedStepClock>(options.fixedDt);
  engine::World world(std::move(wo));
  if (engine::Result<void> loaded = LoadStartScene(options.scene); !loaded) {
    std::fprintf(stderr, "hushtown: %s\n", loaded.error().Text().c_str());
    return kExitDataNotLoaded;
  }

  const double fps = 1.0 / options.fixedDt;
  const int framesPerMinute = static_cast<int>(std::lround(60 * fps));
  const double minutes = *frames / static_cast<double>(framesPerMinute);
  // The warm-up sees the menu, a new game and a continued one; a quarter of the run, within
  // two to ten minutes.
  const double warmup = std::clamp(minutes / 4, 2.0, 10.0);
  // The margins: in a two-hour run the town's objects wander by about a hundred and its
  // routines by a dozen or two, so what these catch is a steady leak in play.
  GrowthWatch objects("live objects", "minute", warmup, 200, 0.1);
  GrowthWatch routines("running routines", "minute", warmup, 50, 0.25);
  GrowthWatch timers("pending timers", "minute", warmup, 50, 0.25);
  // The menu is loaded afresh on every trip, so what it holds half a second in is the same
  // each time but for what survives scene loads: a leak across scenes shows here within a few
  // trips, long before it would show in the town's count. The first two visits set the level.
  GrowthWatch menuObjects("live objects in the menu", "menu visit", 2.5, 20, 0);
  GrowthWatch menuRoutines("running routines in the menu", "menu visit", 2.5, 5, 0);
  int menuVisits = 0;
  RandomPlayer player({soak.seed, fps, soak.newGames});
  SaveWatch saves;
  engine::Debug::Capture log;
  std::vector<std::string> faults;
  auto fault = [&faults](const std::string& what) {
    Say("soak fault %s", what.c_str());
    faults.push_back(what);
  };

  Say("soak start seed=%llu minutes=%.1f fixedDt=%g", static_cast<unsigned long long>(soak.seed),
      minutes, options.fixedDt);
  std::string scene;
  int framesInScene = 0;
  int newGames = 0;
  for (int frame = 1; frame <= *frames && !engine::Application::quitRequested(); ++frame) {
    // A continued game is left alone until it is restored, so that what it came back with is
    // what the save gave it.
    if (scene != "Game" || framesInScene > 10) player.BeforeFrame();
    // Said before the click lands: a new game erases the saved one and resets the play time,
    // and a run killed meanwhile must not look as if it had lost them.
    if (player.tally().newGames != newGames) {
      newGames = player.tally().newGames;
      Say("soak newgame t=%.2f", frame * options.fixedDt);
    }
    world.Tick();
    const double seconds = frame * options.fixedDt;

    const std::string now = engine::SceneManager::GetActiveScene().name;
    if (now != scene) {
      scene = now;
      framesInScene = 0;
      Say("soak scene %s t=%.2f", scene.c_str(), seconds);
    }
    if (++framesInScene == 10 && scene == "Game") SayContinued();
    if (framesInScene == static_cast<int>(fps / 2) && scene == "MainMenu") {
      ++menuVisits;
      const std::size_t objectCount = CountObjects(world);
      const std::size_t routineCount = world.scheduler().count();
      Say("soak menu visit=%d objects=%zu routines=%zu", menuVisits, objectCount, routineCount);
      const bool objectsWereBounded = menuObjects.failure().empty();
      const bool routinesWereBounded = menuRoutines.failure().empty();
      if (!menuObjects.Add(menuVisits, objectCount) && objectsWereBounded)
        fault(menuObjects.failure());
      if (!menuRoutines.Add(menuVisits, routineCount) && routinesWereBounded)
        fault(menuRoutines.failure());
    }

    std::string why;
    if (!saves.Check(seconds, why)) fault(why);
    for (const std::string& line : log.lines())
      for (const char* complaint : kSaveComplaints)
        if (line.find(complaint) != std::string::npos) fault("the log says: " + line);
    log.Clear();

    if (frame % framesPerMinute == 0) {
      const std::size_t objectCount = CountObjects(world);
      const std::size_t routineCount = world.scheduler().count();
      const std::size_t timerCount = world.scheduler().timerCount();
      const double minute = frame / static_cast<double>(framesPerMinute);
      Say("soak minute %.0f objects=%zu routines=%zu timers=%zu scene=%s", minute, objectCount,
          routineCount, timerCount, scene.c_str());
      // Each count's growth is told once, at the first sample over its limit.
      const bool objectsWereBounded = objects.failure().empty();
      const bool routinesWereBounded = routines.failure().empty();
      const bool timersWereBounded = timers.failure().empty();
      if (!objects.Add(minute, objectCount) && objectsWereBounded) fault(objects.failure());
      if (!routines.Add(minute, routineCount) && routinesWereBounded) fault(routines.failure());
      if (!timers.Add(minute, timerCount) && timersWereBounded) fault(timers.failure());
    }
  }

  const PlayTally& t = player.tally();
  Say("soak end frames=%d walks=%d looks=%d taps=%d actions=%d menuTrips=%d newGames=%d "
      "languageVisits=%d saves=%d objectsPeak=%zu routinesPeak=%zu timersPeak=%zu digest=%016llx",
      engine::Time::frameCount(), t.walks, t.looks, t.taps, t.actions, t.menuTrips, t.newGames,
      t.languageVisits, saves.saves(), objects.peak(), routines.peak(), timers.peak(),
      static_cast<unsigned long long>(player.inputDigest()));
  Say("soak buttons %s", Join(t.tappedButtons).c_str());
  engine::Debug::Log("Soak run ended after " + std::to_string(engine::Time::frameCount()) +
                     " frames");
  return faults.empty() ? kExitOk : kExitSoakFault;
}

}  // namespace app::soak
