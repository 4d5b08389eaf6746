#include "engine/prefs/preference_syncer.h"

#include <sqlite3.h>

namespace engine {
namespace {

// The main connection holds the log's write lock for microseconds; wait that
// out rather than skip a record.
constexpr int kSyncerBusyTimeoutMs = 200;

}  // namespace

std::unique_ptr<PreferenceSyncer> PreferenceSyncer::Start(const std::filesystem::path& file,
                                                          std::chrono::milliseconds delay) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kSyncerBusyTimeoutMs);
  // NORMAL: a checkpoint syncs the log before copying it and the main file after.
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<PreferenceSyncer>(new PreferenceSyncer(db, delay));
}

PreferenceSyncer::PreferenceSyncer(sqlite3* db, std::chrono::milliseconds delay)
    : db_(db), delay_(delay), thread_([this] { Loop(); }) {}

PreferenceSyncer::~PreferenceSyncer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  synced_.notify_all();
  sqlite3_close_v2(db_);
}

void PreferenceSyncer::Changed() {
  bool wasIdle;
  {
    std::lock_guard lock(mutex_);
    wasIdle = changes_ == syncedChanges_;
    ++changes_;
  }
  if (wasIdle) wake_.notify_one();
}

void PreferenceSyncer::WaitUntilSynced() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = changes_;
  if (syncedChanges_ >= target) return;
  hurry_ = true;
  wake_.notify_one();
  synced_.wait(lock, [&] { return syncedChanges_ >= target || stop_; });
}

std::string PreferenceSyncer::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::move(failure_);
}

void PreferenceSyncer::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || changes_ != syncedChanges_; });
    if (stop_) return;
    // Let the changes of a busy moment (a new game resets a dozen keys) share one sync.
    wake_.wait_for(lock, delay_, [&] { return stop_ || hurry_; });
    if (stop_) return;
    const std::uint64_t target = changes_;
    hurry_ = false;
    lock.unlock();
    std::string error = Sync();
    lock.lock();
    if (!error.empty()) failure_ = std::move(error);
    syncedChanges_ = target;
    synced_.notify_all();
  }
}

std::string PreferenceSyncer::Sync() {
  int logFrames = 0, folded = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db_);
  if (logFrames <= 0 || folded < logFrames) return {};
  // The whole log is in the main file, so the next commit starts the log afresh and
  // waits for the disk while it writes the log's header. Be that commit: touch the
  // header field SQLite keeps for applications, which nothing of ours reads.
  sqlite3_stmt* read = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_step(read) == SQLITE_ROW)
    version = sqlite3_column_int(read, 0);
  sqlite3_finalize(read);
  const std::string touch = "PRAGMA user_version=" + std::to_string(version == 0 ? 1 : 0);
  if (sqlite3_exec(db_, touch.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db_);
  return {};
}

}  // namespace engine
