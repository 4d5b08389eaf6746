#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include "engine/prefs/preference_syncer.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// How long a store held by another process is waited for before giving up. Long
// enough to ride out another instance's single write, short enough not to stall
// the start of the game.
constexpr int kBusyTimeoutMs = 1000;

// The value column has no declared type, so SQLite keeps each value's storage
// class as it was bound: that class is the value's type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Resets a statement and clears its bindings when a lookup is done with it.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// SQLite binds a null pointer as NULL, not as an empty text; a default-made
// string_view has one.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int BindKey(sqlite3_stmt* s, std::string_view key) {
  return BindText(s, 1, key);
}

std::string Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
  std::string error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return error;
}

// What reading a file's structure found.
struct Verdict {
  std::string error;     // empty when the file is a healthy database
  bool damaged = false;  // SQLite says the bytes are not (or no longer) a database
};

bool IsDamage(int code) {
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Reads the whole file's structure without writing: catches files that are not
// databases, damaged pages and stores locked by another process.
Verdict Verify(sqlite3* db) {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
    return {sqlite3_errmsg(db), IsDamage(sqlite3_extended_errcode(db) & 0xFF)};
  Verdict verdict;
  int rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    std::string found = text ? reinterpret_cast<const char*>(text) : "";
    if (found != "ok") verdict = {"damaged: " + found, true};
  } else {
    verdict = {sqlite3_errmsg(db), IsDamage(rc & 0xFF)};
  }
  sqlite3_finalize(check);
  return verdict;
}

// A healthy database is ours to change only when it is empty (a new store) or
// holds exactly our table with our columns; anything else belongs to someone
// else, or to another version of the game, and is refused before any write.
std::string CheckSchema(sqlite3* db) {
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &list, nullptr) !=
      SQLITE_OK)
    return sqlite3_errmsg(db);
  std::string error;
  bool hasPrefs = false;
  while (sqlite3_step(list) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* t = sqlite3_column_text(list, column);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    if (text(0) == "table" && text(1) == "prefs")
      hasPrefs = true;
    else if (error.empty())
      error = "not a preference store: it holds the " + text(0) + " \"" + text(1) + "\"";
  }
  sqlite3_finalize(list);
  if (!error.empty() || !hasPrefs) return error;

  sqlite3_stmt* columns = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &columns,
                         nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  std::string shape;
  while (sqlite3_step(columns) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(columns, 0);
    shape += std::string(name ? reinterpret_cast<const char*>(name) : "") + ":" +
             std::to_string(sqlite3_column_int(columns, 1)) + " ";
  }
  sqlite3_finalize(columns);
  if (shape != "key:1 value:0 ")
    return "not a preference store of this game: its prefs table has other columns";
  return {};
}

// Moves a damaged store and the journals that belong to it aside, so that it can
// be looked at (or opened by SQLite under its new name) and a fresh store take
// its place. The shared-memory index is rebuilt from the log: it just goes.
std::string SetAside(const std::filesystem::path& file, const std::filesystem::path& bad) {
  std::error_code ec;
  std::filesystem::rename(file, bad, ec);
  if (ec) return "cannot move it aside: " + ec.message();
  for (const char* journal : {"-wal", "-journal"}) {
    std::filesystem::path from = file, to = bad;
    from += journal;
    to += journal;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  std::filesystem::path shm = file;
  shm += "-shm";
  std::filesystem::remove(shm, ec);
  return {};
}

// How long after a change the syncer folds it into the main file: long enough to
// gather a burst of sets into one sync, short enough that a power cut costs
// little, and off the once-a-second beat of the play-time counter.
constexpr std::chrono::milliseconds kSyncDelay{400};

}  // namespace

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::OpenFile(
    const std::filesystem::path& file) {
  return Open(file, true);
}

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::Open(const std::filesystem::path& file,
                                                               bool mayRepair) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->file_ = file;
  int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK)
    return MakeError(store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc), file.string());
  sqlite3_busy_timeout(store->db_, kBusyTimeoutMs);
  // SQLite quietly opens a write-protected file read-only; every set would fail.
  if (sqlite3_db_readonly(store->db_, "main") == 1)
    return MakeError("the file is read-only", file.string());
  // Nothing may be written before the file has proved to be a healthy store of ours.
  if (Verdict verdict = Verify(store->db_); !verdict.error.empty()) {
    if (!verdict.damaged || !mayRepair) return MakeError(verdict.error, file.string());
    store.reset();  // closes the file before it moves
    std::filesystem::path bad = file;
    bad += ".bad";
    if (std::string error = SetAside(file, bad); !error.empty())
      return MakeError(verdict.error + ", and " + error, file.string());
    Result<std::unique_ptr<PreferenceStore>> fresh = Open(file, false);
    if (fresh)
      (*fresh)->recovery_ = "Preferences: the store " + file.string() + " was damaged (" +
                            verdict.error + "); it is kept as " + bad.string() +
                            " and a fresh store is used";
    return fresh;
  }
  if (std::string error = CheckSchema(store->db_); !error.empty())
    return MakeError(error, file.string());
  // WAL with NORMAL syncing: a commit is one append to the log, which the
  // operating system holds as soon as the set returns, so a killed process loses
  // nothing; waiting for the disk is left to the syncer's checkpoints, off the
  // game's thread. The store never checkpoints on its own for the same reason.
  for (const char* pragma :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"}) {
    if (std::string error = Exec(store->db_, pragma); !error.empty())
      return MakeError(error, file.string());
  }
  if (std::string error = Exec(store->db_, kSchema); !error.empty())
    return MakeError(error, file.string());
  if (std::string error = store->Prepare(); !error.empty()) return MakeError(error, file.string());
  store->syncer_ = PreferenceSyncer::Start(file, kSyncDelay);
  // Without the syncer the log would only grow: let SQLite fold it on its own, in a set now
  // and then, as it does by default.
  if (!store->syncer_) Exec(store->db_, "PRAGMA wal_autocheckpoint=1000");
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  // Only a lack of memory makes this fail.
  if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                      nullptr) != SQLITE_OK ||
      !Exec(store->db_, kSchema).empty() || !store->Prepare().empty())
    return nullptr;
  return store;
}

