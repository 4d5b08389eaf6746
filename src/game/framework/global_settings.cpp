/*
 * Reads and writes the player's settings through the preference store, which each getter asks
 * afresh. The setters for language, volumes, sensitivity and HUD opacity store first and raise
 * their event afterwards, so a listener that reads the setting back gets the new value.
 * NewGameReset builds on both: it reads the settings, clears the other keys, deletes the save file
 * and sets the settings again.
 */
#include "game/framework/global_settings.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/application.h"
#include "engine/prefs/preferences.h"

namespace game {
namespace {

using engine::Preferences;

float FloatWithDefault(const char* key, float fallback) {
  // The default becomes a stored value on the first read, so changing a fallback in code does not
  // reach a player whose store already has the key.
  if (!Preferences::HasKey(key)) Preferences::SetFloat(key, fallback);
  return Preferences::GetFloat(key, fallback);
}

float ClampHudOpacity(float value) {
  // Comparisons with NaN are false, so clamp cannot be relied on to bring it into range; it is
  // caught first.
  if (std::isnan(value)) return 1;
  return std::clamp(value, GlobalSettings::kMinHudOpacity, 1.0f);
}

}  // namespace

Languages GlobalSettings::Language() {
  std::string stored = Preferences::GetString("Language", "");
  if (stored.empty()) return Languages::en;
  return LanguageFromName(stored).value_or(Languages::en);
}

void GlobalSettings::Language(Languages value) {
  Preferences::SetString("Language", LanguageName(value));
  ChangeLanguage.Raise();
}

// Raises the event without storing anything, so a language never chosen stays absent from the
// store.
void GlobalSettings::InitChangeLanguage() {
  ChangeLanguage.Raise();
}

float GlobalSettings::MusicVolume() {
  return FloatWithDefault("MusicVolume", 1);
}
void GlobalSettings::MusicVolume(float value) {
  Preferences::SetFloat("MusicVolume", value);
  e_onMusicValueChanged.Raise();
}

float GlobalSettings::SFXVolume() {
  return FloatWithDefault("SFXVolume", 1);
}
void GlobalSettings::SFXVolume(float value) {
  Preferences::SetFloat("SFXVolume", value);
  e_onSFXValueChanged.Raise();
}

float GlobalSettings::Sensitivity() {
  return FloatWithDefault("Sensitivity", 0.25f);
}
void GlobalSettings::Sensitivity(float value) {
  Preferences::SetFloat("Sensitivity", value);
  e_onSensitivityValueChanged.Raise();
}

float GlobalSettings::HudOpacity() {
  return ClampHudOpacity(FloatWithDefault("HudOpacity", 1));
}
void GlobalSettings::HudOpacity(float value) {
  Preferences::SetFloat("HudOpacity", ClampHudOpacity(value));
  e_onHudOpacityChanged.Raise();
}

int GlobalSettings::GameTime() {
  if (!Preferences::HasKey("GameTime")) Preferences::SetInt("GameTime", 0);
  return Preferences::GetInt("GameTime", 0);
}
void GlobalSettings::GameTime(int value) {
  Preferences::SetInt("GameTime", value);
}

bool GlobalSettings::GetNewGameStarted() {
  if (!Preferences::HasKey("NewGame")) SetNewGameStarted(false);
  // Only the exact text "True" counts as started; anything else reads as false.
  return Preferences::GetString("NewGame", "") == "True";
}

void GlobalSettings::SetNewGameStarted(bool value) {
  Preferences::SetString("NewGame", value ? "True" : "False");
}

std::filesystem::path GlobalSettings::SaveFilePath() {
  return engine::Application::persistentDataPath() / "save.dat";
}

void GlobalSettings::NewGameReset() {
  float music = MusicVolume();
  float sfx = SFXVolume();
  float sensitivity = Sensitivity();
  float hudOpacity = HudOpacity();
  Languages language = Language();
  // The player's settings outlive a new game. They are kept in the same change that clears the
  // rest, so a game killed at that moment never loses the volumes or the language; setting
  // them again afterwards tells their listeners, as a change of setting does.
  Preferences::DeleteAllExcept(
      {"MusicVolume", "SFXVolume", "Sensitivity", "HudOpacity", "Language"});
  // SaveController refuses to overwrite a file it has not loaded; once this one is gone, it may
  // write the new game there.
  std::error_code ec;
  std::filesystem::remove(SaveFilePath(), ec);  // a missing file is no error
  MusicVolume(music);
  SFXVolume(sfx);
  Sensitivity(sensitivity);
  HudOpacity(hudOpacity);
  Language(language);
  // The clearing above removed this key, and a time of 0 or 1 would make the menu take the next
  // start for a first run and replace the player's language with the device's.
  GameTime(2);
}

}  // namespace game
