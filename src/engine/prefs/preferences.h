#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The preference store: integers, floats and strings by key, kept across runs.
//
// Backed by SQLite. Every Set, DeleteKey and DeleteAll is its own committed
// transaction with full syncing, so once it returns the change is on disk and
// survives the process being killed at any moment afterwards. Until Open is
// called (and after Close) the store lives in memory only.
//
// A key holds one value of one type; setting it with another type replaces it.
// Reading a key with a getter of a different type gives the default, exactly as
// a missing key does.
//
// All functions are safe to call from any thread (one lock around the store);
// the game calls them from the main thread.
class Preferences {
 public:
  // Opens (creating it and its folder when missing) the store kept in `file`;
  // the game's is "prefs.sqlite3" in the persistent data folder. Closes any
  // store opened before. Returns an empty text on success.
  //
  // A store that cannot be used (locked by another process for longer than a
  // short wait, not a database, damaged, read-only) is left untouched: the
  // returned text says what went wrong, the same line goes to the debug log, and
  // the store runs in memory for the rest of the run.
  static std::string Open(const std::filesystem::path& file);
  // Closes the file store, if any; the store is then empty and in memory.
  static void Close();
  // The file behind the store, or empty while it lives in memory.
  static std::filesystem::path file();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Each returns true once the value is stored; false when the store refused the
  // write (the reason is logged). A NaN float is stored as "no value" and reads
  // as the default.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Sets are durable on their own; Save folds the store's write-ahead log into
  // its main file, which keeps the folder tidy before a long pause.
  static void Save();
};

}  // namespace engine
