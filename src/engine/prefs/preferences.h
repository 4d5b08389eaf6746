#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// The preference store: integers, floats and strings by key, kept across runs.
//
// Backed by SQLite. Every Set, DeleteKey and DeleteAll is its own committed
// transaction, appended to the store's write-ahead log before it returns: the
// change is then in the operating system's hands and survives the process being
// killed at any moment afterwards, and the getters see it at once. A set does
// not wait for the disk (that took milliseconds, and the game sets keys while it
// plays); a background thread folds the log into the main file and syncs it a
// fraction of a second after changes. A power cut or an operating system crash
// may therefore lose the changes of that last fraction of a second, never the
// store's consistency. Until Open is called (and after Close) the store lives in
// memory only.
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
  // store opened before.
  //
  // A damaged file (not a database, damaged pages) is moved aside as
  // "<file>.bad" and a fresh store takes its place, with one line in the debug
  // log; that counts as success, and what is set afterwards persists as usual.
  //
  // A store that cannot be used (locked by another process for longer than a
  // short wait, read-only, a folder, a database that is not a preference store
  // of this game) is left exactly as it was: the error says what went wrong, the
  // same line goes to the debug log, and the store runs in memory for the rest
  // of the run.
  static Result<void> Open(const std::filesystem::path& file);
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
  // Deletes every key but those named, as one change: a process killed at any moment keeps
  // either every key or only the named ones, never something in between.
  static void DeleteAllExcept(std::initializer_list<std::string_view> kept);

  // Folds the store's write-ahead log into its main file now and waits for the
  // disk, on the calling thread: before a long pause, or before the process is
  // left to a power cut.
  static void Save();
  // Returns once the background sync has reached every change made so far
  // (without waiting out its delay); at once for a store in memory.
  static void WaitUntilSynced();
};

}  // namespace engine
