#pragma once

#include <filesystem>
#include <string>

#include "engine/core/event.h"
#include "game/localisation/languages.h"

namespace game {

// The player's preferences and two progress markers, over the preference
// store. Every getter that has a default writes it on first read, except
// Language, which stays absent until chosen.
class GlobalSettings {
 public:
  static Languages Language();
  // Stores the value's name ("3" for a number without one, which reads back as en).
  static void Language(Languages value);
  static void InitChangeLanguage();

  static float MusicVolume();
  static void MusicVolume(float value);
  static float SFXVolume();
  static void SFXVolume(float value);
  static float Sensitivity();
  static void Sensitivity(float value);
  // How opaque the HUD's controls are, 0.3 to 1 (1 by default): a stored
  // value outside, or not a number, reads as the nearest allowed one (1 for
  // not a number), and a set is clamped before it is stored.
  static float HudOpacity();
  static void HudOpacity(float value);
  static constexpr float kMinHudOpacity = 0.3f;

  // Whole seconds of play in the game scene, across runs.
  static int GameTime();
  static void GameTime(int value);

  static bool GetNewGameStarted();
  static void SetNewGameStarted(bool value);

  // Process memory only: the GameTime of the last advert.
  static int LastAdsTime() { return lastAdsTime_; }
  static void LastAdsTime(int value) { lastAdsTime_ = value; }

  // Erases all progress but keeps volumes, sensitivity and language.
  static void NewGameReset();

  // "save.dat" in the persistent data folder.
  static std::filesystem::path SaveFilePath();

  static inline engine::Event<> ChangeLanguage;
  static inline engine::Event<> e_onMusicValueChanged;
  static inline engine::Event<> e_onSFXValueChanged;
  static inline engine::Event<> e_onSensitivityValueChanged;
  static inline engine::Event<> e_onHudOpacityChanged;

 private:
  static inline int lastAdsTime_ = 0;
};

}  // namespace game