PreferenceStore::~PreferenceStore() {
  syncer_.reset();  // its connection goes first, so that ours is the last one
  for (sqlite3_stmt* s : {lookup_, put_, delete_, deleteAll_}) sqlite3_finalize(s);
  // The last connection to close folds the write-ahead log into the main file.
  sqlite3_close_v2(db_);
}

std::string PreferenceStore::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&lookup_, "SELECT value FROM prefs WHERE key = ?1"},
      {&put_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (auto [slot, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
      return sqlite3_errmsg(db_);
  }
  return {};
}

std::string PreferenceStore::Run(sqlite3_stmt* statement) {
  ResetOnExit reset{statement};
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return sqlite3_errmsg(db_);
  if (syncer_) syncer_->Changed();
  return {};
}

bool PreferenceStore::Lookup(std::string_view key) {
  if (BindKey(lookup_, key) != SQLITE_OK) return false;
  return sqlite3_step(lookup_) == SQLITE_ROW;
}

std::optional<int> PreferenceStore::GetInt(std::string_view key) {
  ResetOnExit reset{lookup_};
  if (!Lookup(key) || sqlite3_column_type(lookup_, 0) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 v = sqlite3_column_int64(lookup_, 0);
  // Only a hand-edited file can hold more than 32 bits; it is not an int of ours.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) {
  ResetOnExit reset{lookup_};
  if (!Lookup(key) || sqlite3_column_type(lookup_, 0) != SQLITE_FLOAT) return std::nullopt;
  return static_cast<float>(sqlite3_column_double(lookup_, 0));
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
  ResetOnExit reset{lookup_};
  if (!Lookup(key) || sqlite3_column_type(lookup_, 0) != SQLITE_TEXT) return std::nullopt;
  const unsigned char* text = sqlite3_column_text(lookup_, 0);
  int bytes = sqlite3_column_bytes(lookup_, 0);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

bool PreferenceStore::HasKey(std::string_view key) {
  ResetOnExit reset{lookup_};
  return Lookup(key);
}

std::string PreferenceStore::SetInt(std::string_view key, int value) {
  BindKey(put_, key);
  sqlite3_bind_int64(put_, 2, value);
  return Run(put_);
}

std::string PreferenceStore::SetFloat(std::string_view key, float value) {
  BindKey(put_, key);
  // SQLite turns a NaN into NULL on its own; saying so keeps it explicit.
  if (std::isnan(value))
    sqlite3_bind_null(put_, 2);
  else
    sqlite3_bind_double(put_, 2, value);
  return Run(put_);
}

std::string PreferenceStore::SetString(std::string_view key, std::string_view value) {
  BindKey(put_, key);
  BindText(put_, 2, value);
  return Run(put_);
}

std::string PreferenceStore::DeleteKey(std::string_view key) {
  BindKey(delete_, key);
  return Run(delete_);
}

std::string PreferenceStore::DeleteAll() {
  return Run(deleteAll_);
}

std::string PreferenceStore::DeleteAllExcept(std::span<const std::string_view> kept) {
  if (kept.empty()) return DeleteAll();
  std::string sql = "DELETE FROM prefs WHERE key NOT IN (?";
  for (size_t i = 1; i < kept.size(); ++i) sql += ", ?";
  sql += ")";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    std::string error = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return error;
  }
  for (size_t i = 0; i < kept.size(); ++i) BindText(statement, static_cast<int>(i) + 1, kept[i]);
  std::string error = Run(statement);
  sqlite3_finalize(statement);
  return error;
}

std::string PreferenceStore::Checkpoint() {
  if (file_.empty()) return {};
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
}

void PreferenceStore::WaitUntilSynced() {
  if (syncer_) syncer_->WaitUntilSynced();
}

std::string PreferenceStore::TakeSyncFailure() {
  return syncer_ ? syncer_->TakeFailure() : std::string();
}

}  // namespace engine
