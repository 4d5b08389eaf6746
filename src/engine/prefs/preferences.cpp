/*
 * Passes each call on to one PreferenceStore shared by the whole process, holding one mutex for
 * the length of the call. The getters, setters and deletes go through Store, which makes an
 * in-memory store when none exists; file, Save and WaitUntilSynced look at the pointer directly
 * and make nothing. The store hands errors back as strings, empty for success, which become log
 * lines here and, for the setters, a bool.
 */
#include "engine/prefs/preferences.h"

#include <memory>
#include <mutex>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::unique_ptr<PreferenceStore> store;  // null until first use or when memory ran out
};

// A function-local static is built on the first call, under the language's own guard, so a call
// from another file's static initialiser finds it ready.
State& Shared() {
  static State state;
  return state;
}

// The store to use, made in memory on first use when nothing was opened.
PreferenceStore* Store(State& s) {
  // The caller must hold s.mutex. When OpenMemory gives null the pointer stays null, so the next
  // call tries again.
  if (!s.store) s.store = PreferenceStore::OpenMemory();
  return s.store.get();
}

// Logs a failed write: `what` is the action ("store"), `key` the key it was for;
// and a failed background sync, once per failure, on this (the caller's) thread.
bool Report(PreferenceStore* store, std::string_view what, std::string_view key,
            const std::string& error) {
  // Asked before `error` is looked at, so a successful write also brings out a sync failure left
  // by earlier changes.
  if (store) {
    if (std::string failure = store->TakeSyncFailure(); !failure.empty())
      Debug::Log("Preferences: cannot sync " + store->file().string() + ": " + failure);
  }
  if (error.empty()) return true;
  Debug::Log("Preferences: cannot " + std::string(what) + " \"" + std::string(key) +
             "\": " + error);
  return false;
}

}  // namespace

Result<void> Preferences::Open(const std::filesystem::path& file) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // The old store is destroyed before the new one is opened, so the two are never open together,
  // even when `file` is the same path.
  s.store.reset();
  Result<std::unique_ptr<PreferenceStore>> opened = PreferenceStore::OpenFile(file);
  if (opened) {
    s.store = std::move(*opened);
    if (!s.store->recovery().empty()) Debug::Log(s.store->recovery());
    return {};
  }
  std::string message = "Preferences: the store " + file.string() + " cannot be used (" +
                        opened.error().message +
                        "); running on an in-memory store, the file is left untouched";
  Debug::Log(message);
  s.store = PreferenceStore::OpenMemory();
  // The message is moved only here, after the log has had its use of it.
  return MakeError(std::move(message), file.string());
}

void Preferences::Close() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.store.reset();
}

std::filesystem::path Preferences::file() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.store ? s.store->file() : std::filesystem::path();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  // The store answers with an empty optional when it has no value to give, and value_or turns that
  // into the default; a null store gives the same result.
  return store ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  return store ? store->GetFloat(key).value_or(defaultValue) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  if (!store) return std::string(defaultValue);
  auto v = store->GetString(key);
  return v ? std::move(*v) : std::string(defaultValue);
}

bool Preferences::SetInt(std::string_view key, int value) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  // The write happens while the arguments are evaluated, so it is finished before Report asks for
  // sync failures. A null store counts as the error "out of memory" and gives false.
  return Report(store, "store", key, store ? store->SetInt(key, value) : "out of memory");
}

bool Preferences::SetFloat(std::string_view key, float value) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  return Report(store, "store", key, store ? store->SetFloat(key, value) : "out of memory");
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  return Report(store, "store", key, store ? store->SetString(key, value) : "out of memory");
}

bool Preferences::HasKey(std::string_view key) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  return store && store->HasKey(key);
}

void Preferences::DeleteKey(std::string_view key) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // Report's result is dropped: the caller learns of a failed delete from the log alone.
  if (PreferenceStore* store = Store(s)) Report(store, "delete", key, store->DeleteKey(key));
}

void Preferences::DeleteAll() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  if (!store) return;
  // Logged without Report, so a waiting sync failure stays until the next setter or DeleteKey.
  if (std::string error = store->DeleteAll(); !error.empty())
    Debug::Log("Preferences: cannot delete every key: " + error);
}

void Preferences::DeleteAllExcept(std::initializer_list<std::string_view> kept) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  PreferenceStore* store = Store(s);
  if (!store) return;
  if (std::string error = store->DeleteAllExcept({kept.begin(), kept.size()}); !error.empty())
    Debug::Log("Preferences: cannot delete the keys: " + error);
}

void Preferences::Save() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // Store(s) is not used here, since a fresh in-memory store would have nothing to save.
  if (!s.store) return;
  if (std::string error = s.store->Checkpoint(); !error.empty())
    Debug::Log("Preferences: cannot save " + s.store->file().string() + ": " + error);
}

void Preferences::WaitUntilSynced() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  // The mutex stays held during the wait, so preference calls from other threads block until the
  // sync is through. The syncer's thread takes only its own mutex, so it can still finish.
  if (s.store) s.store->WaitUntilSynced();
}

}  // namespace engine
