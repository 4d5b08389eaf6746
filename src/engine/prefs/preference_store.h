#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceSyncer;

// One SQLite database holding the preferences table: the storage behind the
// Preferences facade, which adds the lock, the fallback and the log. Values keep
// their SQLite storage class (INTEGER, REAL, TEXT), which is their type.
//
// A file store commits each change to its write-ahead log without waiting for
// the disk: the change is in the operating system's hands when the set returns,
// so it survives the process being killed. A syncer thread folds the log into
// the main file (and waits for the disk there) shortly after changes, so a
// power cut costs at most the changes of the last moment.
class PreferenceStore {
 public:
  // Opens or creates the store in `file`. A file SQLite finds damaged (not a
  // database, damaged pages) is moved aside as "<file>.bad" and a fresh store
  // made in its place; recovery() then says so. Any other file that cannot be
  // used (locked, read-only, a folder, a database that is not a preference
  // store) gives an error and is left exactly as it was: it is checked before
  // anything is written to it.
  static Result<std::unique_ptr<PreferenceStore>> OpenFile(const std::filesystem::path& file);
  // A store that lives in memory and vanishes with the object (nothing when
  // memory has run out).
  static std::unique_ptr<PreferenceStore> OpenMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Each getter returns nothing for a missing key or a value of another type.
  std::optional<int> GetInt(std::string_view key);
  std::optional<float> GetFloat(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);
  bool HasKey(std::string_view key);

  // Each returns an empty text on success, else SQLite's reason.
  std::string SetInt(std::string_view key, int value);
  std::string SetFloat(std::string_view key, float value);
  std::string SetString(std::string_view key, std::string_view value);
  std::string DeleteKey(std::string_view key);
  std::string DeleteAll();
  // Deletes every key but `kept`, in one statement: all or nothing.
  std::string DeleteAllExcept(std::span<const std::string_view> kept);
  // Folds the write-ahead log into the main file now, waiting for the disk.
  std::string Checkpoint();
  // Returns once every change made so far has been folded into the main file
  // and synced (or the syncer gave up on it); at once for a store in memory.
  void WaitUntilSynced();
  // Why the last background sync failed, once; empty when there is none. The
  // caller logs it (the syncer's thread may not).
  std::string TakeSyncFailure();

  const std::filesystem::path& file() const { return file_; }
  // What opening did to recover a damaged file, for the log; empty if nothing.
  const std::string& recovery() const { return recovery_; }

 private:
  PreferenceStore() = default;
  static Result<std::unique_ptr<PreferenceStore>> Open(const std::filesystem::path& file,
                                                       bool mayRepair);
  std::string Prepare();
  // Runs a prepared statement whose parameters are bound, to completion, and
  // tells the syncer there is something to fold.
  std::string Run(sqlite3_stmt* statement);
  // Binds `key` to `lookup_` and steps it; true when a row came back.
  bool Lookup(std::string_view key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
  std::string recovery_;
  std::unique_ptr<PreferenceSyncer> syncer_;  // file stores only
};

}  // namespace engine
