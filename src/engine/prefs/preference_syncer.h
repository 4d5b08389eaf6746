#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// The thread that makes a preference store's changes durable without making the
// game wait for the disk. The store commits each change to its write-ahead log
// and returns (the operating system holds it: a killed process loses nothing);
// a moment later this thread, on a connection of its own, folds the log into the
// main file and waits for the disk there. A power cut (or an operating system
// crash) therefore costs at most the changes of that moment, never the store's
// consistency.
//
// It also writes the first record of each fresh log: SQLite waits for the disk
// when it starts a log afresh, and that wait belongs here, not in the game's
// next set.
class PreferenceSyncer {
 public:
  // Starts syncing the store in `file`, which must already be in write-ahead
  // mode. Nothing when a connection cannot be made (the store then leaves the
  // folding to SQLite, inside its sets).
  static std::unique_ptr<PreferenceSyncer> Start(const std::filesystem::path& file,
                                                 std::chrono::milliseconds delay);
  // Stops the thread; changes not yet folded stay in the log, where the store's
  // own close folds them.
  ~PreferenceSyncer();
  PreferenceSyncer(const PreferenceSyncer&) = delete;
  PreferenceSyncer& operator=(const PreferenceSyncer&) = delete;

  // A change was committed. Cheap: a lock, and a wake-up only when the thread
  // had nothing to do.
  void Changed();
  // Returns once every change reported so far is folded and synced (or its sync
  // failed), hurrying the thread past its delay.
  void WaitUntilSynced();
  // The reason the last sync failed, once; empty when there is none to report.
  // The syncer cannot log itself: the log belongs to the main thread.
  std::string TakeFailure();

 private:
  PreferenceSyncer(sqlite3* db, std::chrono::milliseconds delay);
  void Loop();
  // Folds the log into the main file; returns SQLite's reason on failure.
  std::string Sync();

  sqlite3* db_;
  const std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable wake_;    // the thread waits on it
  std::condition_variable synced_;  // WaitUntilSynced waits on it
  std::uint64_t changes_ = 0;       // reported by Changed
  std::uint64_t syncedChanges_ = 0;
  bool hurry_ = false;
  bool stop_ = false;
  std::string failure_;
  std::thread thread_;  // last: starts once everything above is made
};

}  // namespace engine
