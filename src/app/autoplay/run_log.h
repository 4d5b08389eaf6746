#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

// What the scripted player tells whoever watches it: each quest started and finished, each
// catch and each save, with the game time, one line each on `out`. It learns them by looking
// at the game once a frame (the storyline's lists, the shared knowledge's catch flag, the save
// file), the way a player learns them from the screen, so it needs no wiring into the game.
class RunLog {
 public:
  explicit RunLog(std::FILE* out) : out_(out) {}

  // Called with the quest's name on the frame its start is seen, and on its finish.
  std::function<void(const std::string&)> onQuestStarted, onQuestFinished;
  // Called when a catch begins.
  std::function<void()> onCaught;

  // Looks at the game after a frame; `gameTime` is the run's clock in seconds.
  void Poll(double gameTime);
  void Line(double gameTime, const std::string& text);

  // The game time of the last quest start or finish (the run's start before any).
  double lastProgress() const { return lastProgress_; }
  const std::string& lastQuest() const { return lastQuest_; }
  bool Finished(const std::string& quest) const;
  bool Started(const std::string& quest) const;
  int catches() const { return catches_; }
  int saves() const { return saves_; }
  // Forgets which quests are under way (they are read afresh from the next scene), keeping
  // what was ever seen started and finished.
  void SceneChanged();

 private:
  void PollQuests(double gameTime);
  void PollCatch(double gameTime);
  void PollSave(double gameTime);

  std::FILE* out_;
  std::vector<std::string> active_, everStarted_, everFinished_;
  std::size_t completedSeen_ = 0;
  bool caught_ = false;
  bool saveSeen_ = false, savePrimed_ = false;
  std::filesystem::file_time_type saveTime_{};
  std::uintmax_t saveSize_ = 0;
  double lastProgress_ = 0;
  std::string lastQuest_ = "(none)";
  int catches_ = 0, saves_ = 0;
};

}  // namespace app
