// The game killed outright (SIGKILL) at random moments of a run and then continued, again and
// again on the same player's folder: the save file and the preferences must load after every
// kill, and the game must never come back older than the last save it had finished.
//
// The runs are the soak's random player with --keep-game, so that no run throws the game away
// on purpose. Each run reports every save it saw completed ("soak save ...") and what the game
// held on each entry into it ("soak entered ..."); see src/app/soak/soak_run.h.
//
// HUSHTOWN_SOAK_KILLS sets the number of kills (default 12; `make soak` runs 100).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/preferences.h"
#include "game/framework/save_file.h"
#include "game/framework/save_records_codec.h"
#include "scenarios/soak_report.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using soak_report::Progress;

// A run of the game whose stdout the test reads as it comes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& stderrFile) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      close(fds[0]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) Kill();
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads what the run prints for up to `seconds` of wall time, or until `until` shows up in
  // it (then true) or the run ends.
  bool ReadFor(double seconds, const std::string& until = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!eof_) {
      if (!until.empty() && text_.find(until) != std::string::npos) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0)
        eof_ = true;
      else
        text_.append(buffer, static_cast<std::size_t>(n));
    }
    return !until.empty() && text_.find(until) != std::string::npos;
  }
  // Kills the run outright and takes whatever it had printed; false when it had ended first.
  bool Kill() {
    const bool running = waitpid(pid_, nullptr, WNOHANG) == 0;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    while (!eof_) ReadFor(5);
    return running;
  }
  // Only the lines it finished: a line cut by the kill is not a report.
  std::string finished() const { return text_.substr(0, text_.rfind('\n') + 1); }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool eof_ = false, reaped_ = false;
  int status_ = 0;
  std::string text_;
};

struct SavedFile {
  bool present = false;
  std::string error;  // empty when it decodes
  Progress progress;
};

SavedFile ReadSave(const fs::path& file) {
  SavedFile out;
  engine::Result<game::FileBytes> read = game::ReadWholeFile(file, 64u << 20);
  if (!read) {
    out.present = true;
    out.error = read.error().Text();
    return out;
  }
  if (read->state != game::FileBytes::State::Read) return out;
  out.present = true;
  engine::Result<game::DecodedSave> save = game::DecodeSaveData(read->bytes);
  if (!save) {
    out.error = save.error().Text();
    return out;
  }
  if (save->data.completedQuests)
    for (const std::string& q : save->data.completedQuests->questNames)
      out.progress.completed.insert(q);
  if (save->data.activeQuests)
    for (const auto& q : save->data.activeQuests->questNames)
      out.progress.active.push_back(q.questName);
  for (const auto& i : save->data.inventoryObjectSaveDatas)
    out.progress.inventory.push_back(i.itemName + ":" + std::to_string(i.quantity) + ":" +
                                     std::to_string(i.chargeLevel));
  return out;
}

std::string Text(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

int Kills() {
  const char* text = std::getenv("HUSHTOWN_SOAK_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 12;
}

TEST(SoakKill, KilledAtRandomMomentsTheGameAlwaysContinuesFromItsLastSave) {
  const fs::path dir = testing_support::FreshTempDir("soak-kill");
  const fs::path save = dir / "save.dat";
  const fs::path prefs = dir / "prefs.sqlite3";
  const std::string binary = std::string(HUSHTOWN_BINARY_DIR) + "/hushtown";
  // The moments: mostly while the game is played, one in five before it is up (the menu, the
  // scene loading in the background, a continued game being restored).
  std::mt19937 rng(20261225);
  std::uniform_real_distribution<double> during(0.0, 4.0), before(0.0, 1.0);

  bool sawSave = false;  // some run has finished a save: from then on there must be a file
  Progress lastSaved;    // the newest save a run finished
  int lastGameTime = 0;  // the newest play time a run stored
  int kills = 0, entries = 0, saves = 0, killsInPlay = 0;
  for (int round = 0; round < Kills(); ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    Child run({binary, "--headless", "--soak", "--keep-game", "--seconds", "3600", "--seed",
               std::to_string(1000 + round), "--data-dir", dir.string()},
              dir / ("stderr-" + std::to_string(round) + ".txt"));
    ASSERT_TRUE(run.started());
    if (rng() % 5 == 0) {
      run.ReadFor(before(rng) * 8);
    } else {
      const bool inPlay = run.ReadFor(120, "soak entered");
      if (inPlay) ++killsInPlay;
      run.ReadFor(during(rng));
    }
    ASSERT_TRUE(run.Kill()) << "the run ended by itself before its kill: status " << run.status()
                            << "\n"
                            << run.finished();
    ++kills;

    // What the run saw, in order: each entry into the game holds what the last save had.
    for (const std::string& line : soak_report::Lines(run.finished(), "soak ")) {
      ASSERT_EQ(line.find("soak fault"), std::string::npos) << line;
      if (line.rfind("soak newgame", 0) == 0) {
        // The run threw the game away (there was none to continue): nothing to keep now.
        sawSave = false;
        lastSaved = {};
        lastGameTime = 0;
      }
      if (line.rfind("soak save ", 0) == 0) {
        const Progress p = Progress::Of(line);
        EXPECT_TRUE(p.KeepsCompletedOf(lastSaved)) << "a save lost finished quests: " << line;
        lastSaved = p;
        sawSave = true;
        ++saves;
      } else if (line.rfind("soak entered ", 0) == 0 && sawSave) {
        const Progress p = Progress::Of(line);
        EXPECT_TRUE(p.KeepsCompletedOf(lastSaved)) << "the game came back older: " << line;
        EXPECT_EQ(Text(p.inventory), Text(lastSaved.inventory))
            << "the game came back with another inventory: " << line;
        ++entries;
      }
      if (const long t = soak_report::Number(line, "gameTime"); t > 0)
        lastGameTime = std::max(lastGameTime, static_cast<int>(t));
    }

    // The save file: there once a save was made, decodable, and not older than the last save
    // the run had finished (it may be newer: a save written just before the kill, unreported).
    const SavedFile file = ReadSave(save);
    if (sawSave) {
      ASSERT_TRUE(file.present) << "the save file is gone";
    }
    ASSERT_EQ(file.error, "") << "the save file does not load";
    EXPECT_FALSE(fs::exists(dir / "save.dat.bad")) << "a continued game found its save bad";
    if (file.present) {
      EXPECT_TRUE(file.progress.KeepsCompletedOf(lastSaved)) << "the save file went back";
      lastSaved = file.progress;  // what the next run must come back with
      sawSave = true;
    }

    // The preferences: they open, and hold at least the play time last reported stored.
    ASSERT_TRUE(engine::Preferences::Open(prefs)) << "the preferences do not load";
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.bad")) << "the preferences were found damaged";
    EXPECT_GE(engine::Preferences::GetInt("GameTime"), lastGameTime);
    engine::Preferences::Close();
  }
  EXPECT_EQ(kills, Kills());
  // The kills must have met the game in play, saves and continued games, or they tested little.
  EXPECT_GT(killsInPlay, 0);
  EXPECT_GT(saves, 0);
  EXPECT_GT(entries, 0);
  std::printf("kills %d, of them in play %d; saves seen %d, continued entries %d\n", kills,
              killsInPlay, saves, entries);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
