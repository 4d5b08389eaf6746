#include "run_log.h"

#include <algorithm>
#include <system_error>

#include "game/ai/ai_data_about_player.h"
#include "game/framework/global_settings.h"
#include "game/story/quest.h"
#include "game/story/storyline.h"

namespace app {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void RunLog::Line(double gameTime, const std::string& text) {
  std::fprintf(out_, "[%8.1f s] %s\n", gameTime, text.c_str());
  std::fflush(out_);
}

bool RunLog::Finished(const std::string& quest) const {
  return Contains(everFinished_, quest);
}
bool RunLog::Started(const std::string& quest) const {
  return Contains(everStarted_, quest);
}

void RunLog::SceneChanged() {
  active_.clear();
  completedSeen_ = 0;
  caught_ = false;
}

void RunLog::Poll(double gameTime) {
  PollQuests(gameTime);
  PollCatch(gameTime);
  PollSave(gameTime);
}

void RunLog::PollQuests(double gameTime) {
  const game::Storyline* story = game::Storyline::Instance();
  if (!story) return;
  // Finishes first: a quest may finish and the next start in the same frame, and the log
  // reads in the order the story went.
  const std::vector<std::string>& done = story->completedQuestsNames;
  if (done.size() < completedSeen_) completedSeen_ = 0;  // a fresh storyline (a new scene)
  for (; completedSeen_ < done.size(); ++completedSeen_) {
    const std::string& name = done[completedSeen_];
    auto it = std::find(active_.begin(), active_.end(), name);
    if (it != active_.end()) active_.erase(it);
    if (Contains(everFinished_, name)) continue;  // a continued game reads its history again
    everFinished_.push_back(name);
    lastProgress_ = gameTime;
    lastQuest_ = name;
    Line(gameTime, "quest finished: " + name);
    if (onQuestFinished) onQuestFinished(name);
  }
  for (const game::Quest* quest : story->activeQuests) {
    if (!quest || Contains(active_, quest->questName)) continue;
    active_.push_back(quest->questName);
    if (Contains(everStarted_, quest->questName)) continue;
    everStarted_.push_back(quest->questName);
    lastProgress_ = gameTime;
    lastQuest_ = quest->questName;
    Line(gameTime, "quest started: " + quest->questName);
    if (onQuestStarted) onQuestStarted(quest->questName);
  }
}

void RunLog::PollCatch(double gameTime) {
  const game::AIDataAboutPlayer* knowledge = game::AIDataAboutPlayer::Instance();
  const bool caught = knowledge && knowledge->CathchUpInProcess();
  if (caught && !caught_) {
    ++catches_;
    Line(gameTime, "caught (" + std::to_string(catches_) + ")");
    if (onCaught) onCaught();
  }
  caught_ = caught;
}

void RunLog::PollSave(double gameTime) {
  std::error_code ec;
  const std::filesystem::path path = game::GlobalSettings::SaveFilePath();
  const auto when = std::filesystem::last_write_time(path, ec);
  if (ec) {
    saveSeen_ = false;  // no file (a new game erased it)
    savePrimed_ = true;
    return;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (saveSeen_ && when == saveTime_ && size == saveSize_) return;
  saveSeen_ = true;
  saveTime_ = when;
  saveSize_ = size;
  // A file left by an earlier game is where the run starts, not a save of this one.
  if (!savePrimed_) {
    savePrimed_ = true;
    return;
  }
  ++saves_;
  Line(gameTime, "saved (" + std::to_string(size) + " bytes)");
}

}  // namespace app
