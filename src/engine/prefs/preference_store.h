#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite database holding the preferences table: the storage behind the
// Preferences facade, which adds the lock, the fallback and the log. Values keep
// their SQLite storage class (INTEGER, REAL, TEXT), which is their type.
class PreferenceStore {
 public:
  // Opens or creates the store in `file`. Checks the file before changing
  // anything in it: on failure returns nothing, sets `error` and leaves the file
  // as it was.
  static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file,
                                                   std::string& error);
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
  std::string Checkpoint();

  const std::filesystem::path& file() const { return file_; }

 private:
  PreferenceStore() = default;
  std::string Prepare();
  // Runs a prepared statement whose parameters are bound, to completion.
  std::string Run(sqlite3_stmt* statement);
  // Binds `key` to `lookup_` and steps it; true when a row came back.
  bool Lookup(std::string_view key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace engine
